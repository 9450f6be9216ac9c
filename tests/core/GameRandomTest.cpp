/*
 * Tests the game's seeded generator: one seed gives one repeatable sequence, values span 0 to
 * GAME_RAND_MAX with both ends reached, and scripted values come out before the generator resumes.
 * The generator state is global, so draw reseeds before each sequence.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/GameRandom.h"

namespace {

std::vector<int> draw(unsigned seed, int n) {
    seedGameRand(seed);
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(gameRand());
    return v;
}

TEST(GameRandom, OneSeedOneSequence) {
    EXPECT_EQ(draw(7, 100), draw(7, 100));
    EXPECT_NE(draw(7, 100), draw(8, 100));
    // Seed 0 is not stuck.
    std::vector<int> zero = draw(0, 100);
    int distinct = 0;
    for (size_t i = 1; i < zero.size(); ++i) distinct += zero[i] != zero[i - 1];
    // 100 draws give 99 neighbouring pairs, and more than 90 of them must differ.
    EXPECT_GT(distinct, 90);
}

TEST(GameRandom, ValuesCoverTheWholeRange) {
    seedGameRand(12345);
    bool sawMin = false, sawMax = false;
    // Over 32768 possible values, two million draws make missing either end very unlikely.
    for (int i = 0; i < 2000000; ++i) {
        int v = gameRand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, GAME_RAND_MAX);
        sawMin |= v == 0;
        sawMax |= v == 32767;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMax);
}

TEST(GameRandom, ScriptedValuesComeFirst) {
    seedGameRand(3);
    std::vector<int> plain = draw(3, 2);
    seedGameRand(3);
    scriptGameRand({32767, 0, 5});
    EXPECT_EQ(gameRand(), 32767);
    EXPECT_EQ(gameRand(), 0);
    EXPECT_EQ(gameRand(), 5);
    // Handing out scripted values does not advance the seeded sequence.
    EXPECT_EQ(gameRand(), plain[0]) << "the generator carries on untouched";
    EXPECT_EQ(gameRand(), plain[1]);
}

}  // namespace

#include <gtest/gtest.h>

#include <vector>

#include "core/GameRandom.h"
#include "shell/GameEngine.h"

namespace {

std::vector<int> draws(int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(gameRand());
    return values;
}

// Every run draws the same random sequence from the moment the mission
// screen is made.
TEST(MissionScreen, ItsConstructionSeedsTheRandomGeneratorWithZero) {
    seedGameRand(0);
    const std::vector<int> fromZero = draws(8);
    seedGameRand(4711);
    draws(3);
    GameEngine engine;
    EXPECT_EQ(draws(8), fromZero);
    EXPECT_EQ(GameEngine::instance(), &engine);
}

}  // namespace

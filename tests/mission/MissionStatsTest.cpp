/*
 * Checks MissionStats in two ways. A parameterised suite puts shot and hit counts through both the
 * gun and the missile slots of the constructor and compares the accuracy getters. A plain test
 * builds a full record that holds two counting objectives, reads every value back, and checks that
 * each objective is freed once.
 */
#include <gtest/gtest.h>

#include "mission/MissionStats.h"
#include "mission/Objective.h"

namespace {

// One row: the counts go into the slot under test, and expected is hits over shots, or 0 when
// there are no shots.
struct AccuracyCase {
    int shots;
    int hits;
    float expected;
};

class MissionStatsAccuracy : public ::testing::TestWithParam<AccuracyCase> {};

// Hits per shot as a plain quotient: 0 without a shot, above 1 when hits
// outnumber shots.
TEST_P(MissionStatsAccuracy, IsHitsPerShot) {
    const AccuracyCase c = GetParam();
    // The two records differ only in which slot pair gets the counts, so each row tests both
    // getters.
    MissionStats guns(c.shots, 0, c.hits, 0, 0, 0, 0.0f, {}, 0, "m", 0, 1.0f, "m.mission.xml");
    MissionStats missiles(0, c.shots, 0, c.hits, 0, 0, 0.0f, {}, 0, "m", 0, 1.0f, "m.mission.xml");
    EXPECT_FLOAT_EQ(guns.getGunAccuracy(), c.expected);
    EXPECT_FLOAT_EQ(missiles.getMissileAccuracy(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Counts, MissionStatsAccuracy,
                         ::testing::Values(AccuracyCase{0, 0, 0.0f}, AccuracyCase{10, 4, 0.4f},
                                           AccuracyCase{2, 3, 1.5f}));

class CountedObjective : public Objective {
public:
    explicit CountedObjective(int& deleted) : Objective("Escort", INCOMPLETE, PRIMARY), deleted_(deleted) {}
    // Counts each deletion in the test's counter.
    ~CountedObjective() override { ++deleted_; }

private:
    int& deleted_;
};

TEST(MissionStats, KeepsItsValuesAndDeletesTheObjectivesOnce) {
    int deleted = 0;
    {
        MissionStats stats(7, 3, 5, 2, 4, 1, 0.25f, {new CountedObjective(deleted), new CountedObjective(deleted)},
                           65000, "Patrol", 1200, 0.8f, "patrol.mission.xml");
        EXPECT_FLOAT_EQ(stats.getHullDamage(), 0.25f);
        EXPECT_EQ(stats.getPlayerKills(), 4);
        EXPECT_EQ(stats.getNonEnemyLosses(), 1);
        EXPECT_EQ(stats.getObjectives().size(), 2u);
        EXPECT_EQ(stats.getMissionTime(), 65000);
        EXPECT_EQ(stats.getMissionName(), "Patrol");
        EXPECT_EQ(stats.getTotalScore(), 1200);
        EXPECT_FLOAT_EQ(stats.getOverallPerformance(), 0.8f);
        EXPECT_EQ(stats.getMissionFile(), "patrol.mission.xml");
        // Nothing is freed while the record lives, and leaving the block frees both objectives.
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(deleted, 2);
}

}  // namespace

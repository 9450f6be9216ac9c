/*
 * Checks the single running-mission pointer that Mission keeps. Building a RecordingMission makes
 * it the current mission, and destroying it clears the pointer only while it is still current.
 * clearInstance and setInstance change the pointer without touching the object, and the recording
 * log keeps calls in order until clearCalls empties it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "world/Mission.h"
#include "tests/support/RecordingMission.h"

namespace {

using testsupport::RecordingMission;

// A mission that receives one call, to show the log keeps calls in order.
class LoggingMission : public RecordingMission {
public:
    // Goes through record, so each call lands in the same log that calls() returns.
    void call(const std::string& what) { record(what); }
};

TEST(MissionInstanceTest, NoMissionRunsAtStart) { EXPECT_EQ(Mission::getInstance(), nullptr); }

TEST(MissionInstanceTest, ARecordingMissionRunsWhileItLives) {
    {
        RecordingMission mission;
        EXPECT_EQ(Mission::getInstance(), &mission);
    }
    EXPECT_EQ(Mission::getInstance(), nullptr);
}

TEST(MissionInstanceTest, ClearInstanceEndsTheMissionWithoutDeletingIt) {
    RecordingMission mission;
    Mission::clearInstance();
    EXPECT_EQ(Mission::getInstance(), nullptr);
    // Clearing the pointer must not show up as a call on the mission.
    EXPECT_TRUE(mission.calls().empty());
    Mission::setInstance(&mission);
    EXPECT_EQ(Mission::getInstance(), &mission);
}

// older is built first and then displaced by newer. Destroying older afterwards must leave newer
// as the current mission rather than resetting the pointer to null.
TEST(MissionInstanceTest, DestroyingAnOlderMissionKeepsTheRunningOne) {
    auto older = std::make_unique<RecordingMission>();
    RecordingMission newer;
    ASSERT_EQ(Mission::getInstance(), &newer);
    older.reset();
    EXPECT_EQ(Mission::getInstance(), &newer);
}

TEST(MissionInstanceTest, CallsAreLoggedInOrder) {
    LoggingMission mission;
    mission.call("first");
    mission.call("second");
    EXPECT_EQ(mission.calls(), (std::vector<std::string>{"first", "second"}));
    mission.clearCalls();
    EXPECT_TRUE(mission.calls().empty());
}

}  // namespace

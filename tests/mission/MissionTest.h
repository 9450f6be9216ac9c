#pragma once

// The fixture of the tests that build a running mission on the demo ships:
// a working folder with the demo set, the constants, the test script
// functions, the fake clock at 5000 ms and an empty World; afterwards the
// mission's end as the mission screen does it.

#include <memory>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "mission/CommQueue.h"
#include "mission/RunningMission.h"
#include "mission/script/Script.h"
#include "tests/mission/MissionPlay.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"
#include "world/World.h"

namespace missionplay {

class MissionTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        cwd_ = std::make_unique<testsupport::ScopedWorkingDir>(dir_.path());
        copyDemoData(VORANTIS_DATA_DIR);
        loadGlobalConstants("constants.xml");
        addTestFunctions();
        log().clear();
        exitStatus() = -1;
        Script::setExitHook(&recordExit);
        testsupport::useFakeClock();
        testsupport::tickAt(5000);
        World::instance()->clear();
        World::instance()->setCollisionsEnabled(true);
        CommQueue::clear();
    }
    void TearDown() override {
        endMission(mission_);
        World::instance()->setCollisionsEnabled(true);
        Script::setExitHook(nullptr);
        testsupport::restoreClock();
        distanceFactor = angleFactor = timeFactor = 1.0f;
        cwd_.reset();
        GlTest::TearDown();
    }

    // Ends the mission before, if one runs; writes the mission file and its
    // script (none when lua is empty) and builds the mission.
    RunningMission& start(const std::string& xml, const std::string& lua = "",
                          const std::string& playerShipFile = "") {
        endMission(mission_);
        testsupport::writeFile("m.mission.xml", xml);
        if (!lua.empty()) testsupport::writeFile("m.lua", lua);
        mission_ = std::make_unique<RunningMission>("m.mission.xml", std::vector<Variable>(), playerShipFile);
        return *mission_;
    }

    ship* byId(const std::string& id) { return mission_->getShipById(id); }

    // The status the script's fatal error ended the game with; -1: none.
    static int& exitStatus() {
        static int status = -1;
        return status;
    }

    testsupport::TempDir dir_;
    std::unique_ptr<testsupport::ScopedWorkingDir> cwd_;
    std::unique_ptr<RunningMission> mission_;

private:
    static void recordExit(int status) { exitStatus() = status; }
};

}  // namespace missionplay

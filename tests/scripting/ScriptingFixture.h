#pragma once

// A fixture mission on the demo ships for the script-binding tests: the
// player, two wingmen, three enemy fighters and a turreted capital ship at
// the first of three navigation points, two objectives, and a script that
// the test writes. Each test ends the mission as the game does.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Variable.h"
#include "mission/RunningMission.h"
#include "tests/mission/MissionPlay.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"

namespace scriptingtest {

// The ships of the fixture by script id.
//   p   the player (kestrel) at the origin, facing +z
//   w1  friendly "wraith75" (a wraith of 75 hit points, 5 rounds a gun) at (40, 0, 0)
//   w2  friendly kestrel at (-40, 0, 0)
//   e1, e2, e3  enemy wraiths at (0, 0, 400), (100, 0, 400), (200, 0, 400)
//   cap friendly bastion (2 turrets, 2 other parts) at (0, 0, -1500)
class ScriptingTest : public testsupport::GlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the fixture mission with this script (after a prelude that
    // defines record(...)) and starts it at the first navigation point.
    // atBeta: the wave of the second navigation point (none by default).
    RunningMission& start(const std::string& lua, const std::vector<missionplay::ShipLine>& atBeta = {});
    // Builds the mission without arriving anywhere.
    RunningMission& build(const std::string& lua, const std::vector<missionplay::ShipLine>& atBeta = {});

    // Calls the script's global function.
    void call(const std::string& function);
    // The script's global table as variables by name.
    std::map<std::string, Variable> collect(const std::string& table);
    // What the last record(...) kept: "n=2 v1=1.5 v2=nil"; numbers as %g,
    // booleans as true/false, texts as they are.
    std::string recorded();

    ship* byId(const std::string& id) { return mission_->getShipById(id); }
    // Ends the mission as the game does: the World's end clean-up, then the
    // ship factory's clearShips.
    void endMission();

    // Statuses the exit hook saw.
    static std::vector<int>& exits();

    testsupport::TempDir dir_;
    std::unique_ptr<testsupport::ScopedWorkingDir> cwd_;
    std::unique_ptr<RunningMission> mission_;
};

// The frame clock at ms (fake clock).
void clockAt(uint32_t ms);

}  // namespace scriptingtest

// Runs a fixture mission in a process of its own, for the script errors that
// end the game (the real exit hook) and for exact console output.
//   scripting_probe DATA_DIR during-hook | duplicate-id
// It works in the current folder, where it copies the demo set. "<<" is
// printed before the mission is built and ">>" once play went on past the
// point under test, so the output shows exactly what came in between.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "core/Timer.h"
#include "core/Vec3.h"
#include "mission/RunningMission.h"
#include "tests/mission/MissionPlay.h"
#include "tests/support/FakeClock.h"
#include "tests/support/SceneProgram.h"
#include "tests/support/TestSupport.h"
#include "world/World.h"

namespace {

using missionplay::missionXml;
using missionplay::navpointXml;

int usage() {
    std::cerr << "usage: scripting_probe DATA_DIR during-hook|duplicate-id" << std::endl;
    return 2;
}

// w1 runs a "during" hook that hands Ship_setIff a boolean.
int duringHook() {
    testsupport::writeFile(
        "m.mission.xml",
        missionXml("Probe", {navpointXml("Alpha", 1,
                                         {{"kestrel", "pilot=\"player\" alignment=\"friend\" scriptid=\"p\"",
                                           Vec3(0, 0, 0), ""},
                                          {"wraith", "alignment=\"friend\" scriptid=\"w1\"", Vec3(40, 0, 0),
                                           "during=\"tick\""}},
                                         Vec3(0, 0, 0))}));
    testsupport::writeFile("m.lua", "function tick(id) Ship_setIff('w1', true) end\n");
    std::cout << "<<" << std::flush;
    auto mission = std::make_unique<RunningMission>("m.mission.xml", std::vector<Variable>(), "");
    mission->enterNavpoint();
    for (uint32_t ms = 6000; ms <= 9000; ms += 500) {
        testsupport::tickAt(ms);
        mission->updateScripts();
    }
    std::cout << ">>" << std::flush;
    missionplay::endMission(mission);
    return 0;
}

// The main chunk adds w1 twice under script control; the mission goes on.
int duplicateId() {
    testsupport::writeFile(
        "m.mission.xml",
        missionXml("Probe", {navpointXml("Alpha", 1,
                                         {{"kestrel", "pilot=\"player\" alignment=\"friend\" scriptid=\"p\"",
                                           Vec3(0, 0, 0), ""}},
                                         Vec3(0, 0, 0))}));
    testsupport::writeFile("m.lua",
                           "Mission_setScriptControl(true)\n"
                           "Mission_addShip('wraith', '', '', false, 'First', -1, 0, 0, 500, 'w1', '', '', '')\n"
                           "Mission_addShip('kestrel', '', '', false, 'Second', -1, 0, 0, 600, 'w1', '', '', '')\n"
                           "savedvars.after = Ship_isActive('w1')\n");
    std::cout << "<<" << std::flush;
    auto mission = std::make_unique<RunningMission>("m.mission.xml", std::vector<Variable>(), "");
    std::cout << ">>" << std::flush;
    ship* w1 = mission->getShipById("w1");
    int status = 0;
    if (!w1 || w1->getPilot() != "First") status = 3;
    bool after = false;
    for (const Variable& v : mission->getSavedVars())
        after = after || (v.getName() == "after" && v.getValue() == "true");
    if (!after) status = 4;
    missionplay::endMission(mission);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return usage();
    const std::string data = argv[1];
    const std::string mode = argv[2];
    if (mode != "during-hook" && mode != "duplicate-id") return usage();

    buildSqrtTables();
    const int window = testsupport::openSceneWindow(argc, argv, "scripting probe", 320, 240);
    if (!window) return 1;
    missionplay::copyDemoData(data);
    loadGlobalConstants("constants.xml");
    testsupport::useFakeClock();
    testsupport::tickAt(5000);
    World::instance()->clear();
    const int status = testsupport::runSceneBody([&] { return mode == "during-hook" ? duringHook() : duplicateId(); });
    testsupport::closeSceneWindow(window);
    return status;
}

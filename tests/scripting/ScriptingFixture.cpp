/*
 * Implements the ScriptingTest fixture. SetUp moves into the fixture's temporary folder, copies
 * the demo data, writes a modified wraith, resets world, comm queue, camera and clock, and
 * installs an exit hook that records each status it is handed. build and start write the mission
 * and its script and construct the RunningMission, and start also enters the first navigation
 * point. call, collect and recorded all reach through mission_, so they need build or start to
 * have run first. TearDown ends the mission before it undoes the hook, clock and scale factors and
 * before it leaves the folder.
 */
#include "tests/scripting/ScriptingFixture.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "world/Camera.h"
#include "cockpit/CommMenu.h"
#include "cockpit/cutscenes/CutScene.h"
#include "core/Constants.h"
#include "mission/CommQueue.h"
#include "mission/script/Script.h"
#include "tests/mission/MissionPlay.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LuaRecord.h"
#include "world/World.h"

namespace scriptingtest {

namespace {

using missionplay::missionXml;
using missionplay::navpointXml;
using missionplay::ShipLine;


// Reads the whole file unchanged. If it cannot be opened, nothing is streamed and the result is
// empty, so the replaceOnce calls below then throw.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only the first match is replaced. A missing pattern throws, so a change to the demo ship file
// fails SetUp instead of silently keeping the stock values.
void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("fixture ship: no " + from);
    text.replace(at, from.size(), to);
}

// A wraith of 75 hit points whose gun mount holds 5 rounds.
void writeWraith75() {
    // Both patterns must match the demo file's text exactly, including the line break between the
    // mount and its weapon.
    std::string ship = readFile("wraith.ship.xml");
    replaceOnce(ship, "hitpoints=\"90\"", "hitpoints=\"75\"");
    replaceOnce(ship, "<mount>\n<weapon id=\"1\"/>", "<mount number_of_shots=\"5\">\n<weapon id=\"1\"/>");
    testsupport::writeFile("wraith75.ship.xml", ship);
}

// The Alpha ships are fixed. atBeta fills the second navigation point, and Gamma stays empty. The
// three enemies carry no alignment attribute.
std::string fixtureMission(const std::vector<ShipLine>& atBeta) {
    const std::string friendFighter = "alignment=\"friend\" ";
    return missionXml(
        "Fixture",
        {navpointXml("Alpha", 1,
                     {{"kestrel", "pilot=\"player\" alignment=\"friend\" scriptid=\"p\"", Vec3(0, 0, 0), ""},
                      {"wraith75", friendFighter + "pilot=\"Wing One\" scriptid=\"w1\"", Vec3(40, 0, 0), ""},
                      {"kestrel", friendFighter + "pilot=\"Wing Two\" scriptid=\"w2\"", Vec3(-40, 0, 0), ""},
                      {"wraith", "scriptid=\"e1\"", Vec3(0, 0, 400), ""},
                      {"wraith", "scriptid=\"e2\"", Vec3(100, 0, 400), ""},
                      {"wraith", "scriptid=\"e3\"", Vec3(200, 0, 400), ""},
                      {"bastion", "alignment=\"friend\" scriptid=\"cap\"", Vec3(0, 0, -1500), ""}},
                     Vec3(0, 0, 0)),
         navpointXml("Beta", 1, atBeta, Vec3(0, 0, 5000)), navpointXml("Gamma", 1, {}, Vec3(0, 0, 10000))},
        "<objective name=\"Protect\" category=\"primary\" default=\"incomplete\"/>\n"
        "<objective name=\"Scan\" category=\"secondary\" default=\"incomplete\"/>\n");
}

// A function-local static, because recordExit is a plain function pointer that cannot reach a
// fixture object. SetUp clears it for each test.
std::vector<int>& exitList() {
    static std::vector<int> statuses;
    return statuses;
}

void recordExit(int status) { exitList().push_back(status); }

}  // namespace

void clockAt(uint32_t ms) { testsupport::tickAt(ms); }

// The working folder must change before copyDemoData, writeWraith75 and loadGlobalConstants, which
// all use relative paths. The hook and the clock at 5000 ms are set before any mission is built.
void ScriptingTest::SetUp() {
    GlTest::SetUp();
    cwd_ = std::make_unique<testsupport::ScopedWorkingDir>(dir_.path());
    missionplay::copyDemoData(VORANTIS_DATA_DIR);
    writeWraith75();
    loadGlobalConstants("constants.xml");
    exitList().clear();
    Script::setExitHook(&recordExit);
    testsupport::useFakeClock();
    clockAt(5000);
    World::instance()->clear();
    World::instance()->setCollisionsEnabled(true);
    CommQueue::clear();
    Camera::setCurrent(nullptr);
}

// The mission is ended first, while the exit hook and the fake clock are still in place. The rest
// undoes SetUp, and cwd_ is released before GlTest::TearDown, the reverse of SetUp's order.
void ScriptingTest::TearDown() {
    endMission();
    World::instance()->setCollisionsEnabled(true);
    CommMenu::getInstance()->reset();
    Script::setExitHook(nullptr);
    testsupport::restoreClock();
    // Tests may change these globals, and the chained assignment sets all three back to 1.
    distanceFactor = angleFactor = timeFactor = 1.0f;
    cwd_.reset();
    GlTest::TearDown();
}

RunningMission& ScriptingTest::build(const std::string& lua, const std::vector<ShipLine>& atBeta) {
    testsupport::writeFile("m.mission.xml", fixtureMission(atBeta));
    // The record prelude comes first, so the test's own script can call record(...) at any point,
    // including its main chunk.
    testsupport::writeFile("m.lua", testsupport::kLuaRecordFunction + lua);
    mission_ = std::make_unique<RunningMission>("m.mission.xml", std::vector<Variable>(), "");
    return *mission_;
}

RunningMission& ScriptingTest::start(const std::string& lua, const std::vector<ShipLine>& atBeta) {
    RunningMission& m = build(lua, atBeta);
    m.enterNavpoint();
    return m;
}

void ScriptingTest::endMission() { missionplay::endMission(mission_); }

void ScriptingTest::call(const std::string& function) { mission_->getScript()->call(function); }

// If two variables share a name, the later one in the list overwrites the earlier one in the map.
std::map<std::string, Variable> ScriptingTest::collect(const std::string& table) {
    std::vector<Variable> list;
    mission_->getScript()->collectSavedVars(table, list);
    std::map<std::string, Variable> byName;
    for (const Variable& v : list) byName[v.getName()] = v;
    return byName;
}

// Reads the script's "out" table, where record(...) leaves its values, and formats it as in the
// header's example.
std::string ScriptingTest::recorded() {
    std::vector<Variable> list;
    mission_->getScript()->collectSavedVars("out", list);
    return testsupport::recordedText(list);
}

std::vector<int>& ScriptingTest::exits() { return exitList(); }

}  // namespace scriptingtest

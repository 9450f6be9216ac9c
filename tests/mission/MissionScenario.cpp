// mission_scenario: flies a small mission on the demo ships with the real
// running mission, at a fixed seed and clock step, and prints what happened:
// every arrival, wave, radio announcement and script hook, then the
// statistics record. The printout is compared with a golden log.
//
//   mission_scenario DATA_DIR
//
// The player's ship flies under the AI, so its guns and missiles count as
// the player's; the enemies are drones that hold still. A cleared navigation point is left for the next one as the
// autopilot would leave it. Sound and music are off.
#include <GL/glew.h>

#include <cstdint>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "world/Camera.h"
#include "core/Constants.h"
#include "core/GameRandom.h"
#include "core/Timer.h"
#include "core/Vec3.h"
#include "mission/CommQueue.h"
#include "mission/MissionStats.h"
#include "mission/RunningMission.h"
#include "mission/script/Script.h"
#include "tests/mission/MissionPlay.h"
#include "tests/support/SceneProgram.h"
#include "tests/support/TestSupport.h"
#include "world/World.h"
#include "world/ship/ShipFactory.h"

namespace {

using missionplay::navpointXml;
using missionplay::ShipLine;

// The game clock in milliseconds: it starts at 1000 and moves only when the loop adds kStep.
// Installing fakeClock as Timer's source makes every run keep the same times.
uint32_t fakeNow = 1000;
uint32_t fakeClock() { return fakeNow; }
// 20 ms per frame gives 50 frames per simulated second. kMaxFrames then caps a run at 90000 * 20
// ms = 1800 s.
constexpr uint32_t kStep = 20;
constexpr int kMaxFrames = 90000;

// Time since the start: after 50 frames fakeNow is 2000, which prints as 1.00.
double seconds() { return (fakeNow - 1000) / 1000.0; }

// Three points. Launch has two waves: the player, wingman alpha, the must-survive tanker, raider1
// and raider2 in wave 0, and raider3 in wave 1. Rocks holds two drones and a 512-asteroid field,
// and Home has one drone in each of two waves. Ships without an alignment keep the default enemy
// side, and each ship's destroy hook calls lost.
std::string scenarioMission() {
    const std::string wing = "alignment=\"friend\" autopilot=\"true\"";
    const char* lost = "ondestroy=\"lost\"";
    const std::vector<std::string> navpoints = {
        navpointXml("Launch", 2,
                    {{"kestrel", "pilot=\"player\" alignment=\"friend\" scriptid=\"hero\"", Vec3(0, 0, 0), lost},
                     {"kestrel", wing + " scriptid=\"alpha\"", Vec3(-80, 0, -20), lost},
                     {"pelican", wing + " scriptid=\"tanker\" must_survive=\"true\"", Vec3(300, -40, -900),
                      "ondestroy=\"lost\" during=\"tankerCheck\""},
                     {"wraith", "scriptid=\"raider1\"", Vec3(-150, 20, 900), lost},
                     {"wraith", "scriptid=\"raider2\"", Vec3(150, -20, 960), lost},
                     {"wraith", "scriptid=\"raider3\" wave=\"1\"", Vec3(0, 40, 900), lost}},
                    Vec3(0, 0, 0), "<script oncreate=\"arriveLaunch\" ondestroy=\"leaveLaunch\"/>\n"),
        navpointXml("Rocks", 1,
                    {{"wraith", "scriptid=\"rock1\"", Vec3(-40, 0, 800), lost},
                     {"wraith", "scriptid=\"rock2\"", Vec3(40, 0, 820), lost}},
                    Vec3(0, 0, 20000),
                    "<asteroids number=\"512\" radius=\"1500\">\n<point x=\"0\" y=\"0\" z=\"20000\"/>\n</asteroids>\n"
                    "<script oncreate=\"arriveRocks\" during=\"rocksDuring\"/>\n"),
        navpointXml("Home", 2,
                    {{"wraith", "scriptid=\"last1\"", Vec3(0, 0, 900), lost},
                     {"wraith", "scriptid=\"last2\" wave=\"1\"", Vec3(30, 0, 950), lost}},
                    Vec3(0, 0, 40000), "<script oncreate=\"arriveHome\"/>\n"),
    };
    // The primary objective starts incomplete and the secondary one starts complete; can_eject
    // goes on the root element.
    return missionplay::missionXml(
        "Scenario", navpoints,
        "<objective name=\"Clear the route\" category=\"primary\" default=\"incomplete\"/>\n"
        "<objective name=\"Keep the tanker\" category=\"secondary\" default=\"complete\"/>\n",
        "can_eject=\"true\"");
}

// losses and rocksRuns are Lua globals that persist across hook calls. lost raises the score by
// 100 for each loss, so the third loss sets 300. rocksDuring counts every call but logs only the
// first three. arriveHome sets the overall percent to 0.75.
const char* const kScript = R"lua(
losses = 0
rocksRuns = 0
function arriveLaunch() test_log("oncreate Launch") end
function leaveLaunch() test_log("ondestroy Launch") end
function arriveRocks() test_log("oncreate Rocks") end
function arriveHome() test_log("oncreate Home") test_setOverallPercent(0.75) end
function rocksDuring()
    rocksRuns = rocksRuns + 1
    if rocksRuns <= 3 then test_log("during Rocks " .. rocksRuns) end
end
function tankerCheck(id)
    if test_shipName(id) == nil then test_log("tanker lost its id") end
end
function lost(id)
    losses = losses + 1
    test_setTotalScore(losses * 100)
    test_log("ondestroy " .. id .. " (" .. test_shipName(id) .. ")")
end
)lua";

// The lines the script logged since the last call, each with the time.
void printHookLines(size_t& printed) {
    // printed moves past each line it prints, so the next call prints only lines logged since.
    const std::vector<std::string>& lines = missionplay::log();
    for (; printed < lines.size(); ++printed) std::printf("%8.2f s  hook: %s\n", seconds(), lines[printed].c_str());
}

void printArrival(RunningMission& m) {
    std::printf("%8.2f s  arrive at %d \"%s\": %zu ships, %d enemies here, %zu asteroids\n", seconds(),
                m.getCurrentNavpoint(), m.getNavpoint(m.getCurrentNavpoint())->getName().c_str(),
                m.getShips().size(), m.getEnemiesHere(), World::instance()->asteroids().size());
}

void printStats(const MissionStats& s) {
    std::printf("mission \"%s\" (%s)\n", s.getMissionName().c_str(), s.getMissionFile().c_str());
    std::printf("time %d ms, hull damage %.3f\n", s.getMissionTime(), static_cast<double>(s.getHullDamage()));
    std::printf("gun shots %d, gun hits %d, accuracy %.3f\n", s.getGunShots(), s.getGunHits(),
                static_cast<double>(s.getGunAccuracy()));
    std::printf("missiles fired %d, missile hits %d, accuracy %.3f\n", s.getMissilesFired(), s.getMissileHits(),
                static_cast<double>(s.getMissileAccuracy()));
    std::printf("player kills %d, losses on our side %d\n", s.getPlayerKills(), s.getNonEnemyLosses());
    std::printf("score %d, overall %.2f\n", s.getTotalScore(), static_cast<double>(s.getOverallPerformance()));
    for (const auto& o : s.getObjectives())
        std::printf("objective \"%s\" %s state %d percent %.2f\n", o->getName().c_str(),
                    o->isPrimary() ? "primary" : "secondary", o->getState(), static_cast<double>(o->getPercent()));
}

// Setup order: the clock source is installed before resetState and the first tick, so timing
// starts from fakeNow = 1000. Seed 7 fixes the random stream. The host functions are registered
// and both files written before the RunningMission is constructed.
int fly() {
    buildSqrtTables();
    loadGlobalConstants("constants.xml");
    seedGameRand(7);
    Timer::setClockSource(fakeClock);
    Timer::resetState();
    Timer::tick();
    missionplay::addTestFunctions();
    testsupport::writeFile("scenario.mission.xml", scenarioMission());
    testsupport::writeFile("scenario.lua", kScript);
    World::instance()->clear();

    auto mission = std::make_unique<RunningMission>("scenario.mission.xml", std::vector<Variable>(), "");
    RunningMission& m = *mission;
    size_t printed = 0;
    std::string front;

    // Runs at the start and after each move to a new point, so every arrival is set up, printed
    // and followed by its hook lines in the same way.
    auto arrive = [&]() {
        m.enterNavpoint();
        // The scenario's pilot is the AI, and it orders the wingmen to break
        // and attack.
        if (ship* player = m.getPlayer()) player->setAIEnabled(true);
        for (ship* s : m.getShips())
            if (s->getIff() == 1 && !s->isMustSurvive()) s->setAIMode(0);
        printArrival(m);
        printHookLines(printed);
    };
    arrive();
    // The combat assets are loaded once, after the first arrival.
    ShipFactory::instance()->loadCombatAssets();

    // The wave index seen last; a change prints a line. A drop back to 0 is reported as the last
    // wave cleared.
    int wave = 0;
    int frame = 0;
    for (; frame < kMaxFrames; ++frame) {
        // The clock moves before Timer::tick, so each frame sees exactly kStep more milliseconds.
        fakeNow += kStep;
        Timer::tick();
        CommQueue::update();
        // The enemies are drones that hold still; the player's pilot picks
        // the nearest enemy whenever it has none.
        for (ship* s : m.getShips())
            if (s->getIff() == -1) s->setAIEnabled(false);
        if (ship* player = m.getPlayer()) {
            Targetable* target = player->getTarget();
            // A new target is chosen only when there is none or the current one is dead, so the
            // pilot keeps shooting one enemy until it falls.
            if (!target || target->isDead())
                player->setTarget(World::instance()->findNearestEnemy(player, false));
            // It launches a missile whenever the lock allows.
            if (player->canFireMissile()) player->fireMissile();
        }
        // World, then scripts, then printing: lines logged by this frame's hooks are printed with
        // this frame's time.
        World::instance()->update();
        m.updateScripts();
        printHookLines(printed);
        if (m.getWaveIndex() != wave) {
            wave = m.getWaveIndex();
            if (wave > 0)
                std::printf("%8.2f s  wave %d launched, %zu ships in play\n", seconds(), wave, m.getShips().size());
            else
                std::printf("%8.2f s  last wave cleared, wave index back to 0\n", seconds());
        }
        // The caption is remembered even when empty, so after the queue drains the same line can
        // print again when it is next spoken.
        if (CommQueue::getCaption() != front) {
            front = CommQueue::getCaption();
            if (!front.empty())
                std::printf("%8.2f s  radio: %s: %s\n", seconds(), CommQueue::getSpeaker().c_str(), front.c_str());
        }
        if (!m.getPlayer()) {
            std::printf("%8.2f s  the player is lost\n", seconds());
            break;
        }
        // Completion waits until the radio queue is empty, so the final announcements are printed
        // before the loop ends.
        if (m.isComplete() && CommQueue::size() == 0) {
            std::printf("%8.2f s  complete\n", seconds());
            break;
        }
        // Once no enemies are alive and another point exists, the mission moves to the next point,
        // with the current index as the second argument. wave is reset so the new point starts
        // from index 0. For example, at point 0 of 3 the test 0+1 < 3 moves on, while at point 2
        // the test 3 < 3 is false and the loop waits for completion.
        if (!m.areEnemiesAlive() && m.getCurrentNavpoint() + 1 < m.getNavpointCount()) {
            m.setNavpointIndexes(m.getCurrentNavpoint() + 1, m.getCurrentNavpoint());
            wave = 0;
            arrive();
        }
    }
    // After a break, frame is the index of the frame that ended the loop; if the cap is reached,
    // it is kMaxFrames.
    std::printf("frames %d, failed %s\n", frame, m.isFailed() ? "yes" : "no");

    m.exitMission();
    // The debriefing is taken after exitMission and is owned here by a unique_ptr.
    std::unique_ptr<MissionStats> stats(m.createDebriefing());
    printStats(*stats);

    // The statistics object outlives the mission; it is freed only after endMission.
    missionplay::endMission(mission);
    stats.reset();
    std::printf("running mission after the end: %s\n", Mission::getInstance() ? "still set" : "none");
    // Hands Timer back its normal clock once the scenario is over.
    Timer::setClockSource(nullptr);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: mission_scenario DATA_DIR\n");
        // Exit code 2 marks a usage error, kept apart from 1 for a run that could not start.
        return 2;
    }
    // The path is made absolute before the working directory changes; otherwise it would resolve
    // against the temporary folder.
    const std::string data = std::filesystem::absolute(argv[1]).string();
    const int window = testsupport::openSceneWindow(argc, argv, "mission scenario", 640, 480);
    if (!window) return 1;
    int status = 1;
    {
        testsupport::TempDir dir;
        testsupport::ScopedWorkingDir cwd(dir.path());
        missionplay::copyDemoData(data);
        // Silence: radio lines end at once, on the game's clock.
        testsupport::writeFile("settings.xml",
                               "<?xml version=\"1.0\"?>\n<settings resolution=\"640x480:32\" music=\"false\""
                               " sound=\"false\"/>\n");
        // status stays 1 unless runSceneBody returns something else; fly itself returns 0.
        status = testsupport::runSceneBody(fly);
    }
    testsupport::closeSceneWindow(window);
    return status;
}

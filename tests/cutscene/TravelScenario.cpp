// travel_scenario: the mission screen flies a three-point mission on the
// demo ships, on a fake clock at a fixed step, the way a campaign starts it:
// the take-off, the raiders destroyed through the API, the fly-by with two
// followers, refuelling at the tanker, the second fly-by and the landing on
// the carrier, after the game's own start-up work (square-root tables,
// constants). It prints every change of cut scene with how far the ship
// the cameras followed moved in it and its last speed (the roll-out, the
// fly-by, the departure from the tanker, the landing), every arrival and
// what the menu hears at the end.
//
//   travel_scenario              the whole mission
//   travel_scenario exit         the mission's script ends it while the
//                                landing runs
//
// Both print what is left afterwards: the mission, the cut scene, the local
// lights and the ambient light. The player's own moves (the raiders'
// destruction, the autopilot key, flying into the tanker and the carrier)
// are made by this program between frames. The game's console lines are
// left out, so the printout is the scenario's alone.
#include <lua.hpp>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cockpit/Camera.h"
#include "cockpit/cutscenes/CutScene.h"
#include "core/Timer.h"
#include "graphics/LightManager.h"
#include "mission/Mission.h"
#include "mission/RunningMission.h"
#include "mission/script/HostFunction.h"
#include "shell/GameEngine.h"
#include "shell/GameFlowManager.h"
#include "shell/Startup.h"
#include "tests/cutscene/ScreenPlay.h"
#include "tests/mission/MissionPlay.h"
#include "tests/shell/GameFolder.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/FakeClock.h"
#include "tests/support/SceneProgram.h"
#include "world/World.h"
#include "world/ship/Ship.h"

namespace {

using missionplay::navpointXml;
using testsupport::fakeTime;

constexpr uint32_t kStart = 1000;
constexpr uint32_t kStep = 20;
constexpr int kMaxFrames = 4000;
// A small window: nothing here is looked at, and every frame is drawn.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

double seconds() { return (fakeTime() - kStart) / 1000.0; }

std::string travelMission() {
    const std::string wing = "alignment=\"friend\" autopilot=\"true\"";
    const std::vector<std::string> navpoints = {
        navpointXml("Launch", 1,
                    {{"kestrel", "pilot=\"player\" alignment=\"friend\" scriptid=\"hero\"", Vec3(0, 0, 0), ""},
                     {"kestrel", wing + " scriptid=\"alpha\"", Vec3(-60, 0, -20), ""},
                     {"kestrel", wing + " scriptid=\"bravo\"", Vec3(60, 0, -20), ""},
                     {"wraith", "scriptid=\"raider1\"", Vec3(-150, 20, 1500), ""},
                     {"wraith", "scriptid=\"raider2\"", Vec3(150, -20, 1560), ""}},
                    Vec3(0, 0, 0)),
        navpointXml("Fuel", 1,
                    {{"pelican", "alignment=\"friend\" refueler=\"true\" scriptid=\"tanker\"", Vec3(0, 80, 600), ""}},
                    Vec3(0, 0, 20000)),
        navpointXml("Home", 1,
                    {{"bastion", "alignment=\"friend\" land=\"true\" scriptid=\"carrier\"", Vec3(0, -50, 900), ""}},
                    Vec3(0, 0, 40000), "<script during=\"homeDuring\"/>\n"),
    };
    std::string xml = missionplay::missionXml("Travel", navpoints);
    const std::string none = "sector=\"none\"";
    xml.replace(xml.find(none), none.size(), "sector=\"smoke\"");
    return xml;
}

// The script of the exit run: at the last point, once a second, the mission
// ends while the landing runs.
const char* const kExitScript =
    "function homeDuring()\n"
    "    if test_landing() then test_exit() end\n"
    "end\n";

// What the script's end of the mission does: the end recorded, the mission
// screen told to stop after this frame with the mission's status.
struct Exit {
    void read(lua_State*) {}
    int run(lua_State*) const {
        RunningMission* mission = RunningMission::current();
        if (!mission) return 0;
        mission->exitMission();
        GameEngine::instance()->setMissionOver(mission->isFailed() ? 0 : 1);
        return 0;
    }
};

// Whether the landing runs.
struct Landing {
    void read(lua_State*) {}
    int run(lua_State* L) const {
        CutScene* scene = CutScene::getCurrent();
        lua_pushboolean(L, scene && scene->isA("LandingCutScene") && !scene->isFinished());
        return 1;
    }
};

// The player's move before a frame, when no scene runs.
void playerMoves(RunningMission& m, ship& player) {
    if (m.areEnemiesAlive()) {
        for (const char* id : {"raider1", "raider2"}) {
            ship* raider = m.getShipById(id);
            if (!raider || raider->isDead()) continue;
            std::printf("%8.2f s  %s destroyed\n", seconds(), id);
            raider->destroy();
        }
    } else if (m.getCurrentNavpoint() == 1 && !m.hasRefuelledHere()) {
        if (ship* tanker = m.getShipById("tanker")) player.setPosition(tanker->getPosition());
    } else if (m.canAutopilot()) {
        std::printf("%8.2f s  autopilot with %d followers\n", seconds(), m.countAutopilotFollowers());
        m.startAutopilot();
    } else if (ship* carrier = m.getLandingShip()) {
        // Along the carrier's length, a twentieth of it a frame, until the
        // hull is touched.
        static int step = 0;
        const float along = carrier->getSize().z * (-0.5f + 0.05f * static_cast<float>(step++ % 21));
        player.setPosition(carrier->getPosition() + carrier->getForward() * along);
    }
}

// How far the ship the cameras follow moved while a cut scene ran, and its
// speed in the scene's last frame.
class SceneMotion {
public:
    void begin() {
        watched_ = Camera::getTarget();
        if (watched_) start_ = last_ = watched_->getPosition();
        speed_ = watched_ ? watched_->getSpeed() : 0.0f;
    }
    // After a frame in which the scene still runs.
    void follow() {
        if (Camera::getTarget() != watched_ || !watched_) return;
        last_ = watched_->getPosition();
        speed_ = watched_->getSpeed();
    }
    void print(const std::string& scene) const {
        std::printf("          %s: the followed ship moved %.0f, at speed %.0f at the end\n", scene.c_str(),
                    last_.distanceTo(start_), speed_);
    }

private:
    Object3d* watched_ = nullptr;
    Vec3 start_;
    Vec3 last_;
    float speed_ = 0.0f;
};

// The game's own console lines stay out of the printout while it lives; an
// error that ends the scenario is printed after it.
class QuietConsole {
public:
    QuietConsole() : console_(std::cout.rdbuf(nullptr)) {}
    ~QuietConsole() {
        std::cout.rdbuf(console_);
        std::cout.clear();
    }
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;

private:
    std::streambuf* console_;
};

int fly(bool exitMidLanding) {
    QuietConsole quiet;
    shelltest::GameFolder folder;
    testsupport::ScopedWorkingDir cwd(folder.path());
    folder.addSmokeMission();  // the flat sector and music that is silence
    // The game's start-up work: the square-root tables every length is
    // taken with, and the constants, so ships fly at their speeds and
    // every frame lasts its time.
    runStartup();
    folder.write("travel.mission.xml", travelMission());
    if (exitMidLanding) folder.write("travel.lua", kExitScript);
    missionHostFunctions().add("test_exit", hostFunction<Exit>);
    missionHostFunctions().add("test_landing", hostFunction<Landing>);

    testsupport::useFakeClock();
    testsupport::tickAt(kStart);

    shelltest::Log log;
    shelltest::RecordingWindow window(log);
    shelltest::ScopedWindow installed(window);
    shelltest::FakeScreens screens(log, true);
    GameFlowManager manager(screens);
    manager.advance();  // past the splash screen
    screenplay::startCampaignMission(folder, manager, screens, "travel.mission.xml");
    GameEngine& engine = *GameEngine::instance();
    engine.reshape(kWidth, kHeight);

    std::string scene = screenplay::currentSceneName();
    std::printf("%8.2f s  cut scene: %s\n", seconds(), scene.c_str());
    SceneMotion motion;
    motion.begin();
    int nav = -1;
    bool ended = false;
    for (int frame = 0; frame < kMaxFrames && !ended; ++frame) {
        RunningMission* m = RunningMission::current();
        ship* player = m ? m->getPlayer() : nullptr;
        if (m && player && !CutScene::getCurrent()) playerMoves(*m, *player);

        fakeTime() += kStep;
        engine.idle();
        if (screenplay::currentSceneName() == scene) motion.follow();

        m = RunningMission::current();
        if (m && m->getPlayer() && m->getCurrentNavpoint() != nav) {
            nav = m->getCurrentNavpoint();
            std::printf("%8.2f s  at navigation point %d \"%s\", %zu ships\n", seconds(), nav,
                        m->getNavpoint(nav)->getName().c_str(), m->getShips().size());
        }
        if (screenplay::currentSceneName() != scene) {
            if (scene != "none") motion.print(scene);
            scene = screenplay::currentSceneName();
            std::printf("%8.2f s  cut scene: %s\n", seconds(), scene.c_str());
            motion.begin();
        }
        for (const std::string& line : shelltest::entriesStartingWith(log, "menu returnFromMission")) {
            std::printf("%8.2f s  %s\n", seconds(), line.c_str());
            ended = true;
        }
        log.clear();
    }
    if (!ended) std::printf("the mission did not end\n");

    const LightManager& lights = LightManager::getInstance();
    std::printf("afterwards: mission %s, cut scene %s, %zu local lights, ambient light %s, %zu objects in the World\n",
                Mission::getInstance() ? "still running" : "gone", screenplay::currentSceneName().c_str(),
                lights.getLocalLights().size(), lights.getAmbientLight() ? "set" : "none",
                World::instance()->objects().size());
    std::fflush(stdout);
    testsupport::restoreClock();
    return ended ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && std::strcmp(argv[1], "exit") != 0)) {
        std::printf("usage: travel_scenario [exit]\n");
        return 2;
    }
    const bool exitMidLanding = argc == 2;
    const int window = testsupport::openSceneWindow(argc, argv, "travel scenario", kWidth, kHeight);
    if (!window) return 1;
    const int status = testsupport::runSceneBody([&] { return fly(exitMidLanding); });
    testsupport::closeSceneWindow(window);
    return status;
}

// The game's start path on the demo data, with the game's menu rooms and
// mission screen behind a test splash screen, taken to a place and left
// running there for the test to end it:
//   ending_run splash|briefing|mission|call|leave
// splash: the splash screen; briefing: the first demo mission's briefing
// map; mission: a demo mission in flight, its take-off skipped; call: the
// menu's startup hook ("default.gameflow.lua") runs at the splash, and may
// call Test_spin(ms), C work of the script's own, within the game's own
// budget, and Test_hold(), which holds the line below; leave: the splash
// screen gives the menu's exit command, as the "Leave Vorantis" hotspot
// does.
// Once there the display's key auto-repeat is switched off (as a toolkit
// that switched it off for the game would leave it), then "ready" is
// printed; "call" prints "calling" before the hook and "call ended" after
// it. Then (in the hook, for "call") "held until the end" goes to the
// standard output's buffer, for the end of the process to write out: an
// end at once loses it. Any step of the splash screen after the game was
// left prints "step after leaving".
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <iostream>
#include <string>

#include "cockpit/cutscenes/CutScene.h"
#include "mission/script/HostFunction.h"
#include "shell/GameEngine.h"
#include "shell/GameFlowManager.h"
#include "shell/menus/GameFlow.h"
#include "shell/menus/Hotspot.h"
#include "tests/shell/ScreenGrab.h"
#include "tests/shell/TestGame.h"

namespace {

// Frames shown at the place before the program says it is there.
constexpr int kSettleFrames = 10;
// A character key that means nothing in flight; it skips the take-off.
constexpr unsigned char kSkipKey = 'k';

void ready() {
    shelltest::DisplayConnection().setKeyRepeat(false);
    std::cout << "ready" << std::endl;
}

void holdALine() { std::cout << "held until the end\n"; }

int holdHostFunction(lua_State*) {
    holdALine();
    return 0;
}

// The game's mission screen, saying when it has shown the briefing map, or
// the mission in flight, for a few frames.
class WatchedEngine : public GameEngine {
public:
    explicit WatchedEngine(bool briefing) : briefing_(briefing) {}
    void idle() override {
        GameEngine::idle();
        if (!briefing_ && CutScene::getCurrent()) {
            keyboard(kSkipKey, 0, 0);
            keyboardUp(kSkipKey, 0, 0);
            return;
        }
        const bool there = briefing_ ? isBriefingShowing() : !isBriefingShowing() && getMission() != nullptr;
        if (there && ++frames_ == kSettleFrames) {
            ready();
            holdALine();
        }
    }

private:
    bool briefing_;
    int frames_ = 0;
};

class Screens : public shelltest::ProgramScreens {
public:
    Screens(bool briefing, std::function<void(shelltest::ScriptedSplash&)> step)
        : ProgramScreens(std::move(step)), briefing_(briefing) {}
    std::unique_ptr<MenuScreen> makeMenu() override { return std::make_unique<GameFlow>(); }
    std::unique_ptr<MissionScreen> makeMissionScreen() override { return std::make_unique<WatchedEngine>(briefing_); }

private:
    bool briefing_;
};


GameFlow& rooms() { return *dynamic_cast<GameFlow*>(GameFlowManager::instance()->getGameFlow()); }

}  // namespace

int main(int argc, char** argv) {
    // As in the smoke run: the software rasteriser's window buffers stay to
    // the end of the process.
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    const std::string place = argc > 1 ? argv[1] : "splash";
    if (place == "call") {
        gameflowHostFunctions().add("Test_spin", shelltest::spinHostFunction);
        gameflowHostFunctions().add("Test_hold", holdHostFunction);
    }
    bool left = false;
    Screens screens(place == "briefing", [&](shelltest::ScriptedSplash& splash) {
        if (left) std::cout << "step after leaving" << std::endl;
        if (splash.frame++ != kSettleFrames) return;
        if (place == "splash" || place == "leave") {
            ready();
            holdALine();
            if (place == "leave") {
                rooms().doCommand(Hotspot::EXIT, 0, "");
                left = true;
            }
        } else if (place == "call") {
            ready();
            std::cout << "calling" << std::endl;
            rooms().runStartupHook();
            std::cout << "call ended" << std::endl;
        } else if (place == "briefing") {
            GameFlowManager::instance()->startMission("demo1.mission.xml", "none");
        } else if (place == "mission") {
            GameFlowManager::instance()->startSimulator("demo1.mission.xml", "");
        }
    });
    installScreenFactory(&screens);
    return shelltest::runGame(argv[0]);
}

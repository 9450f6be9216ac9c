// Two smoke missions: the first in the window that is only resized between
// modes, the second after the window (and its GL context) was made anew at
// every switch, as leaving and entering game mode does. Each mission prints
// the share of blue the display shows after its 40th frame and ends itself
// with Esc.
#include <cstdint>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <iostream>
#include <vector>

#include "shell/GameEngine.h"
#include "shell/GameFlowManager.h"
#include "shell/GameWindow.h"
#include "tests/shell/ScreenGrab.h"
#include "tests/shell/TestGame.h"

namespace {

constexpr unsigned char kEscape = 27;

// The mission screen, looking at its picture after a number of frames.
class ProbingEngine : public GameEngine {
public:
    void startMission(bool briefing, bool skipTakeOff, const std::string& missionFile, std::string callsign,
                      const std::vector<Variable>* savedVars, const std::string& playerShipFile) override {
        frames_ = 0;
        GameEngine::startMission(briefing, skipTakeOff, missionFile, callsign, savedVars, playerShipFile);
    }
    void idle() override {
        GameEngine::idle();
        if (++frames_ != 40) return;
        // What the display shows of the window, which sits at the top left.
        shelltest::DisplayConnection display;
        const std::vector<uint8_t> rgb = display.grab(getWidth(), getHeight());
        std::cout << "frame " << getWidth() << "x" << getHeight() << " blue "
                  << static_cast<int>(100 * shelltest::blueShare(rgb)) << "%" << std::endl;
        keyboard(kEscape, 0, 0);
    }

private:
    int frames_ = 0;
};

class ProbingScreens : public shelltest::ProgramScreens {
public:
    using ProgramScreens::ProgramScreens;
    std::unique_ptr<MissionScreen> makeMissionScreen() override { return std::make_unique<ProbingEngine>(); }
};

}  // namespace

int main(int, char** argv) {
    // Mesa's software rasteriser keeps the window's frame buffer to the end
    // of the process, in frames the leak checker cannot name; the mission
    // screen's own clean-up is leak-checked in process by its GL tests.
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    int ended = 0;
    bool startNext = true;
    auto start = [&] {
        if (!startNext) return;
        startNext = false;
        GameFlowManager::instance()->startMission("smoke.mission.xml", "none");
    };
    ProbingScreens screens([&](shelltest::ScriptedSplash&) { start(); });
    screens.onMenuMade = [&](shelltest::ProgramMenu& menu) {
        menu.onReturn = [&](int status) {
            std::cout << "Mission ended with status " << status << std::endl;
            if (++ended == 2) {
                GameWindow::current().leaveMainLoop();
                return;
            }
            static_cast<GlutGameWindow&>(GameWindow::current()).setRecreateOnSwitch(true);
            startNext = true;
        };
        menu.onIdle = start;
    };
    installScreenFactory(&screens);
    return shelltest::runGame(argv[0]);
}

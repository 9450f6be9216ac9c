// The game's start path with test screens: the first idle step of the
// splash screen starts "smoke.mission.xml" without hooks; when the mission
// ends the program leaves the game with status 0.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <iostream>

#include "shell/GameFlowManager.h"
#include "shell/GameWindow.h"
#include "tests/shell/TestGame.h"

int main(int, char** argv) {
    // Mesa's software rasteriser keeps the window's frame buffer to the end
    // of the process, in frames the leak checker cannot name; the mission
    // screen's own clean-up is leak-checked in process by its GL tests.
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    shelltest::ProgramScreens screens([](shelltest::ScriptedSplash& splash) {
        if (splash.frame++ == 0) GameFlowManager::instance()->startMission("smoke.mission.xml", "none");
    });
    screens.onMenuMade = [](shelltest::ProgramMenu& menu) {
        menu.onReturn = [](int status) {
            std::cout << "Mission ended with status " << status << std::endl;
            GameWindow::current().leaveMainLoop();
        };
    };
    installScreenFactory(&screens);
    return shelltest::runGame(argv[0]);
}

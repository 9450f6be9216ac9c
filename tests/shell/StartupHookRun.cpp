// The game's start path with the game's menu rooms behind a test splash
// screen, whose first idle step runs the menu's startup hook (the folder's
// "default.gameflow.lua") and prints the starting room it chose, then leaves
// the game. A hook whose room index is out of range ends the game through
// main's report instead.
//   startup_hook_run [--backstop]
// --backstop: the hook may call Test_spin(ms), C work of the script's own
// that never ends (as a library function that would not stop), within a
// budget of 300 ms; before the hook runs, the display's key auto-repeat is
// switched off (as a toolkit that turned it off for the game would leave
// it). The budget's backstop then ends the game from its signal handler.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstring>
#include <iostream>

#include "mission/script/HostFunction.h"
#include "mission/script/ScriptBudget.h"
#include "shell/GameFlowManager.h"
#include "shell/GameWindow.h"
#include "shell/menus/GameFlow.h"
#include "tests/shell/ScreenGrab.h"
#include "tests/shell/TestGame.h"

namespace {

class RoomsBehindASplash : public shelltest::ProgramScreens {
public:
    using ProgramScreens::ProgramScreens;
    std::unique_ptr<MenuScreen> makeMenu() override { return std::make_unique<GameFlow>(); }
};


}  // namespace

int main(int argc, char** argv) {
    // As in the smoke run: the software rasteriser's window buffers stay to
    // the end of the process.
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    const bool backstop = argc > 1 && std::strcmp(argv[1], "--backstop") == 0;
    if (backstop) {
        ScriptBudget::setLimits(300, SCRIPT_MEMORY_BUDGET);
        gameflowHostFunctions().add("Test_spin", shelltest::spinHostFunction);
    }
    RoomsBehindASplash screens([backstop](shelltest::ScriptedSplash& splash) {
        if (splash.frame++ != 0) return;
        if (backstop) {
            shelltest::DisplayConnection().setKeyRepeat(false);
            std::cout << "key repeat off" << std::endl;
        }
        GameFlow* rooms = dynamic_cast<GameFlow*>(GameFlowManager::instance()->getGameFlow());
        rooms->runStartupHook();
        std::cout << "starting room " << rooms->getStartingRoom() << std::endl;
        GameWindow::current().leaveMainLoop();
    });
    installScreenFactory(&screens);
    return shelltest::runGame(argv[0]);
}

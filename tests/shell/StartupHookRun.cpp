// The game's start path with the game's menu rooms behind a test splash
// screen, whose first idle step runs the menu's startup hook (the folder's
// "default.gameflow.lua") and prints the starting room it chose, then leaves
// the game. A hook whose room index is out of range ends the game through
// main's report instead.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <iostream>

#include "shell/GameFlowManager.h"
#include "shell/GameWindow.h"
#include "shell/menus/GameFlow.h"
#include "tests/shell/TestGame.h"

namespace {

class RoomsBehindASplash : public shelltest::ProgramScreens {
public:
    using ProgramScreens::ProgramScreens;
    std::unique_ptr<MenuScreen> makeMenu() override { return std::make_unique<GameFlow>(); }
};

}  // namespace

int main(int, char** argv) {
    // As in the smoke run: the software rasteriser's window buffers stay to
    // the end of the process.
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    RoomsBehindASplash screens([](shelltest::ScriptedSplash& splash) {
        if (splash.frame++ != 0) return;
        GameFlow* rooms = dynamic_cast<GameFlow*>(GameFlowManager::instance()->getGameFlow());
        rooms->runStartupHook();
        std::cout << "starting room " << rooms->getStartingRoom() << std::endl;
        GameWindow::current().leaveMainLoop();
    });
    installScreenFactory(&screens);
    return shelltest::runGame(argv[0]);
}

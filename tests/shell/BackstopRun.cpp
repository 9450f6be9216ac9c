// The game's start path with the game's menu rooms behind a test splash
// screen, whose first idle step has the display's key auto-repeat switched
// off (as a toolkit that turned it off for the game would leave it) and
// then runs the menu's startup hook. The folder's "default.gameflow.lua"
// calls Test_spin, C work of the script's own that never ends, so the
// script's backstop ends the game from its signal handler a grace after
// the budget (300 ms here).
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <chrono>
#include <iostream>

#include <lua.hpp>

#include "mission/script/HostFunction.h"
#include "mission/script/ScriptBudget.h"
#include "shell/GameFlowManager.h"
#include "shell/menus/GameFlow.h"
#include "shell/GameWindow.h"
#include "tests/shell/ScreenGrab.h"
#include "tests/shell/TestGame.h"

namespace {

class RoomsBehindASplash : public shelltest::ProgramScreens {
public:
    using ProgramScreens::ProgramScreens;
    std::unique_ptr<MenuScreen> makeMenu() override { return std::make_unique<GameFlow>(); }
};

// Test_spin(ms): keeps the processor busy, as a library function that
// would never stop.
int spin(lua_State* L) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(luaL_checknumber(L, 1));
    while (std::chrono::steady_clock::now() < end) {
    }
    return 0;
}

}  // namespace

int main(int, char** argv) {
    // As in the smoke run: the software rasteriser's window buffers stay to
    // the end of the process.
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    ScriptBudget::setLimits(300, SCRIPT_MEMORY_BUDGET);
    gameflowHostFunctions().add("Test_spin", spin);
    RoomsBehindASplash screens([](shelltest::ScriptedSplash& splash) {
        if (splash.frame++ != 0) return;
        shelltest::DisplayConnection().setKeyRepeat(false);
        std::cout << "key repeat off" << std::endl;
        dynamic_cast<GameFlow*>(GameFlowManager::instance()->getGameFlow())->runStartupHook();
        std::cout << "the hook came back" << std::endl;
        GameWindow::current().leaveMainLoop();
    });
    installScreenFactory(&screens);
    return shelltest::runGame(argv[0]);
}

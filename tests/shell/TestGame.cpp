/*
 * Screens and helpers for test programs that run gameMain from start to end. On each idle step the
 * splash screen calls a step function the program supplies. The menu frees each mission's stats
 * and passes only the status to the program. Movie rooms are plain handlers. The factory remembers
 * each screen it makes and runs the program's hook on it before handing it over.
 */
#include "tests/shell/TestGame.h"

#include <GL/freeglut.h>
#include <lua.hpp>

#include <chrono>

#include "mission/MissionStats.h"
#include "shell/GameMain.h"
#include "tests/shell/ScreenGrab.h"

namespace shelltest {

void ScriptedSplash::display() {
    // Clears the window to dark grey and swaps buffers, so the window shows a frame while the step
    // runs.
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
}

void ProgramMenu::returnFromMission(int status, MissionStats* stats, bool, std::vector<Variable>,
                                    const std::string&) {
    // The record is freed first; onReturn receives only the status.
    delete stats;
    if (onReturn) onReturn(status);
}

std::unique_ptr<GlutHandler> ProgramScreens::makeSplash() {
    auto screen = std::make_unique<ScriptedSplash>(splashStep_);
    splash = screen.get();
    // The hook runs before the manager takes the screen.
    if (onSplashMade) onSplashMade(*splash);
    return screen;
}

std::unique_ptr<MenuScreen> ProgramScreens::makeMenu() {
    auto screen = std::make_unique<ProgramMenu>();
    menu = screen.get();
    if (onMenuMade) onMenuMade(*menu);
    return screen;
}

std::unique_ptr<GlutHandler> ProgramScreens::makeMovieRoom(const std::string&, const std::string&) {
    return std::make_unique<GlutHandler>();
}

int runGame(const char* programName) {
    // Passes argc 1 and an argv that ends in a null pointer, as main's argv does.
    char* argv[] = {const_cast<char*>(programName), nullptr};
    return gameMain(1, argv);
}

int spinHostFunction(lua_State* L) {
    // Busy-waits for the number of milliseconds given as the first Lua argument; luaL_checknumber
    // raises a Lua error if that argument is not a number.
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(luaL_checknumber(L, 1));
    while (std::chrono::steady_clock::now() < end) {
    }
    // The function returns no values to Lua.
    return 0;
}

void typeKeys(const char* keys) {
    DisplayConnection display;
    // Computes the window's centre in screen coordinates, so the pointer sits over the window when
    // the keys are typed.
    const int x = glutGet(GLUT_WINDOW_X) + glutGet(GLUT_WINDOW_WIDTH) / 2;
    const int y = glutGet(GLUT_WINDOW_Y) + glutGet(GLUT_WINDOW_HEIGHT) / 2;
    for (const char* k = keys; *k; ++k) display.typeKeyAt(x, y, std::string(1, *k));
}

}  // namespace shelltest

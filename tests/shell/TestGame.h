#pragma once

#include <functional>
#include <memory>
#include <string>

#include "shell/GlutHandler.h"
#include "shell/MenuScreen.h"
#include "shell/ScreenFactory.h"

// Screens for the test programs that run the game's whole start path
// (gameMain): a splash screen that runs the program's script on each idle
// step, a menu that hands every mission's end to the program, and plain
// movie rooms.
struct lua_State;

namespace shelltest {

class ScriptedSplash : public GlutHandler {
public:
    explicit ScriptedSplash(std::function<void(ScriptedSplash&)> step) : step_(std::move(step)) {}
    void idle() override { step_(*this); }
    void display() override;
    void keyboard(unsigned char key, int x, int y) override {
        if (onKeyboard) onKeyboard(key, true);
    }
    void keyboardUp(unsigned char key, int x, int y) override {
        if (onKeyboard) onKeyboard(key, false);
    }
    // Any other event.
    void mouseDown(int, int, int, int) override { other("mouseDown"); }
    void mouseUp(int, int, int, int) override { other("mouseUp"); }
    void special(int, int, int) override { other("special"); }
    void specialUp(int, int, int) override { other("specialUp"); }
    void motion(int, int) override { other("motion"); }

    std::function<void(unsigned char key, bool pressed)> onKeyboard;
    std::function<void(const char* operation)> onOther;
    int frame = 0;

private:
    void other(const char* operation) {
        if (onOther) onOther(operation);
    }
    std::function<void(ScriptedSplash&)> step_;
};

class ProgramMenu : public MenuScreen {
public:
    // Deletes the statistics, then tells the program.
    void returnFromMission(int status, MissionStats* stats, bool noHooks, std::vector<Variable> savedVars,
                           const std::string& nextMission) override;
    void onMovieDone() override {}
    void saveSimulatorScore(const std::string&, MissionStats*) override {}
    std::string getMissionBase() override { return ""; }
    std::string getCallsign() override { return "Tester"; }
    std::vector<Variable>* getSavedVars() override { return &vars_; }
    void idle() override {
        if (onIdle) onIdle();
    }

    std::function<void(int status)> onReturn;
    std::function<void()> onIdle;

private:
    std::vector<Variable> vars_;
};

class ProgramScreens : public ScreenFactory {
public:
    explicit ProgramScreens(std::function<void(ScriptedSplash&)> splashStep) : splashStep_(std::move(splashStep)) {}

    std::unique_ptr<GlutHandler> makeSplash() override;
    std::unique_ptr<MenuScreen> makeMenu() override;
    std::unique_ptr<GlutHandler> makeMovieRoom(const std::string&, const std::string&) override;

    // Run on the splash screen and the menu as soon as they are made.
    std::function<void(ScriptedSplash&)> onSplashMade;
    std::function<void(ProgramMenu&)> onMenuMade;
    // Made by the manager; owned by it.
    ScriptedSplash* splash = nullptr;
    ProgramMenu* menu = nullptr;

private:
    std::function<void(ScriptedSplash&)> splashStep_;
};

// The start path with only the program's name as arguments.
int runGame(const char* programName);

// A host function for scripts, Test_spin(ms): C work of the script's own
// for that long, as a library function that takes its time.
int spinHostFunction(lua_State* L);

// A key press and release sent to the display as if typed, after moving the
// pointer into the window (the display gives keys to the window under the
// pointer).
void typeKeys(const char* keys);

}  // namespace shelltest

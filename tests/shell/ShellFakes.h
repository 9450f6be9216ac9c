#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "core/Variable.h"
#include "shell/GameFlowManager.h"
#include "shell/GameWindow.h"
#include "shell/GlutHandler.h"
#include "shell/MenuScreen.h"
#include "shell/MissionScreen.h"
#include "shell/ScreenFactory.h"
#include "tests/shell/FakeKeyboard.h"

// Screens, a screen factory and a window that write what they are asked to
// do into one log, in order.
namespace shelltest {

using Log = std::vector<std::string>;

// Logs every operation as "<name> <operation> <arguments>".
class RecordingScreen : public GlutHandler {
public:
    RecordingScreen(Log& log, std::string name) : log_(log), name_(std::move(name)) {}

    void motion(int x, int y) override { record("motion " + std::to_string(x) + " " + std::to_string(y)); }
    void mouseDown(int button, int state, int x, int y) override {
        record("mouseDown " + numbers({button, state, x, y}));
    }
    void mouseUp(int button, int state, int x, int y) override { record("mouseUp " + numbers({button, state, x, y})); }
    void display() override { record("display"); }
    void reshape(int width, int height) override { record("reshape " + numbers({width, height})); }
    void keyboardUp(unsigned char key, int x, int y) override { record("keyboardUp " + numbers({key, x, y})); }
    void keyboard(unsigned char key, int x, int y) override {
        record("keyboard " + numbers({key, x, y}));
        if (onKeyboard) onKeyboard();
    }
    void specialUp(int key, int x, int y) override { record("specialUp " + numbers({key, x, y})); }
    void special(int key, int x, int y) override { record("special " + numbers({key, x, y})); }
    void idle() override {
        record("idle");
        if (onIdle) onIdle();
    }

    // Run after the operation is logged.
    std::function<void()> onKeyboard;
    std::function<void()> onIdle;

protected:
    void record(const std::string& text) { log_.push_back(name_ + " " + text); }
    static std::string numbers(std::initializer_list<int> values) {
        std::string text;
        for (int v : values) text += (text.empty() ? "" : " ") + std::to_string(v);
        return text;
    }

    Log& log_;
    std::string name_;
};

// The menu screen: owns the statistics it is handed.
class FakeMenu : public MenuScreen {
public:
    explicit FakeMenu(Log& log) : log_(log) {}
    ~FakeMenu() override;

    void returnFromMission(int status, MissionStats* stats, bool noHooks, std::vector<Variable> savedVars,
                           const std::string& nextMission) override;
    void onMovieDone() override { log_.push_back("menu onMovieDone"); }
    void saveSimulatorScore(const std::string& missionFile, MissionStats* stats) override;
    std::string getMissionBase() override { return missionBase; }
    std::string getCallsign() override { return callsign; }
    std::vector<Variable>* getSavedVars() override { return &savedVars; }
    void display() override { log_.push_back("menu display"); }
    void keyboard(unsigned char key, int, int) override {
        log_.push_back("menu keyboard " + std::to_string(key));
        if (onKeyboard) onKeyboard();
    }

    std::function<void()> onKeyboard;
    std::string callsign = "Ace";
    std::string missionBase;
    std::vector<Variable> savedVars;
    // What the last returnFromMission handed over.
    std::vector<Variable> returnedVars;
    std::vector<MissionStats*> keptStats;

private:
    Log& log_;
};

// The mission screen: logs each start; onStart runs after the log entry.
class FakeMissionScreen : public MissionScreen {
public:
    explicit FakeMissionScreen(Log& log) : log_(log) {}
    void startMission(bool briefing, bool skipTakeOff, const std::string& missionFile, std::string callsign,
                      const std::vector<Variable>* savedVars, const std::string& playerShipFile) override;
    void keyboard(unsigned char key, int, int) override { log_.push_back("engine keyboard " + std::to_string(key)); }

    std::function<void()> onStart;

private:
    Log& log_;
};

// A movie room: logs its making and its deletion.
class FakeMovieRoom : public RecordingScreen {
public:
    FakeMovieRoom(Log& log, const std::string& movie, const std::string& sound);
    ~FakeMovieRoom() override;
    static int alive;
};

// Fake splash, menu and mission screen; movie rooms as above. With a real
// mission screen, makeMissionScreen is left to the base (GameEngine).
class FakeScreens : public ScreenFactory {
public:
    explicit FakeScreens(Log& log, bool realMissionScreen = false) : log_(log), realEngine_(realMissionScreen) {}

    std::unique_ptr<GlutHandler> makeSplash() override;
    std::unique_ptr<MenuScreen> makeMenu() override;
    std::unique_ptr<MissionScreen> makeMissionScreen() override;
    std::unique_ptr<GlutHandler> makeMovieRoom(const std::string& movieFile, const std::string& soundFile) override;

    RecordingScreen* splash = nullptr;
    FakeMenu* menu = nullptr;
    FakeMissionScreen* engine = nullptr;

private:
    Log& log_;
    bool realEngine_;
};

// A game flow manager of fake screens, for tests that make the menu rooms on
// their own: the rooms' hooks, mission starts and advances reach it, and it
// logs what it does with its fakes.
struct FakeManager {
    Log log;
    FakeScreens screens{log};
    GameFlowManager manager{screens};
};

// A window that only logs: "window mode WxH:BPP", "window callbacks", ...
class RecordingWindow : public GameWindow {
public:
    explicit RecordingWindow(Log& log) : log_(log) {}
    void open(int&, char**) override { log_.push_back("window open"); }
    // Answers the mode asked for, or the window size when one is set.
    DisplayMode setMode(const DisplayMode& mode) override {
        log_.push_back("window mode " + mode.toString());
        return windowWidth > 0 ? DisplayMode(windowWidth, windowHeight, mode.bpp) : mode;
    }
    void registerCallbacks() override { log_.push_back("window callbacks"); }
    void setSwapInterval(int interval) override { log_.push_back("window swap " + std::to_string(interval)); }
    void setCursor(int cursor) override { log_.push_back("window cursor " + std::to_string(cursor)); }
    void restoreDesktop() override { log_.push_back("window restore"); }
    void leaveMainLoop() override { log_.push_back("window leave"); }
    void close() override { log_.push_back("window close"); }
    Keyboard& keyboard() override { return keys; }

    // The size of a full-screen window that could not switch modes; 0: the
    // window shows every mode as asked.
    int windowWidth = 0;
    int windowHeight = 0;
    // The keyboard under the window: the test's events alone until a test
    // presses its keys.
    FakeKeyboard keys;

private:
    Log& log_;
};

// Installs the window for the scope.
class ScopedWindow {
public:
    explicit ScopedWindow(GameWindow& window) { GameWindow::install(&window); }
    ~ScopedWindow() { GameWindow::install(nullptr); }
    ScopedWindow(const ScopedWindow&) = delete;
    ScopedWindow& operator=(const ScopedWindow&) = delete;
};

// A statistics record whose only interesting value is the hull damage.
MissionStats* makeStats(float hullDamage);

// The entries of the log that start with the prefix, in order.
Log entriesStartingWith(const Log& log, const std::string& prefix);

}  // namespace shelltest

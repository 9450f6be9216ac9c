#pragma once

#include "core/Settings.h"
#include "shell/DisplayKeyboard.h"
#include "shell/Keyboard.h"

// The one window the game draws into, in the toolkit's game mode when the
// display can switch to the asked mode ("WxH:BPP", else "WxH"); otherwise
// ("Game mode WxH:BPP not available, using a full-screen window") a window
// that fills the screen, made once and kept at later switches, in which the
// screens draw at the window's size: the menus scaled to fit
// (MenuCanvas::screenSpace), missions as in a mode of the window's size.
// Leaving game mode destroys the window and its GL
// context, so a new window gets the extension loader, the key settings, the
// cursor and the event callbacks again; GL objects of the old context are
// freed by their owners before any switch (the mission screen's end, the
// menu's launch).
//
// The screens reach the window only through current(), which tests replace
// with a recorder.
class GameWindow {
public:
    GameWindow() = default;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    virtual ~GameWindow() = default;

    // The installed window; the toolkit's unless a test installed one.
    static GameWindow& current();
    // Replaces the window the screens use (null: the toolkit's again).
    static void install(GameWindow* window);

    // Starts the toolkit with the program's arguments: RGBA, double-buffered,
    // depth and stencil; the main loop returns when asked to.
    virtual void open(int& argc, char** argv) = 0;
    // Shows the mode: in game mode, or in the full-screen window. Answers
    // the mode the screens are shown in: the mode itself in game mode, else
    // the window's size at the mode's depth.
    virtual DisplayMode setMode(const DisplayMode& mode) = 0;
    virtual void registerCallbacks() = 0;
    // Frames per vertical retrace the buffer swap waits for (0: none); only
    // with a swap-control extension.
    virtual void setSwapInterval(int interval) = 0;
    // The pointer's shape (a toolkit cursor constant), kept for new windows.
    virtual void setCursor(int cursor) = 0;
    // Leaves game mode and puts back the display's key auto-repeat, were it
    // switched off (the installed toolkit leaves it on). Also run at exit,
    // whatever ends the process.
    virtual void restoreDesktop() = 0;
    // Restores the desktop, then lets the toolkit's main loop return.
    virtual void leaveMainLoop() = 0;
    // At the program's end: restores the desktop, destroys the window with
    // its GL context and lets go of the display.
    virtual void close() = 0;
    // The keyboard behind the window's key events (the event dispatch asks
    // it which keys can have given a character, and which are down).
    virtual Keyboard& keyboard() = 0;
};

// The toolkit's window.
class GlutGameWindow : public GameWindow {
public:
    void open(int& argc, char** argv) override;
    DisplayMode setMode(const DisplayMode& mode) override;
    void registerCallbacks() override;
    void setSwapInterval(int interval) override;
    void setCursor(int cursor) override;
    void restoreDesktop() override;
    void leaveMainLoop() override;
    void close() override;
    Keyboard& keyboard() override { return keyboard_; }

    // Test hook: the full-screen window is destroyed and made anew at every
    // switch, as leaving and entering game mode does.
    void setRecreateOnSwitch(bool on) { recreate_ = on; }
    bool isGameMode() const { return gameMode_; }
    // The toolkit's number of the window, 0 before the first mode.
    int windowId() const { return window_; }

private:
    bool tryGameMode(const DisplayMode& mode);
    void createFullScreenWindow(int width, int height);
    void prepareNewWindow();

    int window_ = 0;
    bool gameMode_ = false;
    bool recreate_ = false;
    int cursor_ = -1;
    bool keyRepeatTurnedOff_ = false;
    bool serverRepeatWasOn_ = true;
    DisplayKeyboard keyboard_;
};

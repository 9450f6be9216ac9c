#include "shell/GameWindow.h"

#include <GL/glew.h>
#include <GL/glxew.h>
#include <GL/freeglut.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "platform/StopSignals.h"
#include "shell/DesktopRescue.h"
#include "shell/EventDispatch.h"

namespace {

GameWindow* installed = nullptr;

GlutGameWindow& toolkitWindow() {
    static GlutGameWindow window;
    return window;
}

void restoreAtExit() { toolkitWindow().restoreDesktop(); }

// Whether the display's keyboard auto-repeat is on; true when the display
// cannot be asked.
bool serverAutoRepeatOn() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return true;
    XKeyboardState state;
    XGetKeyboardControl(display, &state);
    XCloseDisplay(display);
    return state.global_auto_repeat == AutoRepeatModeOn;
}

void turnServerAutoRepeatOn() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    XAutoRepeatOn(display);
    XCloseDisplay(display);
}

// The connection to the display is gone (the display ended, a forced
// close): the game cannot go on. Ends it as the library would, but with the
// status of a stop signal noted before (a desktop's logout sends one, then
// ends the display). The exit handlers may meet the broken connection again
// and come back here: then the process ends at once.
int onDisplayLost(Display* display) {
    static std::atomic<bool> ending{false};
    if (ending.exchange(true)) ::_exit(statusAfterStopSignals(1));
    std::fprintf(stderr, "X connection to %s broken (explicit kill or server shutdown).\n", DisplayString(display));
    exitProcess(1);
}

// A kept window keeps its size: its new screen gets the size at the next
// event round, as a new window's would.
void announceSize(int) { onReshape(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT)); }

}  // namespace

GameWindow& GameWindow::current() { return installed ? *installed : toolkitWindow(); }

void GameWindow::install(GameWindow* window) { installed = window; }

void GlutGameWindow::open(int& argc, char** argv) {
    XSetIOErrorHandler(&onDisplayLost);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    if (this == &toolkitWindow()) std::atexit(restoreAtExit);
    // A held key is one press and one release. The display's auto-repeat
    // stays on (the installed toolkit leaves it alone: this only asks the
    // toolkit to drop repeats for every window, as glutIgnoreKeyRepeat does
    // for each). Each new window asks the display for repeats as presses
    // alone (DisplayKeyboard); where it agrees, the toolkit is let hand
    // them over and the event dispatch drops them (prepareNewWindow). Where
    // the display refuses, it sends a repeat as a release and a press at
    // one moment, and the toolkit drops the pair when it asks the display
    // at the release and finds the key still down; pairs it handles after
    // the key came up (the game a frame behind) arrive as a release and a
    // press. The display's setting is noted so that restoreDesktop can put
    // it back should a toolkit switch it off.
    serverRepeatWasOn_ = serverAutoRepeatOn();
    glutSetKeyRepeat(GLUT_KEY_REPEAT_OFF);
    keyRepeatTurnedOff_ = true;
    // Should a script's backstop end the game from its signal handler, which
    // runs no exit handler, the desktop is put back all the same.
    if (this == &toolkitWindow()) desktoprescue::prepare(keyRepeatTurnedOff_ && serverRepeatWasOn_);
}

bool GlutGameWindow::tryGameMode(const DisplayMode& mode) {
    glutGameModeString(mode.toString().c_str());
    if (glutGameModeGet(GLUT_GAME_MODE_POSSIBLE)) return true;
    const std::string size = std::to_string(mode.width) + "x" + std::to_string(mode.height);
    glutGameModeString(size.c_str());
    return glutGameModeGet(GLUT_GAME_MODE_POSSIBLE) != 0;
}

DisplayMode GlutGameWindow::setMode(const DisplayMode& mode) {
    if (gameMode_) {
        glutLeaveGameMode();
        gameMode_ = false;
        desktoprescue::setGameModeOn(false);
        window_ = 0;
    }
    if (tryGameMode(mode)) {
        if (window_) glutDestroyWindow(window_);
        desktoprescue::noteDesktopMode();
        glutEnterGameMode();
        gameMode_ = true;
        desktoprescue::setGameModeOn(true);
        window_ = glutGetWindow();
        prepareNewWindow();
        return mode;
    }
    std::cout << "Game mode " << mode.toString() << " not available, using a full-screen window" << std::endl;
    int width = glutGet(GLUT_SCREEN_WIDTH);
    int height = glutGet(GLUT_SCREEN_HEIGHT);
    if (width <= 0 || height <= 0) {
        width = mode.width;
        height = mode.height;
    }
    if (window_ && !recreate_) {
        glutSetWindow(window_);
        glutTimerFunc(0, announceSize, 0);
    } else {
        if (window_) glutDestroyWindow(window_);
        createFullScreenWindow(width, height);
    }
    return DisplayMode(width, height, mode.bpp);
}

void GlutGameWindow::createFullScreenWindow(int width, int height) {
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(width, height);
    window_ = glutCreateWindow("Vorantis");
    // Under a window manager, without its frame; without one the window
    // already covers the screen.
    glutFullScreen();
    prepareNewWindow();
}

void GlutGameWindow::prepareNewWindow() {
    const GLenum status = glewInit();
    if (status != GLEW_OK) {
        std::fprintf(stderr, "Error: %s\n", reinterpret_cast<const char*>(glewGetErrorString(status)));
    }
    // Where the display sends repeats as presses alone, the toolkit hands
    // over every key event as it came, and the event dispatch tells a
    // repeat by its key: a press of a key with no release since its last
    // press. The toolkit's own check would only drop real taps (a release
    // handled while its key is down again, and the next press with it),
    // and ask the display at every release. Elsewhere it drops the
    // display's pairs while their key is down.
    keyboard_.askForRepeatsAsPresses();
    const bool toolkitDropsRepeats = !keyboard_.repeatsArePresses();
    glutSetKeyRepeat(toolkitDropsRepeats ? GLUT_KEY_REPEAT_OFF : GLUT_KEY_REPEAT_DEFAULT);
    glutIgnoreKeyRepeat(toolkitDropsRepeats ? 1 : 0);
    if (cursor_ >= 0) glutSetCursor(cursor_);
    registerCallbacks();
}

void GlutGameWindow::registerCallbacks() { registerGlutCallbacks(); }

void GlutGameWindow::setSwapInterval(int interval) {
    if (GLXEW_EXT_swap_control) {
        Display* display = glXGetCurrentDisplay();
        const GLXDrawable drawable = glXGetCurrentDrawable();
        if (display && drawable) glXSwapIntervalEXT(display, drawable, interval);
    } else if (GLXEW_MESA_swap_control) {
        glXSwapIntervalMESA(static_cast<unsigned>(interval));
    } else if (GLXEW_SGI_swap_control && interval > 0) {
        glXSwapIntervalSGI(interval);
    }
}

void GlutGameWindow::setCursor(int cursor) {
    cursor_ = cursor;
    if (window_) glutSetCursor(cursor);
}

void GlutGameWindow::restoreDesktop() {
    if (gameMode_) {
        if (glutGet(GLUT_INIT_STATE)) glutLeaveGameMode();
        gameMode_ = false;
        desktoprescue::setGameModeOn(false);
        window_ = 0;
    }
    if (keyRepeatTurnedOff_ && serverRepeatWasOn_) turnServerAutoRepeatOn();
    keyRepeatTurnedOff_ = false;
}

void GlutGameWindow::leaveMainLoop() {
    restoreDesktop();
    if (glutGet(GLUT_INIT_STATE)) glutLeaveMainLoop();
}

void GlutGameWindow::close() {
    restoreDesktop();
    if (glutGet(GLUT_INIT_STATE)) glutExit();
    window_ = 0;
}

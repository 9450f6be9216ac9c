#include "shell/GameWindow.h"

#include <GL/glew.h>
#include <GL/glxew.h>
#include <GL/freeglut.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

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

// A kept window changes size later, or not at all when its size stays: its
// screen gets the size at the next event round, as a new window's would.
int reshapeWidth = 0;
int reshapeHeight = 0;

void announceSize(int) { onReshape(reshapeWidth, reshapeHeight); }

}  // namespace

GameWindow& GameWindow::current() { return installed ? *installed : toolkitWindow(); }

void GameWindow::install(GameWindow* window) { installed = window; }

void GlutGameWindow::open(int& argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    if (this == &toolkitWindow()) std::atexit(restoreAtExit);
    // A held key is one press and one release: the display sends no
    // repeats, and each window drops any that come.
    serverRepeatWasOn_ = serverAutoRepeatOn();
    glutSetKeyRepeat(GLUT_KEY_REPEAT_OFF);
    keyRepeatTurnedOff_ = true;
}

bool GlutGameWindow::tryGameMode(const DisplayMode& mode) {
    glutGameModeString(mode.toString().c_str());
    if (glutGameModeGet(GLUT_GAME_MODE_POSSIBLE)) return true;
    const std::string size = std::to_string(mode.width) + "x" + std::to_string(mode.height);
    glutGameModeString(size.c_str());
    return glutGameModeGet(GLUT_GAME_MODE_POSSIBLE) != 0;
}

void GlutGameWindow::setMode(const DisplayMode& mode) {
    if (gameMode_) {
        glutLeaveGameMode();
        gameMode_ = false;
        window_ = 0;
    }
    if (tryGameMode(mode)) {
        if (window_) glutDestroyWindow(window_);
        glutEnterGameMode();
        gameMode_ = true;
        window_ = glutGetWindow();
        prepareNewWindow();
        return;
    }
    std::cout << "Game mode " << mode.toString() << " not available, using a full-screen window" << std::endl;
    if (window_ && !recreate_) {
        glutSetWindow(window_);
        glutPositionWindow(0, 0);
        glutReshapeWindow(mode.width, mode.height);
        reshapeWidth = mode.width;
        reshapeHeight = mode.height;
        glutTimerFunc(0, announceSize, 0);
        return;
    }
    if (window_) glutDestroyWindow(window_);
    createPlainWindow(mode);
}

void GlutGameWindow::createPlainWindow(const DisplayMode& mode) {
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(mode.width, mode.height);
    window_ = glutCreateWindow("Vorantis");
    prepareNewWindow();
}

void GlutGameWindow::prepareNewWindow() {
    const GLenum status = glewInit();
    if (status != GLEW_OK) {
        std::fprintf(stderr, "Error: %s\n", reinterpret_cast<const char*>(glewGetErrorString(status)));
    }
    glutIgnoreKeyRepeat(1);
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

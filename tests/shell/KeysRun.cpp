// The game's start path with a splash screen that holds the space bar for a
// second through the display (its keyboard auto-repeat switched on), then
// prints how many presses and releases arrived and leaves. With
// "--allow-repeat" the toolkit and the window take repeated keys, and the
// display sends them as a release and a press each (not as the presses
// alone the window asks for, which the event dispatch takes for the key
// held), to show that the display did repeat the held key.
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstring>
#include <iostream>

#include "shell/GameWindow.h"
#include "tests/shell/TestGame.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The display repeats the held key after 250 ms, then every 500 ms: the
// release at one second comes well after the last repeat, so a busy machine
// still handles that repeat while the key is down. The display's own rate
// comes back with the release.
unsigned oldRepeatDelay = 0;
unsigned oldRepeatInterval = 0;

void sendSpace(bool press) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    if (press) {
        XAutoRepeatOn(display);
        XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &oldRepeatDelay, &oldRepeatInterval);
        XkbSetAutoRepeatRate(display, XkbUseCoreKbd, 250, 500);
        XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0,
                     glutGet(GLUT_WINDOW_X) + glutGet(GLUT_WINDOW_WIDTH) / 2,
                     glutGet(GLUT_WINDOW_Y) + glutGet(GLUT_WINDOW_HEIGHT) / 2);
    }
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XStringToKeysym("space")), press ? True : False, 0);
    if (!press && oldRepeatInterval > 0) XkbSetAutoRepeatRate(display, XkbUseCoreKbd, oldRepeatDelay, oldRepeatInterval);
    XCloseDisplay(display);
}

}  // namespace

// Mesa's software rasteriser keeps a frame buffer of the window to the end of
// the process; it is built without frame pointers, so the leak checker's fast
// unwinder stops in it with no module name and the driver suppressions in
// tools/lsan.supp cannot match. The full unwinder finds the driver's frames.
extern "C" const char* __lsan_default_options() { return "fast_unwind_on_malloc=0"; }

int main(int argc, char** argv) {
    const bool allowRepeat = argc > 1 && std::strcmp(argv[1], "--allow-repeat") == 0;
    int presses = 0;
    int releases = 0;
    int phase = 0;
    Clock::time_point since = Clock::now();
    shelltest::ProgramScreens screens([&](shelltest::ScriptedSplash& splash) {
        const double elapsed = secondsSince(since);
        if (phase == 0 && ++splash.frame >= 20 && elapsed > 0.5) {
            if (allowRepeat) {
                glutSetKeyRepeat(GLUT_KEY_REPEAT_ON);
                glutIgnoreKeyRepeat(0);
                XkbSetDetectableAutoRepeat(glXGetCurrentDisplay(), False, nullptr);
            }
            sendSpace(true);
            phase = 1;
            since = Clock::now();
        } else if (phase == 1 && elapsed > 1.0) {
            sendSpace(false);
            phase = 2;
            since = Clock::now();
        } else if (phase == 2 && elapsed > 0.5) {
            std::cout << "presses " << presses << " releases " << releases << std::endl;
            phase = 3;
            GameWindow::current().leaveMainLoop();
        }
    });
    screens.onSplashMade = [&](shelltest::ScriptedSplash& splash) {
        splash.onKeyboard = [&](unsigned char key, bool pressed) {
            if (key != ' ') return;
            ++(pressed ? presses : releases);
        };
    };
    installScreenFactory(&screens);
    return shelltest::runGame(argv[0]);
}

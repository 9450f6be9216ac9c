#include "shell/EventDispatch.h"

#include <GL/freeglut.h>

#include "core/Timer.h"
#include "shell/GameFlowManager.h"
#include "shell/GameWindow.h"
#include "shell/GlutHandler.h"

namespace {

std::exception_ptr& kept() {
    static std::exception_ptr exception;
    return exception;
}

GlutHandler& currentScreen() { return *GameFlowManager::instance()->getCurrentHandler(); }

// Runs one event, unless an earlier event failed; keeps what it throws.
template <class Work>
void guarded(Work work) {
    if (kept()) return;
    try {
        work();
    } catch (...) {
        kept() = std::current_exception();
        GameWindow::current().leaveMainLoop();
    }
}

// One operation of the screen current at this moment.
template <class Work>
void dispatch(Work work) {
    guarded([&] { work(currentScreen()); });
}

constexpr int kLastButton = 2;

}  // namespace

void onDisplay() {
    dispatch([](GlutHandler& screen) { screen.display(); });
}

void onReshape(int width, int height) {
    dispatch([=](GlutHandler& screen) { screen.reshape(width, height); });
}

void onKeyboard(unsigned char key, int x, int y) {
    dispatch([=](GlutHandler& screen) { screen.keyboard(key, x, y); });
}

void onKeyboardUp(unsigned char key, int x, int y) {
    dispatch([=](GlutHandler& screen) { screen.keyboardUp(key, x, y); });
}

void onSpecial(int key, int x, int y) {
    dispatch([=](GlutHandler& screen) { screen.special(key, x, y); });
}

void onSpecialUp(int key, int x, int y) {
    dispatch([=](GlutHandler& screen) { screen.specialUp(key, x, y); });
}

void onIdle() {
    guarded([] {
        Timer::tick();
        currentScreen().idle();
        glutReportErrors();
    });
}

void onMouse(int button, int state, int x, int y) {
    if (button < 0 || button > kLastButton) return;
    if (state == GLUT_DOWN) {
        dispatch([=](GlutHandler& screen) { screen.mouseDown(button, state, x, y); });
    } else if (state == GLUT_UP) {
        dispatch([=](GlutHandler& screen) { screen.mouseUp(button, state, x, y); });
    }
}

void onMotion(int x, int y) {
    dispatch([=](GlutHandler& screen) { screen.motion(x, y); });
}

void registerGlutCallbacks() {
    glutDisplayFunc(onDisplay);
    glutReshapeFunc(onReshape);
    glutKeyboardFunc(onKeyboard);
    glutKeyboardUpFunc(onKeyboardUp);
    glutSpecialFunc(onSpecial);
    glutSpecialUpFunc(onSpecialUp);
    glutIdleFunc(onIdle);
    glutMouseFunc(onMouse);
    glutMotionFunc(onMotion);
    glutPassiveMotionFunc(onMotion);
}

std::exception_ptr pendingEventException() { return kept(); }

void rethrowPendingEventException() {
    std::exception_ptr exception = kept();
    kept() = nullptr;
    if (exception) std::rethrow_exception(exception);
}

void clearPendingEventException() { kept() = nullptr; }

#include "shell/EventDispatch.h"

#include <GL/freeglut.h>

#include <bitset>
#include <cstddef>

#include "core/Timer.h"
#include "shell/GameFlowManager.h"
#include "shell/GameWindow.h"
#include "shell/GlutHandler.h"

namespace {

std::exception_ptr& kept() {
    static std::exception_ptr exception;
    return exception;
}

// The keys whose press the current screen received and whose release is
// still to come. A key's release goes only to the screen that received its
// press: a press that changes the screen (a key ends a movie, and the
// briefing follows) must not reach the next screen with its release (which
// would end the briefing unseen). A change of screen forgets them all.
struct HeldKeys {
    GlutHandler* screen = nullptr;
    std::bitset<256> keys;
    std::bitset<256> specials;
};

HeldKeys& held() {
    static HeldKeys keys;
    return keys;
}

// The screen current now; the held keys are forgotten when it is another
// than at the last event.
GlutHandler& currentScreen() {
    GlutHandler* screen = GameFlowManager::instance()->getCurrentHandler();
    HeldKeys& keys = held();
    if (screen != keys.screen) {
        keys.screen = screen;
        keys.keys.reset();
        keys.specials.reset();
    }
    return *screen;
}

// One key whichever case or control code it arrives as: Shift or Ctrl may
// be let go before the letter, which then comes up as another character.
size_t physicalKey(unsigned char key) {
    if (key >= 'A' && key <= 'Z') return static_cast<size_t>(key - 'A' + 'a');
    if (key >= 1 && key <= 26) return static_cast<size_t>(key - 1 + 'a');
    return key;
}

// After a press: held by the screen that received it, when that screen is
// still the current one.
void notePressed(GlutHandler& screen, std::bitset<256>& keys, size_t key) {
    if (&currentScreen() == &screen && key < keys.size()) keys.set(key);
}

// Before a release: whether the current screen received the press; the key
// is no longer held either way.
bool takeReleased(std::bitset<256>& keys, size_t key) {
    if (key >= keys.size()) return true;
    const bool pressedHere = keys.test(key);
    keys.reset(key);
    return pressedHere;
}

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
    dispatch([=](GlutHandler& screen) {
        screen.keyboard(key, x, y);
        notePressed(screen, held().keys, physicalKey(key));
    });
}

void onKeyboardUp(unsigned char key, int x, int y) {
    dispatch([=](GlutHandler& screen) {
        if (takeReleased(held().keys, physicalKey(key))) screen.keyboardUp(key, x, y);
    });
}

void onSpecial(int key, int x, int y) {
    dispatch([=](GlutHandler& screen) {
        screen.special(key, x, y);
        if (key >= 0) notePressed(screen, held().specials, static_cast<size_t>(key));
    });
}

void onSpecialUp(int key, int x, int y) {
    dispatch([=](GlutHandler& screen) {
        if (key < 0 || takeReleased(held().specials, static_cast<size_t>(key))) screen.specialUp(key, x, y);
    });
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

void clearPendingEventException() {
    kept() = nullptr;
    held() = HeldKeys();
}

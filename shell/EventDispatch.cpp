#include "shell/EventDispatch.h"

#include <GL/freeglut.h>

#include <optional>

#include "core/Timer.h"
#include "shell/GameFlowManager.h"
#include "shell/GameWindow.h"
#include "shell/GlutHandler.h"
#include "shell/HeldKeys.h"

namespace {

std::exception_ptr& kept() {
    static std::exception_ptr exception;
    return exception;
}

// The keys whose press the current screen received and whose release is
// still to come. A key's release goes only to the screen that received its
// press: a press that changes the screen (a key ends a movie, and the
// briefing follows) must not reach the next screen with its release (which
// would end the briefing unseen). A change of screen forgets them all. The
// release reaches the screen in the form its press did, whatever modifier
// keys went down or up in between, so what a press started its release
// ends.
struct HeldByScreen {
    GlutHandler* screen = nullptr;
    HeldKeys keys;
    // Shift went down while Tab was held: Tab's release may never come
    // (GameWindow::tabKeyIsUp).
    bool tabUnderShift = false;
};

HeldByScreen& held() {
    static HeldByScreen keys;
    return keys;
}

// The screen current now; the held keys are forgotten when it is another
// than at the last event.
GlutHandler& currentScreen() {
    GlutHandler* screen = GameFlowManager::instance()->getCurrentHandler();
    HeldByScreen& keys = held();
    if (screen != keys.screen) {
        keys.screen = screen;
        keys.keys.clear();
        keys.tabUnderShift = false;
    }
    return *screen;
}

// After a press: its key is held by the screen that received it only when
// that screen is still the current one.
bool stillCurrent(GlutHandler& screen) { return &currentScreen() == &screen; }

// A release, in the form its key's press arrived in.
void releaseAs(GlutHandler& screen, const std::optional<HeldKeys::Key>& pressed, int x, int y) {
    if (!pressed) return;
    if (pressed->special) {
        screen.specialUp(pressed->code, x, y);
    } else {
        screen.keyboardUp(static_cast<unsigned char>(pressed->code), x, y);
    }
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

// The toolkit answers for the modifier keys only inside its key callbacks.
void onKeyboard(unsigned char key, int x, int y) { keyPressed(key, glutGetModifiers(), x, y); }

void onKeyboardUp(unsigned char key, int x, int y) { keyReleased(key, glutGetModifiers(), x, y); }

void keyPressed(unsigned char key, int modifiers, int x, int y) {
    dispatch([=](GlutHandler& screen) {
        screen.keyboard(key, x, y);
        if (stillCurrent(screen)) held().keys.press(key, modifiers);
    });
}

void keyReleased(unsigned char key, int modifiers, int x, int y) {
    dispatch([=](GlutHandler& screen) { releaseAs(screen, held().keys.release(key, modifiers), x, y); });
}

void onSpecial(int key, int x, int y) {
    dispatch([=](GlutHandler& screen) {
        screen.special(key, x, y);
        if (!stillCurrent(screen)) return;
        HeldByScreen& h = held();
        h.keys.pressSpecial(key);
        if ((key == GLUT_KEY_SHIFT_L || key == GLUT_KEY_SHIFT_R) && h.keys.holdsTab()) h.tabUnderShift = true;
    });
}

void onSpecialUp(int key, int x, int y) {
    dispatch([=](GlutHandler& screen) { releaseAs(screen, held().keys.releaseSpecial(key), x, y); });
}

// A Tab held from before Shift went down: once the display has the key up,
// its release, which the toolkit never hands over, reaches the screen
// before the frame.
void letGoOfATabLostUnderShift(GlutHandler& screen) {
    HeldByScreen& h = held();
    if (!h.tabUnderShift) return;
    if (!h.keys.holdsTab()) {
        h.tabUnderShift = false;
        return;
    }
    if (!GameWindow::current().tabKeyIsUp()) return;
    h.tabUnderShift = false;
    releaseAs(screen, h.keys.release('\t', 0), 0, 0);
}

void onIdle() {
    guarded([] {
        Timer::tick();
        GlutHandler& screen = currentScreen();
        letGoOfATabLostUnderShift(screen);
        // The release may have changed the screen.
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
    held() = HeldByScreen();
}

#include "shell/EventDispatch.h"

#include <GL/freeglut.h>

#include <optional>

#include "core/Timer.h"
#include "shell/GameEnd.h"
#include "shell/GameFlowManager.h"
#include "shell/GameWindow.h"
#include "shell/GlutHandler.h"
#include "shell/HeldKeys.h"

namespace {

std::exception_ptr& kept() {
    static std::exception_ptr exception;
    return exception;
}

// The keys held down, each tied to the screen that received its press and
// to the keys of the keyboard that can have given it (HeldKeys). A key's
// release goes only to the screen that received its press: a press that
// changes the screen (a key ends a movie, and the briefing follows) must not
// reach the next screen with its release (which would end the briefing
// unseen), so a change of screen leaves every key held then to come up
// unseen. The release reaches the screen in the form its press did,
// whatever modifier keys went down or up in between, so what a press
// started its release ends; and it comes once the display has the key up,
// even when the toolkit never hands it over (the focus went to another
// window, or the display gave it a symbol the toolkit drops).
struct HeldByScreen {
    GlutHandler* screen = nullptr;
    HeldKeys keys;
};

HeldByScreen& held() {
    static HeldByScreen keys;
    return keys;
}

Keyboard& keyboard() { return GameWindow::current().keyboard(); }

// The screen current now; the keys held are left to come up unseen when it
// is another than at the last event.
GlutHandler& currentScreen() {
    GlutHandler* screen = GameFlowManager::instance()->getCurrentHandler();
    HeldByScreen& keys = held();
    if (screen != keys.screen) {
        keys.screen = screen;
        keys.keys.leaveScreen();
    }
    return *screen;
}

// A release, in the form its key's press arrived in.
void releaseAs(GlutHandler& screen, const std::optional<KeyForm>& pressed, int x, int y) {
    if (!pressed) return;
    if (pressed->special) {
        screen.specialUp(pressed->code, x, y);
    } else {
        screen.keyboardUp(static_cast<unsigned char>(pressed->code), x, y);
    }
}

// A press on its way to the screen: the key held in its form, if any,
// comes up first (HeldKeys); the press goes to the screen current after
// that, and its key is held by that screen only when it is still the
// current one afterwards.
void deliver(GlutHandler& screen, const HeldKeys::Press& press, int x, int y) {
    releaseAs(screen, press.released, x, y);
    GlutHandler& receiver = currentScreen();
    if (press.form.special) {
        receiver.special(press.form.code, x, y);
    } else {
        receiver.keyboard(static_cast<unsigned char>(press.form.code), x, y);
    }
    held().keys.hold(press, &currentScreen() == &receiver);
}

// A press; a repeat of a key held goes nowhere, and one that may be a
// repeat waits for the next frame.
void pressAs(GlutHandler& screen, const KeyForm& form, int modifiers, int x, int y) {
    const HeldKeys::Press press = held().keys.press(form, modifiers, keyboard());
    if (!press.heldBack) deliver(screen, press, x, y);
}

// Runs one event, unless the game is ending (GameEnd.h); keeps what it
// throws, which ends the game. An end asked for by the event, or a stop
// signal that came while it ran, takes effect once it is done.
template <class Work>
void guarded(Work work) {
    if (gameend::ending()) return;
    try {
        work();
    } catch (...) {
        kept() = std::current_exception();
        gameend::request(1);
    }
    gameend::ending();
}

// One operation of the screen current at this moment.
template <class Work>
void dispatch(Work work) {
    guarded([&] { work(currentScreen()); });
}

constexpr int kLastButton = 2;

// The keys the display has up, held still, come up before the frame; each
// reaches the screen only while it is the one that received the presses (a
// release may change the screen). Then the presses held back that the
// display has as keys gone down.
void keysAtTheFrame(GlutHandler& screen) {
    const HeldKeys::Frame frame = held().keys.frame(keyboard());
    for (const KeyForm& form : frame.released) {
        if (&currentScreen() != &screen) break;
        releaseAs(screen, form, 0, 0);
    }
    for (const HeldKeys::Press& press : frame.pressed) deliver(currentScreen(), press, 0, 0);
}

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
    dispatch([=](GlutHandler& screen) { pressAs(screen, {false, key}, modifiers, x, y); });
}

void keyReleased(unsigned char key, int modifiers, int x, int y) {
    dispatch([=](GlutHandler& screen) {
        releaseAs(screen, held().keys.release({false, key}, modifiers, keyboard()), x, y);
    });
}

// What a special key gives does not depend on the modifier keys.
void onSpecial(int key, int x, int y) {
    dispatch([=](GlutHandler& screen) { pressAs(screen, {true, key}, 0, x, y); });
}

void onSpecialUp(int key, int x, int y) {
    dispatch([=](GlutHandler& screen) { releaseAs(screen, held().keys.release({true, key}, 0, keyboard()), x, y); });
}

void onIdle() {
    guarded([] {
        Timer::tick();
        keysAtTheFrame(currentScreen());
        // A release may have changed the screen.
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
    gameend::reset();
    held() = HeldByScreen();
}

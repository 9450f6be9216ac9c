#pragma once

#include <stdexcept>
#include <vector>

#include "shell/EventDispatch.h"
#include "shell/GameWindow.h"
#include "tests/shell/ShellFakes.h"

// Key events fed to the event dispatch as the display delivers them: a
// character with the modifier keys (GLUT_ACTIVE_*) held at that moment, or
// a special key; and the frames between them. Or the keys themselves, on
// the installed window's fake keyboard, which sends what the display and the
// toolkit would (none while the focus is on another window).
namespace shelltest {

struct KeyEvent {
    enum Kind {
        Down,
        Up,
        SpecialDown,
        SpecialUp,
        Frame,
        Press,
        Release,
        Repeat,
        FocusAway,
        FocusBack,
        Wait,
        Arrive
    } kind;
    int code;
    int modifiers;
    // Press, Release and Repeat: the key's name ("Tab", "Shift_L", "KP_8").
    const char* name = nullptr;
};

inline KeyEvent keyDown(int key, int modifiers = 0) { return {KeyEvent::Down, key, modifiers}; }
inline KeyEvent keyUp(int key, int modifiers = 0) { return {KeyEvent::Up, key, modifiers}; }
inline KeyEvent specialDown(int key) { return {KeyEvent::SpecialDown, key, 0}; }
inline KeyEvent specialUp(int key) { return {KeyEvent::SpecialUp, key, 0}; }
// One idle step of the toolkit, through the dispatch.
inline KeyEvent frame() { return {KeyEvent::Frame, 0, 0}; }
// A key of the keyboard goes down, or up.
inline KeyEvent press(const char* name) { return {KeyEvent::Press, 0, 0, name}; }
inline KeyEvent release(const char* name) { return {KeyEvent::Release, 0, 0, name}; }
// The display repeats a key held down (FakeKeyboard::repeat).
inline KeyEvent repeat(const char* name) { return {KeyEvent::Repeat, 0, 0, name}; }
// The keyboard focus goes to another window, or comes back.
inline KeyEvent focusAway() { return {KeyEvent::FocusAway, 0, 0}; }
inline KeyEvent focusBack() { return {KeyEvent::FocusBack, 0, 0}; }
// The keys' events wait, as the display sent them, until they arrive (the
// toolkit reads them); the frames meanwhile see the keys as they are.
inline KeyEvent eventsWait() { return {KeyEvent::Wait, 0, 0}; }
inline KeyEvent eventsArrive() { return {KeyEvent::Arrive, 0, 0}; }

// The fake keyboard of the installed recording window.
inline FakeKeyboard& fakeKeyboard() {
    auto* window = dynamic_cast<RecordingWindow*>(&GameWindow::current());
    if (!window) throw std::logic_error("no recording window installed");
    return window->keys;
}

inline void sendKeys(const std::vector<KeyEvent>& events) {
    for (const KeyEvent& e : events) {
        switch (e.kind) {
            case KeyEvent::Down:
                keyPressed(static_cast<unsigned char>(e.code), e.modifiers, 0, 0);
                break;
            case KeyEvent::Up:
                keyReleased(static_cast<unsigned char>(e.code), e.modifiers, 0, 0);
                break;
            case KeyEvent::SpecialDown:
                onSpecial(e.code, 0, 0);
                break;
            case KeyEvent::SpecialUp:
                onSpecialUp(e.code, 0, 0);
                break;
            case KeyEvent::Frame:
                onIdle();
                break;
            case KeyEvent::Press:
                fakeKeyboard().press(e.name);
                break;
            case KeyEvent::Release:
                fakeKeyboard().release(e.name);
                break;
            case KeyEvent::Repeat:
                fakeKeyboard().repeat(e.name);
                break;
            case KeyEvent::FocusAway:
                fakeKeyboard().setFocusAway(true);
                break;
            case KeyEvent::FocusBack:
                fakeKeyboard().setFocusAway(false);
                break;
            case KeyEvent::Wait:
                fakeKeyboard().holdEvents();
                break;
            case KeyEvent::Arrive:
                fakeKeyboard().sendHeldEvents();
                break;
        }
    }
}

}  // namespace shelltest

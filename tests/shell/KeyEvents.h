#pragma once

#include <vector>

#include "shell/EventDispatch.h"

// Key events fed to the event dispatch as the display delivers them: a
// character with the modifier keys (GLUT_ACTIVE_*) held at that moment, or
// a special key; and the frames between them.
namespace shelltest {

struct KeyEvent {
    enum Kind { Down, Up, SpecialDown, SpecialUp, Frame } kind;
    int code;
    int modifiers;
};

inline KeyEvent keyDown(int key, int modifiers = 0) { return {KeyEvent::Down, key, modifiers}; }
inline KeyEvent keyUp(int key, int modifiers = 0) { return {KeyEvent::Up, key, modifiers}; }
inline KeyEvent specialDown(int key) { return {KeyEvent::SpecialDown, key, 0}; }
inline KeyEvent specialUp(int key) { return {KeyEvent::SpecialUp, key, 0}; }
inline KeyEvent frame() { return {KeyEvent::Frame, 0, 0}; }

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
        }
    }
}

}  // namespace shelltest

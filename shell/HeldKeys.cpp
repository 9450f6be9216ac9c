#include "shell/HeldKeys.h"

#include <GL/freeglut.h>

#include <cstddef>

namespace {

// Keys whose own code is a control code (Tab, Backspace, Enter, Esc,
// Delete) are named past the characters, so none shares a name with the
// letter whose Ctrl form has the same code.
constexpr int kOwnCode = 256;

// The names of the keys a character may have come from.
struct KeyNames {
    int names[6] = {};
    int count = 0;
    void add(int name) { names[count++] = name; }
    bool has(int name) const {
        for (int i = 0; i < count; ++i)
            if (names[i] == name) return true;
        return false;
    }
    bool meets(const KeyNames& other) const {
        for (int i = 0; i < count; ++i)
            if (other.has(names[i])) return true;
        return false;
    }
};

bool isControlCode(unsigned char c) { return c < 32 || c == 127; }

int lowerCase(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Printable, neither a letter nor space: its Shift form depends on the
// layout.
bool isSymbol(unsigned char c) { return c > ' ' && c < 127 && !isLetter(c); }

bool shifted(int modifiers) { return (modifiers & GLUT_ACTIVE_SHIFT) != 0; }

bool withCtrl(int modifiers) { return (modifiers & GLUT_ACTIVE_CTRL) != 0; }

// The keys that give this character with these modifiers, each named by
// the character it gives alone (a letter in lower case) or by its own
// code. With Ctrl the display turns '@' to '_' and '`' to '~' (letters
// included) into codes 0 to 31, space and '2' into 0, '3' to '7' into 27
// to 31, '/' into 31 and '8' into 127; keys with a code of their own keep
// it.
KeyNames keysGiving(unsigned char c, int modifiers) {
    KeyNames keys;
    if (!isControlCode(c)) {
        keys.add(lowerCase(c));
        return keys;
    }
    keys.add(kOwnCode + c);
    if (!withCtrl(modifiers)) return keys;
    if (c == 127) {
        keys.add('8');
    } else if (c == 0) {
        keys.add(' ');
        keys.add('2');
        keys.add('@');
        keys.add('`');
    } else if (c <= 26) {
        keys.add('a' + c - 1);
    } else {
        keys.add(c + 64);              // '[' '\' ']' '^' '_'
        keys.add('3' + (c - 27));      // '3' to '7'
        if (c < 31) keys.add(c + 96);  // '{' '|' '}' '~'
        if (c == 31) keys.add('/');
    }
    return keys;
}

// The number pad's keys as digits (Num Lock on) and as the toolkit's
// special keys (Num Lock off, or on with Shift): '0' Insert, '1' End, '2'
// down, '3' Page Down, '4' left, '5' the centre, '6' right, '7' Home, '8'
// up, '9' Page Up, '.' Delete.
constexpr struct {
    unsigned char digit;
    int special;
} kNumberPad[] = {{'0', GLUT_KEY_INSERT}, {'1', GLUT_KEY_END},   {'2', GLUT_KEY_DOWN},  {'3', GLUT_KEY_PAGE_DOWN},
                  {'4', GLUT_KEY_LEFT},   {'5', GLUT_KEY_BEGIN}, {'6', GLUT_KEY_RIGHT}, {'7', GLUT_KEY_HOME},
                  {'8', GLUT_KEY_UP},     {'9', GLUT_KEY_PAGE_UP}, {'.', GLUT_KEY_DELETE}};

// The other form of a number-pad key, or -1.
int padSpecialOf(unsigned char digit) {
    for (const auto& key : kNumberPad)
        if (key.digit == digit) return key.special;
    return -1;
}

int padDigitOf(int special) {
    for (const auto& key : kNumberPad)
        if (key.special == special) return key.digit;
    return -1;
}

}  // namespace

// The same character, and for a control code Ctrl alike (9 is Tab alone,
// Tab or Ctrl+I with Ctrl); the same special key.
bool HeldKeys::Held::sameForm(const Key& other, int otherModifiers) const {
    if (!(key == other)) return false;
    return key.special || !isControlCode(static_cast<unsigned char>(key.code)) ||
           withCtrl(modifiers) == withCtrl(otherModifiers);
}

void HeldKeys::press(unsigned char key, int modifiers) {
    // A second press in the same form (a repeat) is the same key.
    const Key pressed{false, key};
    if (find([&](const Held& held) { return held.sameForm(pressed, modifiers); }) < 0)
        held_.push_back({pressed, modifiers});
}

void HeldKeys::pressSpecial(int key) {
    const Key pressed{true, key};
    if (find([&](const Held& held) { return held.key == pressed; }) < 0) held_.push_back({pressed, 0});
}

std::optional<HeldKeys::Key> HeldKeys::release(unsigned char key, int modifiers) {
    // The form it was pressed in first, then any key that can give this
    // character, then the number pad's other form, then a symbol key
    // pressed in the other Shift state; the latest press first, as a key
    // tapped while others are held comes up before them.
    const Key released{false, key};
    int index = find([&](const Held& held) { return held.sameForm(released, modifiers); });
    if (index < 0) {
        const KeyNames names = keysGiving(key, modifiers);
        index = find([&](const Held& held) {
            return !held.key.special &&
                   keysGiving(static_cast<unsigned char>(held.key.code), held.modifiers).meets(names);
        });
    }
    if (index < 0) {
        const Key pad{true, padSpecialOf(key)};
        if (pad.code >= 0) index = find([&](const Held& held) { return held.key == pad; });
    }
    if (index < 0 && isSymbol(key)) {
        index = find([&](const Held& held) {
            return !held.key.special && isSymbol(static_cast<unsigned char>(held.key.code)) &&
                   shifted(held.modifiers) != shifted(modifiers);
        });
    }
    return take(index);
}

std::optional<HeldKeys::Key> HeldKeys::releaseSpecial(int key) {
    const Key released{true, key};
    int index = find([&](const Held& held) { return held.key == released; });
    const Key pad{false, padDigitOf(key)};
    if (index < 0 && pad.code >= 0) index = find([&](const Held& held) { return held.key == pad; });
    return take(index);
}

bool HeldKeys::holdsTab() const {
    const Key tab{false, '\t'};
    return find([&](const Held& held) { return held.sameForm(tab, 0); }) >= 0;
}

template <class Test>
int HeldKeys::find(Test test) const {
    for (size_t i = held_.size(); i-- > 0;)
        if (test(held_[i])) return static_cast<int>(i);
    return -1;
}

std::optional<HeldKeys::Key> HeldKeys::take(int index) {
    if (index < 0) return std::nullopt;
    const Key pressed = held_[static_cast<size_t>(index)].key;
    held_.erase(held_.begin() + index);
    return pressed;
}

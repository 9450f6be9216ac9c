#include "shell/DisplayKeyboard.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

// The special key the toolkit makes of a symbol that gives no character,
// or -1 (it hands nothing over for those).
int specialOf(KeySym symbol) {
    switch (symbol) {
        case XK_F1: return GLUT_KEY_F1;
        case XK_F2: return GLUT_KEY_F2;
        case XK_F3: return GLUT_KEY_F3;
        case XK_F4: return GLUT_KEY_F4;
        case XK_F5: return GLUT_KEY_F5;
        case XK_F6: return GLUT_KEY_F6;
        case XK_F7: return GLUT_KEY_F7;
        case XK_F8: return GLUT_KEY_F8;
        case XK_F9: return GLUT_KEY_F9;
        case XK_F10: return GLUT_KEY_F10;
        case XK_F11: return GLUT_KEY_F11;
        case XK_F12: return GLUT_KEY_F12;
        case XK_Left: case XK_KP_Left: return GLUT_KEY_LEFT;
        case XK_Right: case XK_KP_Right: return GLUT_KEY_RIGHT;
        case XK_Up: case XK_KP_Up: return GLUT_KEY_UP;
        case XK_Down: case XK_KP_Down: return GLUT_KEY_DOWN;
        case XK_Prior: case XK_KP_Prior: return GLUT_KEY_PAGE_UP;
        case XK_Next: case XK_KP_Next: return GLUT_KEY_PAGE_DOWN;
        case XK_Home: case XK_KP_Home: return GLUT_KEY_HOME;
        case XK_End: case XK_KP_End: return GLUT_KEY_END;
        case XK_Insert: case XK_KP_Insert: return GLUT_KEY_INSERT;
        case XK_Num_Lock: return GLUT_KEY_NUM_LOCK;
        case XK_KP_Begin: return GLUT_KEY_BEGIN;
        case XK_KP_Delete: return GLUT_KEY_DELETE;
        case XK_Shift_L: return GLUT_KEY_SHIFT_L;
        case XK_Shift_R: return GLUT_KEY_SHIFT_R;
        case XK_Control_L: return GLUT_KEY_CTRL_L;
        case XK_Control_R: return GLUT_KEY_CTRL_R;
        case XK_Alt_L: return GLUT_KEY_ALT_L;
        case XK_Alt_R: return GLUT_KEY_ALT_R;
        case XK_Super_L: return GLUT_KEY_SUPER_L;
        case XK_Super_R: return GLUT_KEY_SUPER_R;
        default: return -1;
    }
}

// Whether the symbol gives the form with those modifiers (the character's
// first byte, as the toolkit hands it over).
bool gives(Display* display, KeySym symbol, unsigned int modifiers, const KeyForm& form) {
    char text[8];
    int extra = 0;
    KeySym translated = symbol;
    const int length = XkbTranslateKeySym(display, &translated, modifiers, text, sizeof text, &extra);
    if (length > 0) return !form.special && static_cast<unsigned char>(text[0]) == form.code;
    return form.special && specialOf(symbol) == form.code;
}

// With Ctrl held, the symbol with Ctrl applied or spent on its level.
bool givesEither(Display* display, KeySym symbol, bool ctrl, const KeyForm& form) {
    return gives(display, symbol, ctrl ? ControlMask : 0, form) || (ctrl && gives(display, symbol, 0, form));
}

// The symbol, or with Shift reported (Caps Lock may be on) its other case.
bool givesInEitherCase(Display* display, KeySym symbol, bool ctrl, bool shift, const KeyForm& form) {
    if (givesEither(display, symbol, ctrl, form)) return true;
    if (!shift) return false;
    KeySym lower = symbol;
    KeySym upper = symbol;
    XConvertCase(symbol, &lower, &upper);
    const KeySym other = symbol == lower ? upper : lower;
    return other != symbol && givesEither(display, other, ctrl, form);
}

// Groups a key can have, and levels looked at in each.
constexpr int kGroups = 4;
constexpr int kLevels = 8;

}  // namespace

Keyboard::Keys DisplayKeyboard::keysGiving(const KeyForm& form, int modifiers) {
    Keys keys;
    Display* display = glXGetCurrentDisplay();
    if (!display) return keys;
    const bool ctrl = (modifiers & GLUT_ACTIVE_CTRL) != 0;
    // The toolkit reports Caps Lock as Shift.
    const bool shift = (modifiers & GLUT_ACTIVE_SHIFT) != 0;
    int first = 0;
    int last = 0;
    XDisplayKeycodes(display, &first, &last);
    for (int code = first; code <= last && code < static_cast<int>(keys.size()); ++code) {
        for (int group = 0; group < kGroups && !keys[code]; ++group) {
            for (int level = 0; level < kLevels; ++level) {
                const KeySym symbol = XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), group, level);
                if (symbol == NoSymbol) continue;
                if (givesInEitherCase(display, symbol, ctrl, shift, form)) {
                    keys[code] = true;
                    break;
                }
            }
        }
    }
    return keys;
}

bool DisplayKeyboard::tellsKeysDown() { return glXGetCurrentDisplay() != nullptr; }

bool DisplayKeyboard::keysDown(Keys& down) {
    Display* display = glXGetCurrentDisplay();
    if (!display) return false;
    char map[32] = {};
    XQueryKeymap(display, map);
    down.reset();
    for (size_t code = 0; code < down.size(); ++code)
        down[code] = (static_cast<unsigned char>(map[code / 8]) >> (code % 8)) & 1u;
    return true;
}

bool DisplayKeyboard::repeatsArePresses() {
    Display* display = glXGetCurrentDisplay();
    return display && display == granted_;
}

void DisplayKeyboard::askForRepeatsAsPresses() {
    granted_ = nullptr;
    Display* display = glXGetCurrentDisplay();
    if (!display) return;
    Bool supported = False;
    if (XkbSetDetectableAutoRepeat(display, True, &supported) && supported) granted_ = display;
}

#include "shell/DisplayKeyboard.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
// For XESetWireToEvent; last, for its macros.
#include <X11/Xlibint.h>
#undef min
#undef max

#include <array>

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

// What the toolkit hands over for a key event: the first character the
// display's library makes of it, else its special key; false for neither
// (the toolkit drops it).
bool formOfEvent(XKeyEvent event, KeyForm& form) {
    char text[32];
    KeySym symbol = NoSymbol;
    const int length = XLookupString(&event, text, sizeof text, &symbol, nullptr);
    if (length > 0) {
        form = {false, static_cast<unsigned char>(text[0])};
        return true;
    }
    const int special = specialOf(symbol);
    if (special < 0) return false;
    form = {true, special};
    return true;
}

// The key events the toolkit's connection has read, oldest first. Xlib
// turns every event it reads from the display into its own form through a
// function it keeps per connection and event type, before the event joins
// the connection's queue; the trail takes that function's place for key
// presses and releases (and calls it), so it sees each key event with its
// key, in the order the display sent them, whenever the library reads
// them: no request of its own. The toolkit takes the events from the queue
// in that order and hands each key event of its window to the callbacks,
// or drops it (one that gives no character or special key, one of a window
// gone); so the event handed over is the oldest one kept that gives what
// is handed over, and those kept before it were dropped.
using Convert = Bool (*)(Display*, XEvent*, xEvent*);

struct KeyTrail {
    Display* display = nullptr;
    Convert convertPress = nullptr;
    Convert convertRelease = nullptr;
    // A ring of the events not yet handed over; the oldest go when it is
    // full (events the toolkit dropped long ago).
    static constexpr size_t kKept = 64;
    std::array<XKeyEvent, kKept> events{};
    size_t first = 0;
    size_t count = 0;

    void keep(const XKeyEvent& event) noexcept {
        if (count == kKept) {
            first = (first + 1) % kKept;
            --count;
        }
        events[(first + count) % kKept] = event;
        ++count;
    }
    bool takeOldest(XKeyEvent& event) noexcept {
        if (count == 0) return false;
        event = events[first];
        first = (first + 1) % kKept;
        --count;
        return true;
    }
};

KeyTrail& keyTrail() {
    static KeyTrail trail;
    return trail;
}

// Called by Xlib, inside its own C frames: nothing here throws.
Bool convertPress(Display* display, XEvent* event, xEvent* wire) noexcept {
    KeyTrail& trail = keyTrail();
    const Bool queued = trail.convertPress(display, event, wire);
    if (queued && display == trail.display) trail.keep(event->xkey);
    return queued;
}

Bool convertRelease(Display* display, XEvent* event, xEvent* wire) noexcept {
    KeyTrail& trail = keyTrail();
    const Bool queued = trail.convertRelease(display, event, wire);
    if (queued && display == trail.display) trail.keep(event->xkey);
    return queued;
}

// Keeps the key events of the connection from now on.
void followKeyEvents(Display* display) {
    KeyTrail& trail = keyTrail();
    if (trail.display == display) return;
    trail = KeyTrail();
    trail.display = display;
    trail.convertPress = XESetWireToEvent(display, KeyPress, convertPress);
    trail.convertRelease = XESetWireToEvent(display, KeyRelease, convertRelease);
}

// The key of the event of the window handed over now, in that form; -1 when
// none kept gives it.
int keyOfEventHandedOver(Display* display, Window window, const KeyForm& form, bool down) {
    KeyTrail& trail = keyTrail();
    if (display != trail.display) return -1;
    const int type = down ? KeyPress : KeyRelease;
    XKeyEvent event{};
    while (trail.takeOldest(event)) {
        KeyForm given{};
        if (event.type == type && event.window == window && formOfEvent(event, given) && given == form)
            return static_cast<int>(event.keycode);
    }
    return -1;
}

// The keys of the window whose next release kept is on its way to its
// callbacks, or follows a press of theirs that is. Every event kept that
// gives something is still to be handed over (each one handed over takes
// those before it); one that gives nothing may have been dropped already.
Keyboard::Keys releasesOnTheirWayTo(Display* display, Window window) {
    Keyboard::Keys keys;
    const KeyTrail& trail = keyTrail();
    if (display != trail.display) return keys;
    // The keys whose next release was seen, and those with a press before
    // it that the toolkit hands over.
    Keyboard::Keys seen;
    Keyboard::Keys pressed;
    for (size_t i = 0; i < trail.count; ++i) {
        const XKeyEvent& event = trail.events[(trail.first + i) % KeyTrail::kKept];
        const size_t code = event.keycode;
        if (event.window != window || code >= keys.size() || seen[code]) continue;
        KeyForm form{};
        const bool handedOver = formOfEvent(event, form);
        if (event.type == KeyPress) {
            pressed[code] = pressed[code] || handedOver;
        } else {
            seen.set(code);
            keys[code] = handedOver || pressed[code];
        }
    }
    return keys;
}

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

int DisplayKeyboard::keyOfEvent(const KeyForm& form, bool down) {
    Display* display = glXGetCurrentDisplay();
    if (!display || display != granted_) return -1;
    // The toolkit makes the event's window current before its callback.
    return keyOfEventHandedOver(display, glXGetCurrentDrawable(), form, down);
}

Keyboard::Keys DisplayKeyboard::releasesOnTheirWay() {
    Display* display = glXGetCurrentDisplay();
    if (!display || display != granted_) return Keys();
    return releasesOnTheirWayTo(display, glXGetCurrentDrawable());
}

void DisplayKeyboard::askForRepeatsAsPresses() {
    granted_ = nullptr;
    Display* display = glXGetCurrentDisplay();
    if (!display) return;
    Bool supported = False;
    if (!XkbSetDetectableAutoRepeat(display, True, &supported) || !supported) return;
    granted_ = display;
    followKeyEvents(display);
}

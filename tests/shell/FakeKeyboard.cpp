/*
 * Simulates the test display's keyboard behind the Keyboard interface, with no display present. A
 * test calls press, release or repeat with a key name. The call goes through codeOf to a display
 * code, then send, where formOf combines state() with formUnder to decide what the toolkit would
 * hand over. Each resulting event is either queued in held_ or passed to deliver, which calls the
 * sink or the event dispatch functions. The shared state is down_ plus the latched lock flags.
 * Each key's down_ bit changes only after its own event is built, so the event carries the
 * modifiers from before that key moved.
 */
#include "tests/shell/FakeKeyboard.h"

#include <GL/freeglut.h>

#include <stdexcept>

#include "shell/EventDispatch.h"

namespace shelltest {

namespace {

// How a key chooses between its two symbols.
enum class Kind {
    // One symbol.
    Single,
    // The second with Shift.
    Shifted,
    // A letter: the second with Shift or Caps Lock, not both.
    Letter,
    // The number pad: the second (the digit) with Num Lock, unless Shift is
    // held.
    Pad,
    // These kinds have no second symbol. state() derives Shift, Ctrl and Alt from whichever keys
    // of these kinds are in down_, while the locks come from the latched flags.
    Shift,
    Ctrl,
    Alt,
    CapsLock,
    NumLock,
};

// One symbol as the toolkit hands it over: a character that Ctrl turns into
// a control code, a character of its own (Tab, Enter, Esc, Backspace,
// Delete, and the keypad's '/', whose key spends Ctrl on choosing a level),
// a special key, or nothing.
struct Symbol {
    // Decides how formUnder builds the form. None produces no event. Char goes through withCtrl
    // while Ctrl is held. Own keeps its code under Ctrl. Special sets the form's special flag.
    enum Type { None, Char, Own, Special } type;
    // Holds a character code for Char and Own, a GLUT_KEY_ constant for Special, and 0 for None.
    int code;
};

// Shorthands that keep each kKeys row on one line.
constexpr Symbol chr(int c) { return {Symbol::Char, c}; }
constexpr Symbol own(int c) { return {Symbol::Own, c}; }
constexpr Symbol spc(int c) { return {Symbol::Special, c}; }
constexpr Symbol none{Symbol::None, 0};

// One row of kKeys. The code is also the index into every Keys array, including down_.
struct Key {
    const char* name;
    int code;
    Kind kind;
    // The second symbol is used when the kind's rule in formUnder picks it. A none there means
    // that combination sends no event, as for Tab under Shift.
    Symbol first;
    Symbol second;
};

// Xvfb's "evdev" keys with the US layout ("pc105", "us").
const Key kKeys[] = {
    {"Escape", 9, Kind::Single, own(27), none},
    {"1", 10, Kind::Shifted, chr('1'), chr('!')},
    {"2", 11, Kind::Shifted, chr('2'), chr('@')},
    {"3", 12, Kind::Shifted, chr('3'), chr('#')},
    {"4", 13, Kind::Shifted, chr('4'), chr('$')},
    {"5", 14, Kind::Shifted, chr('5'), chr('%')},
    {"6", 15, Kind::Shifted, chr('6'), chr('^')},
    {"7", 16, Kind::Shifted, chr('7'), chr('&')},
    {"8", 17, Kind::Shifted, chr('8'), chr('*')},
    {"9", 18, Kind::Shifted, chr('9'), chr('(')},
    {"0", 19, Kind::Shifted, chr('0'), chr(')')},
    {"minus", 20, Kind::Shifted, chr('-'), chr('_')},
    {"equal", 21, Kind::Shifted, chr('='), chr('+')},
    {"BackSpace", 22, Kind::Single, own(8), none},
    // Shift+Tab is a symbol of its own, which the toolkit drops.
    {"Tab", 23, Kind::Shifted, own(9), none},
    {"q", 24, Kind::Letter, chr('q'), chr('Q')},
    {"w", 25, Kind::Letter, chr('w'), chr('W')},
    {"e", 26, Kind::Letter, chr('e'), chr('E')},
    {"r", 27, Kind::Letter, chr('r'), chr('R')},
    {"t", 28, Kind::Letter, chr('t'), chr('T')},
    {"y", 29, Kind::Letter, chr('y'), chr('Y')},
    {"u", 30, Kind::Letter, chr('u'), chr('U')},
    {"i", 31, Kind::Letter, chr('i'), chr('I')},
    {"o", 32, Kind::Letter, chr('o'), chr('O')},
    {"p", 33, Kind::Letter, chr('p'), chr('P')},
    {"bracketleft", 34, Kind::Shifted, chr('['), chr('{')},
    {"bracketright", 35, Kind::Shifted, chr(']'), chr('}')},
    {"Return", 36, Kind::Single, own(13), none},
    {"Control_L", 37, Kind::Ctrl, spc(GLUT_KEY_CTRL_L), none},
    {"a", 38, Kind::Letter, chr('a'), chr('A')},
    {"s", 39, Kind::Letter, chr('s'), chr('S')},
    {"d", 40, Kind::Letter, chr('d'), chr('D')},
    {"f", 41, Kind::Letter, chr('f'), chr('F')},
    {"g", 42, Kind::Letter, chr('g'), chr('G')},
    {"h", 43, Kind::Letter, chr('h'), chr('H')},
    {"j", 44, Kind::Letter, chr('j'), chr('J')},
    {"k", 45, Kind::Letter, chr('k'), chr('K')},
    {"l", 46, Kind::Letter, chr('l'), chr('L')},
    {"semicolon", 47, Kind::Shifted, chr(';'), chr(':')},
    {"apostrophe", 48, Kind::Shifted, chr('\''), chr('"')},
    {"grave", 49, Kind::Shifted, chr('`'), chr('~')},
    {"Shift_L", 50, Kind::Shift, spc(GLUT_KEY_SHIFT_L), none},
    {"backslash", 51, Kind::Shifted, chr('\\'), chr('|')},
    {"z", 52, Kind::Letter, chr('z'), chr('Z')},
    {"x", 53, Kind::Letter, chr('x'), chr('X')},
    {"c", 54, Kind::Letter, chr('c'), chr('C')},
    {"v", 55, Kind::Letter, chr('v'), chr('V')},
    {"b", 56, Kind::Letter, chr('b'), chr('B')},
    {"n", 57, Kind::Letter, chr('n'), chr('N')},
    {"m", 58, Kind::Letter, chr('m'), chr('M')},
    {"comma", 59, Kind::Shifted, chr(','), chr('<')},
    {"period", 60, Kind::Shifted, chr('.'), chr('>')},
    {"slash", 61, Kind::Shifted, chr('/'), chr('?')},
    {"Shift_R", 62, Kind::Shift, spc(GLUT_KEY_SHIFT_R), none},
    {"KP_Multiply", 63, Kind::Single, chr('*'), none},
    {"Alt_L", 64, Kind::Alt, spc(GLUT_KEY_ALT_L), none},
    {"space", 65, Kind::Single, chr(' '), none},
    {"Caps_Lock", 66, Kind::CapsLock, none, none},
    {"F1", 67, Kind::Single, spc(GLUT_KEY_F1), none},
    {"F2", 68, Kind::Single, spc(GLUT_KEY_F2), none},
    {"F3", 69, Kind::Single, spc(GLUT_KEY_F3), none},
    {"F4", 70, Kind::Single, spc(GLUT_KEY_F4), none},
    {"F5", 71, Kind::Single, spc(GLUT_KEY_F5), none},
    {"F6", 72, Kind::Single, spc(GLUT_KEY_F6), none},
    {"F7", 73, Kind::Single, spc(GLUT_KEY_F7), none},
    {"F8", 74, Kind::Single, spc(GLUT_KEY_F8), none},
    {"F9", 75, Kind::Single, spc(GLUT_KEY_F9), none},
    {"F10", 76, Kind::Single, spc(GLUT_KEY_F10), none},
    {"Num_Lock", 77, Kind::NumLock, spc(GLUT_KEY_NUM_LOCK), none},
    {"KP_7", 79, Kind::Pad, spc(GLUT_KEY_HOME), chr('7')},
    {"KP_8", 80, Kind::Pad, spc(GLUT_KEY_UP), chr('8')},
    {"KP_9", 81, Kind::Pad, spc(GLUT_KEY_PAGE_UP), chr('9')},
    {"KP_Subtract", 82, Kind::Single, chr('-'), none},
    {"KP_4", 83, Kind::Pad, spc(GLUT_KEY_LEFT), chr('4')},
    {"KP_5", 84, Kind::Pad, spc(GLUT_KEY_BEGIN), chr('5')},
    {"KP_6", 85, Kind::Pad, spc(GLUT_KEY_RIGHT), chr('6')},
    {"KP_Add", 86, Kind::Single, chr('+'), none},
    {"KP_1", 87, Kind::Pad, spc(GLUT_KEY_END), chr('1')},
    {"KP_2", 88, Kind::Pad, spc(GLUT_KEY_DOWN), chr('2')},
    {"KP_3", 89, Kind::Pad, spc(GLUT_KEY_PAGE_DOWN), chr('3')},
    {"KP_0", 90, Kind::Pad, spc(GLUT_KEY_INSERT), chr('0')},
    {"KP_Decimal", 91, Kind::Pad, spc(GLUT_KEY_DELETE), chr('.')},
    {"less", 94, Kind::Shifted, chr('<'), chr('>')},
    {"F11", 95, Kind::Single, spc(GLUT_KEY_F11), none},
    {"F12", 96, Kind::Single, spc(GLUT_KEY_F12), none},
    {"KP_Enter", 104, Kind::Single, own(13), none},
    {"Control_R", 105, Kind::Ctrl, spc(GLUT_KEY_CTRL_R), none},
    {"KP_Divide", 106, Kind::Single, own('/'), none},
    {"Alt_R", 108, Kind::Alt, spc(GLUT_KEY_ALT_R), none},
    {"Home", 110, Kind::Single, spc(GLUT_KEY_HOME), none},
    {"Up", 111, Kind::Single, spc(GLUT_KEY_UP), none},
    {"Prior", 112, Kind::Single, spc(GLUT_KEY_PAGE_UP), none},
    {"Left", 113, Kind::Single, spc(GLUT_KEY_LEFT), none},
    {"Right", 114, Kind::Single, spc(GLUT_KEY_RIGHT), none},
    {"End", 115, Kind::Single, spc(GLUT_KEY_END), none},
    {"Down", 116, Kind::Single, spc(GLUT_KEY_DOWN), none},
    {"Next", 117, Kind::Single, spc(GLUT_KEY_PAGE_DOWN), none},
    {"Insert", 118, Kind::Single, spc(GLUT_KEY_INSERT), none},
    {"Delete", 119, Kind::Single, own(127), none},
};

// Linear search over kKeys; gives null for any code the table skips.
const Key* keyOf(int code) {
    for (const Key& key : kKeys)
        if (key.code == code) return &key;
    return nullptr;
}

// X's control codes: '@' to '~' and space to 0-31, '2' to 0, '3'-'7' to
// 27-31, '8' to 127, '/' to 31.
int withCtrl(int c) {
    // For example, 'a' (97) & 0x1F gives 1, 'q' (113) gives 17, '@' gives 0, and space (32) also
    // gives 0.
    if ((c >= '@' && c < 127) || c == ' ') return c & 0x1F;
    if (c == '2') return 0;
    // '3' gives 27 and '7' gives 31.
    if (c >= '3' && c <= '7') return c - '3' + 27;
    if (c == '8') return 127;
    if (c == '/') return 31;
    // Every other character passes through unchanged under Ctrl, for example '1' or '9'.
    return c;
}

}  // namespace

int FakeKeyboard::codeOf(const std::string& name) {
    for (const Key& key : kKeys)
        if (name == key.name) return key.code;
    // An unknown name throws rather than silently pressing nothing.
    throw std::invalid_argument("no key " + name);
}

const char* FakeKeyboard::nameOf(int code) {
    const Key* key = keyOf(code);
    return key ? key->name : nullptr;
}

// Shift, Ctrl and Alt are each true when either side's key is down.
FakeKeyboard::State FakeKeyboard::state() const {
    State s{};
    for (const Key& key : kKeys) {
        if (!down_[static_cast<size_t>(key.code)]) continue;
        s.shift = s.shift || key.kind == Kind::Shift;
        s.ctrl = s.ctrl || key.kind == Kind::Ctrl;
        s.alt = s.alt || key.kind == Kind::Alt;
    }
    s.lock = capsLock_;
    s.numLock = numLock_;
    return s;
}

// Chooses the first or second symbol from the key's kind and the given state, then turns that
// symbol into a KeyForm. Example: KP_7 with Num Lock on and no Shift takes the second symbol '7',
// and with Ctrl also held it gives withCtrl('7') = 31.
bool FakeKeyboard::formUnder(int code, const State& s, KeyForm& form) const {
    const Key* key = keyOf(code);
    if (!key) return false;
    bool second = false;
    switch (key->kind) {
        case Kind::Shifted:
            second = s.shift;
            break;
        case Kind::Letter:
            // Shift and Caps Lock cancel each other: holding both gives the lower-case letter.
            second = s.shift != s.lock;
            break;
        case Kind::Pad:
            // Shift undoes Num Lock, so a keypad key pressed with Shift under Num Lock gives its
            // special key, such as GLUT_KEY_HOME for KP_7.
            second = s.numLock && !s.shift;
            break;
        default:
            break;
    }
    const Symbol symbol = second ? key->second : key->first;
    switch (symbol.type) {
        case Symbol::None:
            // Covers the Caps Lock key and Tab under Shift; send drops the event.
            return false;
        case Symbol::Char:
            // Only Char symbols are affected by Ctrl. Alt never changes the form; it shows up only
            // in the reported modifiers.
            form = {false, s.ctrl ? withCtrl(symbol.code) : symbol.code};
            return true;
        case Symbol::Own:
            form = {false, symbol.code};
            return true;
        case Symbol::Special:
            form = {true, symbol.code};
            return true;
    }
    // Reached only if type holds a value outside its four enumerators.
    return false;
}

// The toolkit reports Caps Lock as Shift, and this toolkit Num Lock as
// GLUT_ACTIVE_SUPER.
bool FakeKeyboard::formOf(int code, KeyForm& form, int& modifiers) const {
    const State s = state();
    // Example: with only Caps Lock locked, pressing q gives 'Q' and reports GLUT_ACTIVE_SHIFT,
    // even though no Shift key is down.
    modifiers = ((s.shift || s.lock) ? GLUT_ACTIVE_SHIFT : 0) | (s.ctrl ? GLUT_ACTIVE_CTRL : 0) |
                (s.alt ? GLUT_ACTIVE_ALT : 0) | (s.numLock ? GLUT_ACTIVE_SUPER : 0);
    return formUnder(code, s, form);
}

// Every key that gives the form under some Shift, Caps Lock and Num Lock,
// with Ctrl as reported.
Keyboard::Keys FakeKeyboard::keysGiving(const KeyForm& form, int modifiers) {
    // Tries all eight combinations of Shift (bit 0), Caps Lock (bit 1) and Num Lock (bit 4 of
    // bits, i.e. the value 4). Ctrl is fixed from the reported modifiers because it changes Char
    // codes, and Alt is left off because it never changes a form. Example: the form '7' without
    // Ctrl matches both the "7" key and KP_7 under Num Lock.
    Keys keys;
    const bool ctrl = (modifiers & GLUT_ACTIVE_CTRL) != 0;
    for (const Key& key : kKeys) {
        for (int bits = 0; bits < 8; ++bits) {
            const State s{(bits & 1) != 0, (bits & 2) != 0, ctrl, false, (bits & 4) != 0};
            KeyForm given{};
            if (formUnder(key.code, s, given) && given == form) keys[static_cast<size_t>(key.code)] = true;
        }
    }
    return keys;
}

bool FakeKeyboard::keysDown(Keys& down) {
    // Before the first press this answers false, and looks_ counts only the calls that did answer.
    if (!physical_) return false;
    ++looks_;
    down = down_;
    return true;
}

int FakeKeyboard::keyOfEvent(const KeyForm& form, bool down) {
    // Gives -1 unless repeats are presses and an event is being delivered right now with the same
    // direction and form. A handler can therefore only get an answer while deliver is running.
    if (!repeatsArePresses() || !sending_ || sending_->down != down || !(sending_->form == form)) return -1;
    return sending_->code;
}

// The event carries the modifiers as they were before the key's own change.
void FakeKeyboard::send(int code, bool down) {
    // The form and modifiers are taken before the caller updates down_. For example, Shift_L's own
    // press event does not report GLUT_ACTIVE_SHIFT.
    Event event{code, down, {}, 0};
    // A dropped event is neither held nor delivered, but press and release still update down_ and
    // the locks afterwards.
    if (focusAway_ || !formOf(code, event.form, event.modifiers)) return;
    // A held event keeps the form and modifiers from the moment its key moved, not from the moment
    // it is delivered.
    if (holding_) {
        held_.push_back(event);
        return;
    }
    deliver(event);
}

void FakeKeyboard::sendHeldEvents() {
    // Each event is removed before it is delivered, so releasesOnTheirWay called from a handler
    // lists only the events still to come. The copy keeps sending_ valid after the erase. Because
    // holding_ is cleared first, a key sent from inside a handler is delivered at once, ahead of
    // the remaining held events.
    holding_ = false;
    while (!held_.empty()) {
        const Event event = held_.front();
        held_.erase(held_.begin());
        deliver(event);
    }
}

Keyboard::Keys FakeKeyboard::releasesOnTheirWay() {
    Keys keys;
    // Empty unless repeats are presses. The held events are in display codes, which index keys.
    if (!repeatsArePresses()) return keys;
    for (const Event& event : held_)
        if (!event.down) keys[static_cast<size_t>(event.code)] = true;
    return keys;
}

void FakeKeyboard::deliver(const Event& event) {
    const KeyForm& form = event.form;
    const bool down = event.down;
    // sending_ points at the event only while its handler runs, which is the window in which
    // keyOfEvent can answer.
    sending_ = &event;
    // A sink takes precedence over the dispatch functions. Otherwise characters go to keyPressed
    // or keyReleased with the modifiers, and special keys go to onSpecial or onSpecialUp without
    // them.
    if (sink_) {
        sink_(form, down, event.modifiers);
    } else if (form.special) {
        if (down) {
            onSpecial(form.code, 0, 0);
        } else {
            onSpecialUp(form.code, 0, 0);
        }
    } else if (down) {
        keyPressed(static_cast<unsigned char>(form.code), event.modifiers, 0, 0);
    } else {
        keyReleased(static_cast<unsigned char>(form.code), event.modifiers, 0, 0);
    }
    sending_ = nullptr;
}

void FakeKeyboard::press(const std::string& name) {
    // Calling press switches the keyboard to telling keys down. Nothing shown ever switches it
    // back.
    physical_ = true;
    const int code = codeOf(name);
    // Pressing a key that is already down does nothing; repeat is the way to send presses for a
    // held key.
    if (down_[static_cast<size_t>(code)]) return;
    // Sent before down_ changes so that the event's modifiers leave out this key.
    send(code, true);
    down_[static_cast<size_t>(code)] = true;
    const Kind kind = keyOf(code)->kind;
    // Trace for Caps Lock: on the first press capsUnlockAtRelease_ is false and the lock turns on,
    // so the release keeps it on. On the second press capsUnlockAtRelease_ is true, so that
    // press's release turns it off. Because the lock is set after send, the first Num_Lock press
    // does not report GLUT_ACTIVE_SUPER.
    if (kind == Kind::CapsLock) {
        capsUnlockAtRelease_ = capsLock_;
        capsLock_ = true;
    } else if (kind == Kind::NumLock) {
        numUnlockAtRelease_ = numLock_;
        numLock_ = true;
    }
}

void FakeKeyboard::repeat(const std::string& name) {
    const int code = codeOf(name);
    // Sends nothing for a key that is up or while repeats are off. Otherwise the form comes from
    // the current state, so a letter held down and then repeated after Shift goes down arrives
    // upper case.
    if (down_[static_cast<size_t>(code)] && repeatsArePresses_) send(code, true);
}

void FakeKeyboard::release(const std::string& name) {
    const int code = codeOf(name);
    // Releasing a key that is already up does nothing.
    if (!down_[static_cast<size_t>(code)]) return;
    send(code, false);
    down_[static_cast<size_t>(code)] = false;
    const Kind kind = keyOf(code)->kind;
    // The lock clears only if the press being released found it already locked.
    if (kind == Kind::CapsLock && capsUnlockAtRelease_) capsLock_ = false;
    if (kind == Kind::NumLock && numUnlockAtRelease_) numLock_ = false;
}

}  // namespace shelltest

#pragma once

#include <bitset>

// A key as a screen receives it from the toolkit: a character, or a special
// key's code (GLUT_KEY_*).
struct KeyForm {
    bool special;
    // The character, or the special key's code.
    int code;
    bool operator==(const KeyForm& other) const { return special == other.special && code == other.code; }
};

// The keyboard behind the toolkit's key events, as the display knows it:
// its keys are named by the display's key codes (below 256). The toolkit
// hands over characters and special keys, and what a key gives depends on
// the modifier keys, the lock keys and the layout at that moment; the
// display itself knows which keys are down. The event dispatch ties each
// key it holds to the keys that can have given it, and asks here whether
// they are still down.
class Keyboard {
public:
    using Keys = std::bitset<256>;

    virtual ~Keyboard() = default;

    // The keys that can give this form with these modifier keys
    // (GLUT_ACTIVE_*) held, whatever the lock keys and the layout's group;
    // none when it cannot tell. Sends the display nothing.
    virtual Keys keysGiving(const KeyForm& form, int modifiers) = 0;
    // Whether keysDown can answer; sends the display nothing.
    virtual bool tellsKeysDown() = 0;
    // Whether the display sends a held key's repeats as presses alone, with
    // no release between them, and the key's one release when it comes up;
    // sends the display nothing.
    virtual bool repeatsArePresses() = 0;
    // The keys down at this moment, wherever the keyboard focus is: one
    // round trip to the display. False when it cannot tell.
    virtual bool keysDown(Keys& down) = 0;
    // The key (its code) that the key event the toolkit is handing over now
    // came from: its press (down) or its release, in that form. Only where
    // the display sends repeats as presses alone, so that the toolkit hands
    // over every event of its window as it came; -1 where it cannot tell.
    // Sends the display nothing.
    virtual int keyOfEvent(const KeyForm& form, bool down) = 0;
    // The keys whose release is on its way: the display has sent it to the
    // window (a look's round trip reads every event sent before its answer)
    // and the toolkit has not handed it over yet. A key's next release
    // counts where the toolkit will hand it over, or a press of the key
    // before it (it drops an event that gives neither a character nor a
    // special key, as Tab let go under Shift). Only where keyOfEvent tells
    // the keys; none elsewhere. Sends the display nothing.
    virtual Keys releasesOnTheirWay() = 0;
};

#pragma once

#include "shell/Keyboard.h"

// The keyboard of the display the game's window is on (the toolkit's own
// connection to it).
//
// keysGiving looks through the keyboard mapping the display's library keeps
// on this side (fetched once, and again by the library itself when the
// display announces a new mapping): a key can give a form when one of its
// symbols, in any group and at any level (Shift, the lock keys, the third
// level), gives it as the toolkit turns symbols into characters and special
// keys, with Ctrl applied or not (some keys spend Ctrl on choosing a level).
// That is more keys than the one that gave it, never fewer; the keys down
// tell the rest. No request goes to the display.
//
// keysDown asks the display once (XQueryKeymap). On the toolkit's own
// connection, every key event the display sent before its answer is queued
// by then, so a key found up has had its release sent (to this window or,
// with the focus elsewhere, to another), and one found down is down.
//
// Repeats: the display sends a held key's repeats as a release and a press
// at one moment, unless a connection asks for them as presses alone (Xkb's
// detectable auto-repeat, a setting of that connection only: other
// programs keep theirs). The window asks for it on the toolkit's
// connection as it opens; a display without the keyboard extension, or
// that refuses, keeps the pairs.
//
// keyOfEvent: where the display agreed, the connection's key events are
// kept with their keys as the display's library reads them, before the
// toolkit takes them from its queue (in order); the event handed over is
// the oldest kept that gives what is handed over. releasesOnTheirWay looks
// through the same events: a release kept is on its way. No request: after
// keysDown, every release the display sent before its answer is kept.
class DisplayKeyboard : public Keyboard {
public:
    Keys keysGiving(const KeyForm& form, int modifiers) override;
    bool tellsKeysDown() override;
    bool keysDown(Keys& down) override;
    bool repeatsArePresses() override;
    int keyOfEvent(const KeyForm& form, bool down) override;
    Keys releasesOnTheirWay() override;

    // Asks the display, on the connection of the current GL context, to
    // send repeats as presses alone: one round trip. Where it agrees, the
    // connection's key events are kept from then on.
    void askForRepeatsAsPresses();

private:
    // The connection on which the display agreed; null when it did not.
    void* granted_ = nullptr;
};

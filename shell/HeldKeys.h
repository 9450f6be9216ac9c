#pragma once

#include <optional>
#include <vector>

#include "shell/Keyboard.h"

// The keys held down, each remembered in the form its press arrived in (a
// character with the modifier keys of that moment, or a special key) and
// tied to the keys of the keyboard that can have given it.
//
// The toolkit hands over characters and special keys, not keys: the display
// makes of a key what the modifier keys, the lock keys and the layout make
// of it at that moment, at the press and again at the release ('q' pressed,
// then Shift, then 'q' let go comes up as 'Q'; with Ctrl as 17; Tab let go
// under Shift as a symbol the toolkit drops), and a release that goes to
// another window never comes. So a held key is not matched by its
// characters but by the keyboard's keys:
// - at its press, it is tied to every key that can give that form with
//   those modifiers (Keyboard::keysGiving);
// - at each frame while anything is held, the keyboard is asked once which
//   keys are down (Keyboard::keysDown): a held key keeps only its keys that
//   are down, the first time only those no older held key is tied to alone
//   (where another is left), and ends once none is.
// A release the toolkit hands over ends nothing by itself: it may be the
// release of another key that gives the same character, or of a key
// pressed while the window had no focus, and the display may have sent it
// before the last look, which then found that key up already. The frame
// after it decides, so a control stops within a frame of its key coming up
// and never while the key is down.
// With a display, a press in the form of a key held ends that key first,
// its release reaching the screen before the press: the held key came up
// unseen (a key tapped twice within one frame is two taps), or another key
// of its form went down. The new press is tied to every key the ended one
// may still be, so it ends only once all of them are up.
// Repeats: where the display sends a held key's repeats as presses alone
// (Keyboard::repeatsArePresses), a key down sends no press before its
// release. There the keyboard tells the key of each event handed over
// (Keyboard::keyOfEvent), and a press is a repeat, which reaches no screen,
// when its key went down with no release of that key since, nor a look
// that found it up; every other press is a key gone down, and reaches the
// screen as it comes, whatever else gives its form (a second key of a held
// key's character, a tap within a frame). A look that finds a key up while
// its release is still on its way (read from the display, not handed over
// yet: its last repeats may be before it) leaves it down for telling
// repeats until that release is handed over; a key found up with no
// release on its way (it came up with the focus elsewhere, or the toolkit
// dropped its release) is forgotten, so its next press is a press. The
// look still ends the held key. Where a press's key is not told,
// it is a repeat when a key held in its form has had no release since that
// can only be its own (one that may as well be of another key down leaves
// the look to tell), or when every key that can give it is surely down with
// no such release since (a repeat in the form other modifier keys give it
// now); one that may be either waits for the next look (isNewPress).
// Elsewhere the toolkit drops the display's repeats while their key is
// down; repeats it handles after the key came up arrive as a release and a
// press, which nothing handed over tells from a tap.
// A held key that ends reaches the screen as its press's form, unless
// another held key of the same form is still down (two keys giving one
// character, Ctrl+I beside Tab, with no display), or it was pressed for
// another screen.
//
// Where the keyboard cannot tell which keys are down (no display: tests
// that call the callbacks), or cannot name the keys of a press, the events
// alone count: a release ends the latest press it can have come from, and
// a press in the form of a key held (a repeat) is that key.
class HeldKeys {
public:
    using Key = KeyForm;

    // A press on its way to the screen.
    struct Press {
        Key form;
        // The keys it may be.
        Keyboard::Keys keys;
        // Known by its events alone (no display, or keys it cannot name).
        bool byEvents = false;
        // The key held in its form ended: the form in which its release
        // reaches the screen, before the press.
        std::optional<Key> released{};
        // Held back: a repeat of a key held, which reaches no screen, or a
        // press that may be one, which the next look decides (frame).
        bool heldBack = false;
    };
    // A press arrived in that form with those modifier keys (GLUT_ACTIVE_*):
    // with a display, the keys held in its form end.
    Press press(const Key& form, int modifiers, Keyboard& keyboard);
    // The press has reached a screen: the current one, or one it has left
    // already. It is held from now on.
    void hold(const Press& press, bool forScreen);
    // A release arrived in that form with those modifiers: the form to hand
    // to the screen now, if any (only for keys known by their events).
    std::optional<Key> release(const Key& form, int modifiers, Keyboard& keyboard);
    struct Frame {
        // The keys come up: the forms to hand to the screen, in the order of
        // their presses.
        std::vector<Key> released;
        // Presses held back that were keys going down, on their way to the
        // screen after the releases; each is held once it reached one.
        std::vector<Press> pressed;
    };
    // The start of a frame: while anything is held, or a press is held
    // back, the keyboard is asked once which keys are down.
    Frame frame(Keyboard& keyboard);
    // Every key held now was pressed for a screen that is no longer
    // current: its release goes nowhere.
    void leaveScreen();
    void clear();
    bool empty() const { return held_.empty(); }

private:
    struct Held {
        Key form;
        // The keys it may still be; none when the keyboard could not tell.
        Keyboard::Keys keys;
        bool forScreen;
        // Whether a look at the keyboard has narrowed its keys yet.
        bool placed = false;
        // A release that can only be of its key came since its press.
        bool mayBeUp = false;
        // The keys it is surely on: its only key, or those the last look
        // found down for it.
        Keyboard::Keys surelyDown;
    };
    // A press held back until the next look: it came from a key that went
    // down if one of its fresh keys is down then.
    struct Undecided {
        Key form;
        // The keys it may be that were not surely down at the press.
        Keyboard::Keys fresh;
    };
    bool matches(const Held& held, const Key& form, const Keyboard::Keys& keys) const;
    Press pressOfKey(const Key& form, size_t key, Keyboard& keyboard);
    bool isNewPress(const Press& press);
    void endHeldInItsForm(Press& press);
    void mayHaveComeUp(const Keyboard::Keys& keys);
    void forgetKeysUp(Keyboard::Keys up, Keyboard& keyboard);
    // Removes the held key: its form, when the screen is to receive it.
    std::optional<Key> end(size_t index);

    // In the order of their presses.
    std::vector<Held> held_;
    std::vector<Undecided> undecided_;
    // The keys down at the last look.
    Keyboard::Keys lastDown_;
    // The keys whose press was handed over by key (Keyboard::keyOfEvent)
    // with no release of that key since, nor a look that found it up with
    // no release of it on its way (Keyboard::releasesOnTheirWay).
    Keyboard::Keys down_;
    // Those of them a look found up with their release on its way.
    Keyboard::Keys comingUp_;
};

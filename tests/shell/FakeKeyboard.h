#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shell/Keyboard.h"

namespace shelltest {

// A keyboard for the event dispatch without a display: the US layout of the
// test display (Xvfb's "evdev" keys), and what the toolkit hands over for
// each key under the modifier and lock keys held, as it does on that display
// (tests/controls_x11 holds the two side by side).
//
// Until a test presses a key here, it answers as a keyboard that cannot
// tell which keys are down, so the dispatch works on the events the test
// sends alone. Once a key goes down here (press), it is the keyboard under
// the window: each key going down or up sends the window the event the
// toolkit would (none for Tab let go under Shift, none at all while the
// focus is elsewhere), and keysDown answers which keys are down.
class FakeKeyboard : public Keyboard {
public:
    // A key by its display name ("Tab", "q", "Shift_L", "KP_8", "Num_Lock",
    // "space", "grave"). Caps Lock and Num Lock lock on a press and unlock
    // on the release of their next press.
    void press(const std::string& name);
    void release(const std::string& name);
    // The display repeats a key held down. When it sends repeats as presses
    // alone (setRepeatsArePresses), the window gets a press in the form the
    // key gives now; otherwise it sends a release and a press, which the
    // toolkit drops while the key is down, and nothing arrives.
    void repeat(const std::string& name);
    // Whether the display sends a held key's repeats as presses alone, with
    // its one release when it comes up; off until a test turns it on.
    void setRepeatsArePresses(bool on) { repeatsArePresses_ = on; }
    // The keyboard focus goes to another window, or comes back: the keys
    // still go down and up, but their events do not reach this window.
    void setFocusAway(bool away) { focusAway_ = away; }
    // The events of the keys wait (the toolkit has not read them yet) while
    // the keys go down and up, and a frame's look sees the keys as they are;
    // or they arrive now, in order (those still to come are on their way
    // while each is handed over), and the next ones go at once again.
    void holdEvents() { holding_ = true; }
    void sendHeldEvents();

    // Where the events go instead of the event dispatch (null: there).
    using Sink = std::function<void(const KeyForm& form, bool down, int modifiers)>;
    void setSink(Sink sink) { sink_ = std::move(sink); }

    // The display's code of a key; the name of a code, or null for a key
    // this keyboard does not have.
    static int codeOf(const std::string& name);
    static const char* nameOf(int code);
    // What the toolkit hands over for the key with the keys now down and
    // locked: the form, and the modifiers it reports; false for nothing.
    bool formOf(int code, KeyForm& form, int& modifiers) const;

    Keys keysGiving(const KeyForm& form, int modifiers) override;
    bool tellsKeysDown() override { return physical_; }
    bool repeatsArePresses() override { return physical_ && repeatsArePresses_; }
    bool keysDown(Keys& down) override;
    // The key of the event this keyboard sends now, where it sends repeats
    // as presses alone (the display's keyboard tells it there only).
    int keyOfEvent(const KeyForm& form, bool down) override;
    // The releases among the events held back, not handed over yet (this
    // keyboard sends none the toolkit would drop), where it tells the keys
    // of events.
    Keys releasesOnTheirWay() override;
    // How often keysDown was asked while it could tell (the display's round
    // trips).
    int looks() const { return looks_; }

private:
    // The toolkit's modifiers for these keys held and locked.
    struct State {
        bool shift, lock, ctrl, alt, numLock;
    };
    State state() const;
    bool formUnder(int code, const State& state, KeyForm& form) const;
    void send(int code, bool down);

    Keys down_;
    bool capsLock_ = false;
    bool numLock_ = false;
    // A lock key's press that found it locked unlocks it at its release.
    bool capsUnlockAtRelease_ = false;
    bool numUnlockAtRelease_ = false;
    bool physical_ = false;
    bool focusAway_ = false;
    bool repeatsArePresses_ = false;
    int looks_ = 0;
    Sink sink_;
    bool holding_ = false;
    struct Event {
        int code;
        bool down;
        KeyForm form;
        int modifiers;
    };
    // The events held back, oldest first.
    std::vector<Event> held_;
    void deliver(const Event& event);
    // The event on its way to the window, while it is.
    const Event* sending_ = nullptr;
};

}  // namespace shelltest

#include "shell/HeldKeys.h"

HeldKeys::Press HeldKeys::press(const Key& form, int modifiers, Keyboard& keyboard) {
    const int key = keyboard.keyOfEvent(form, true);
    if (key >= 0) return pressOfKey(form, static_cast<size_t>(key), keyboard);
    Press press{form, keyboard.keysGiving(form, modifiers)};
    press.byEvents = !keyboard.tellsKeysDown() || press.keys.none();
    if (press.byEvents) return press;
    if (keyboard.repeatsArePresses() && !isNewPress(press)) {
        press.heldBack = true;
        return press;
    }
    endHeldInItsForm(press);
    return press;
}

// A press whose key is known: a repeat, which reaches no screen, when its
// key went down with no release since; else a key gone down, whatever
// else gives its form. A repeat of a key the look found up may have been
// the last one before its release: it is looked at again.
HeldKeys::Press HeldKeys::pressOfKey(const Key& form, size_t key, Keyboard& keyboard) {
    Press press{form, Keyboard::Keys().set(key)};
    if (down_[key]) {
        press.heldBack = true;
        if (comingUp_[key]) forgetKeysUp(Keyboard::Keys(), keyboard);
        return press;
    }
    down_.set(key);
    endHeldInItsForm(press);
    return press;
}

// The keys held in the press's form end: their release reaches the screen
// before the press (when they were pressed for it), which is tied to every
// key they may still be.
void HeldKeys::endHeldInItsForm(Press& press) {
    bool forScreen = false;
    for (size_t i = held_.size(); i-- > 0;) {
        const Held& held = held_[i];
        if (!(held.form == press.form)) continue;
        press.keys |= held.keys;
        forScreen = forScreen || held.forScreen;
        held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (forScreen) press.released = press.form;
}

// With repeats sent as presses, a key down sends no press before its
// release. A press is a repeat when a key held in its form has had no
// release since that can be its own (a second key of that form pressed
// beside it is as well held by that one, tied to both), or when every key
// that can give it is surely down with no release since: a repeat in the
// form that other modifier keys give its key now ('e' held as Ctrl goes
// down repeats as Ctrl+E). When some of its keys are surely down and others
// may have gone down now (space held as Ctrl goes down repeats as 0, which
// '2' gives with Ctrl too; a key held while the layout changes), the next
// look decides: it is a press if one of the others is down then.
bool HeldKeys::isNewPress(const Press& press) {
    for (Held& held : held_) {
        if (held.form == press.form && held.keys.any() && !held.mayBeUp) {
            held.keys |= press.keys;
            return false;
        }
    }
    Keyboard::Keys sure;
    for (const Held& held : held_)
        if (!held.mayBeUp) sure |= held.surelyDown;
    const Keyboard::Keys fresh = press.keys & ~sure;
    if (fresh.none()) return false;
    if ((press.keys & sure).none()) return true;
    for (Undecided& undecided : undecided_) {
        if (undecided.form == press.form) {
            undecided.fresh |= fresh;
            return false;
        }
    }
    undecided_.push_back({press.form, fresh});
    return false;
}

void HeldKeys::hold(const Press& press, bool forScreen) {
    if (press.heldBack) return;
    // Known by its events alone: a repeat is the key held.
    if (press.byEvents) {
        for (const Held& held : held_)
            if (held.forScreen == forScreen && matches(held, press.form, press.keys) && held.form == press.form) return;
    }
    // A press that only one key can give is surely that key.
    const Keyboard::Keys surelyDown = press.keys.count() == 1 ? press.keys : Keyboard::Keys();
    held_.push_back({press.form, press.keys, forScreen, false, false, surelyDown});
}

// Tied to a key that can give the release; a held key whose keys the
// keyboard could not tell, and a release it cannot place, by the form.
bool HeldKeys::matches(const Held& held, const Key& form, const Keyboard::Keys& keys) const {
    if (held.keys.none() || keys.none()) return held.form == form;
    return (held.keys & keys).any();
}

std::optional<HeldKeys::Key> HeldKeys::release(const Key& form, int modifiers, Keyboard& keyboard) {
    if (keyboard.tellsKeysDown()) {
        const int key = keyboard.keyOfEvent(form, false);
        Keyboard::Keys keys;
        if (key >= 0) {
            down_.reset(static_cast<size_t>(key));
            comingUp_.reset(static_cast<size_t>(key));
            keys.set(static_cast<size_t>(key));
        } else if (keyboard.repeatsArePresses()) {
            keys = keyboard.keysGiving(form, modifiers);
        }
        if (keyboard.repeatsArePresses()) mayHaveComeUp(keys);
        // Keys tied to keys of the keyboard come up at the look; only those
        // it could not name go by their events.
        for (size_t i = held_.size(); i-- > 0;)
            if (held_[i].keys.none() && held_[i].form == form) return end(i);
        return std::nullopt;
    }
    const Keyboard::Keys keys = keyboard.keysGiving(form, modifiers);
    for (size_t i = held_.size(); i-- > 0;)
        if (matches(held_[i], form, keys)) return end(i);
    return std::nullopt;
}

// A held key this release can only be of may be up now: its next press is
// a press again. Where the release can as well be of another key that may be
// down (another held key, one found down at the last look, or a second key
// tied to the same held one), it leaves the held keys as they are: their
// next press in their form is a repeat, and the next look ends whichever is
// up. One that no key gives may be of any of them.
void HeldKeys::mayHaveComeUp(const Keyboard::Keys& keys) {
    bool open = false;
    for (const Held& held : held_) open = open || (held.keys.any() && !held.mayBeUp);
    if (!open) return;
    for (Held& held : held_) {
        if (keys.none()) {
            held.mayBeUp = true;
            continue;
        }
        if ((held.keys & keys).none()) continue;
        // The keys down that are not surely this one: those the last look
        // found down, but the one key it was found on, and the other held
        // keys' keys.
        Keyboard::Keys others = lastDown_;
        if (held.placed && held.keys.count() == 1) others &= ~held.keys;
        for (const Held& other : held_)
            if (&other != &held) others |= other.keys;
        if ((keys & others).none()) held.mayBeUp = true;
    }
}

HeldKeys::Frame HeldKeys::frame(Keyboard& keyboard) {
    Frame result;
    bool tied = !undecided_.empty();
    for (const Held& held : held_) tied = tied || held.keys.any();
    if (!tied) {
        forgetKeysUp(Keyboard::Keys(), keyboard);
        return result;
    }
    std::vector<Undecided> undecided;
    undecided.swap(undecided_);
    Keyboard::Keys down;
    if (!keyboard.keysDown(down)) return result;
    lastDown_ = down;
    forgetKeysUp(down_ & ~down, keyboard);
    // The keys that older held keys are tied to alone.
    Keyboard::Keys taken;
    std::vector<bool> up(held_.size(), false);
    for (size_t i = 0; i < held_.size(); ++i) {
        Held& held = held_[i];
        if (held.keys.none()) continue;
        Keyboard::Keys now = held.keys & down;
        if (!held.placed) {
            const Keyboard::Keys free = now & ~taken;
            if (free.any()) now = free;
            held.placed = true;
        }
        held.keys = now;
        held.surelyDown = now;
        up[i] = now.none();
        if (now.count() == 1) taken |= now;
    }
    for (size_t i = held_.size(); i-- > 0;)
        if (up[i]) {
            // Ended from the latest down, so the forms come out in reverse.
            if (std::optional<Key> form = end(i)) result.released.insert(result.released.begin(), *form);
        }
    // A press held back is a key gone down when one of the keys it may be,
    // other than those surely held, is down: it is tied to those.
    for (const Undecided& maybe : undecided) {
        Press press{maybe.form, maybe.fresh & down};
        if (press.keys.none()) continue;
        endHeldInItsForm(press);
        result.pressed.push_back(press);
    }
    return result;
}

// The one place where a key whose press was handed over is forgotten
// without its release handed over. A key found up (up) has come up since
// its last press; while its release is on its way, its last repeats may
// come before it, so it counts as down until that release is handed over
// (release). A key kept so is looked at again each frame and after each of
// its repeats, and forgotten once nothing of it is on its way (a release
// the toolkit drops, with no press of the key before it, never comes).
void HeldKeys::forgetKeysUp(Keyboard::Keys up, Keyboard& keyboard) {
    up |= comingUp_;
    if (up.none()) return;
    const Keyboard::Keys onTheirWay = keyboard.releasesOnTheirWay();
    comingUp_ = up & onTheirWay;
    down_ &= ~up | onTheirWay;
}

std::optional<HeldKeys::Key> HeldKeys::end(size_t index) {
    const Held ended = held_[index];
    held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(index));
    if (!ended.forScreen) return std::nullopt;
    for (const Held& other : held_)
        if (other.forScreen && other.form == ended.form) return std::nullopt;
    return ended.form;
}

void HeldKeys::leaveScreen() {
    for (Held& held : held_) held.forScreen = false;
}

void HeldKeys::clear() {
    held_.clear();
    undecided_.clear();
    lastDown_.reset();
    down_.reset();
    comingUp_.reset();
}

#include "shell/HeldKeys.h"

HeldKeys::Press HeldKeys::press(const Key& form, int modifiers, Keyboard& keyboard) {
    Press press{form, keyboard.keysGiving(form, modifiers)};
    press.byEvents = !keyboard.tellsKeysDown() || press.keys.none();
    if (press.byEvents) return press;
    bool forScreen = false;
    for (size_t i = held_.size(); i-- > 0;) {
        const Held& held = held_[i];
        if (!(held.form == form)) continue;
        press.keys |= held.keys;
        forScreen = forScreen || held.forScreen;
        held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (forScreen) press.released = form;
    return press;
}

void HeldKeys::hold(const Press& press, bool forScreen) {
    // Known by its events alone: a repeat is the key held.
    if (press.byEvents) {
        for (const Held& held : held_)
            if (held.forScreen == forScreen && matches(held, press.form, press.keys) && held.form == press.form) return;
    }
    held_.push_back({press.form, press.keys, forScreen});
}

// Tied to a key that can give the release; a held key whose keys the
// keyboard could not tell, and a release it cannot place, by the form.
bool HeldKeys::matches(const Held& held, const Key& form, const Keyboard::Keys& keys) const {
    if (held.keys.none() || keys.none()) return held.form == form;
    return (held.keys & keys).any();
}

std::optional<HeldKeys::Key> HeldKeys::release(const Key& form, int modifiers, Keyboard& keyboard) {
    if (keyboard.tellsKeysDown()) {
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

std::vector<HeldKeys::Key> HeldKeys::frame(Keyboard& keyboard) {
    std::vector<Key> released;
    bool tied = false;
    for (const Held& held : held_) tied = tied || held.keys.any();
    if (!tied) return released;
    Keyboard::Keys down;
    if (!keyboard.keysDown(down)) return released;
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
        up[i] = now.none();
        if (now.count() == 1) taken |= now;
    }
    for (size_t i = held_.size(); i-- > 0;)
        if (up[i]) {
            // Ended from the latest down, so the forms come out in reverse.
            if (std::optional<Key> form = end(i)) released.insert(released.begin(), *form);
        }
    return released;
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

void HeldKeys::clear() { held_.clear(); }

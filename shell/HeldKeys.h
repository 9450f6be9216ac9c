#pragma once

#include <optional>
#include <vector>

// The keys held down on one screen, each remembered in the form its press
// arrived in: a character, or a special key's code.
//
// The toolkit hands over characters and special keys, not keys, and the
// display makes of a key what the modifier keys held at that moment make of
// it, at the press and again at the release: 'q' pressed, then Shift, then
// 'q' let go comes up as 'Q'; with Ctrl as 17; space let go with Ctrl down
// as 0. Ctrl turns a letter into its control code (Ctrl+I is 9), but Tab,
// Backspace, Enter and Esc keep their codes with or without Ctrl, so 9
// without Ctrl is Tab and never 'i'; 9 with Ctrl may be either, and the
// keys held tell which. A symbol key's character under Shift depends on the
// keyboard's layout ('1' and '!'), so a symbol let go in the other Shift
// state than its press is taken for a held symbol key pressed in that other
// state. With Num Lock on, Shift turns a key of the number pad from its
// digit into its arrow (a special key), so one pressed with Shift and let
// go after it comes up as its digit, and the other way round.
class HeldKeys {
public:
    // A key as the screen receives it.
    struct Key {
        bool special;
        // The character, or the special key's code.
        int code;
        bool operator==(const Key& other) const { return special == other.special && code == other.code; }
    };

    // A press arrived as that character with those modifier keys
    // (GLUT_ACTIVE_SHIFT, _CTRL, _ALT).
    void press(unsigned char key, int modifiers);
    void pressSpecial(int key);
    // A release arrived as that character with those modifiers, or as that
    // special key: the form the press of its key arrived in, and the key is
    // no longer held; none when no held key can be the one let go (its press
    // came before this screen did).
    std::optional<Key> release(unsigned char key, int modifiers);
    std::optional<Key> releaseSpecial(int key);
    void clear() { held_.clear(); }
    // Whether Tab is held in its own form (9 without Ctrl; with Ctrl it may
    // be Ctrl+I).
    bool holdsTab() const;

private:
    struct Held {
        Key key;
        int modifiers;
        bool sameForm(const Key& other, int otherModifiers) const;
    };
    // The latest held key that the test accepts, or -1.
    template <class Test>
    int find(Test test) const;
    std::optional<Key> take(int index);

    // In the order of their presses.
    std::vector<Held> held_;
};

// Every key of the display, pressed and let go through the display (XTest)
// under each hold of the modifier keys and the lock keys, against what the
// keyboards say of it: the display's keyboard names the key among those that
// can have given what the toolkit handed over, at the press and at the
// release; and the fake keyboard of the in-process tests hands over what the
// toolkit did, key for key. Keys go to the test window, so no other test
// may run meanwhile.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "shell/DisplayKeyboard.h"
#include "tests/shell/FakeKeyboard.h"

// X's headers last: their macros (None, True, Bool) would break the others.
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

struct Event {
    KeyForm form;
    bool down;
    int modifiers;
    bool operator==(const Event& o) const { return form == o.form && down == o.down && modifiers == o.modifiers; }
};

std::string describe(const std::vector<Event>& events) {
    std::ostringstream text;
    for (const Event& e : events)
        text << " " << (e.form.special ? "special" : "key") << (e.down ? "" : "Up") << " " << e.form.code << " mods "
             << e.modifiers;
    return text.str();
}

std::vector<Event>& delivered() {
    static std::vector<Event> events;
    return events;
}

void record(const KeyForm& form, bool down) { delivered().push_back({form, down, glutGetModifiers()}); }

// One hold of the modifier and lock keys, by their names; whether the fake
// keyboard has the keys to follow it.
struct Hold {
    const char* name;
    std::vector<const char*> held;
    std::vector<const char*> locked;
    bool fakeFollows;
};

class KeyboardThroughTheDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr);
        glutDisplayFunc([] {});
        glutKeyboardFunc([](unsigned char key, int, int) { record({false, key}, true); });
        glutKeyboardUpFunc([](unsigned char key, int, int) { record({false, key}, false); });
        glutSpecialFunc([](int key, int, int) { record({true, key}, true); });
        glutSpecialUpFunc([](int key, int, int) { record({true, key}, false); });
        glutIgnoreKeyRepeat(1);
        XSetInputFocus(display_, glXGetCurrentDrawable(), RevertToPointerRoot, CurrentTime);
        settle();
        fake_.setFocusAway(false);
        fake_.setSink([this](const KeyForm& form, bool down, int modifiers) {
            fakeEvents_.push_back({form, down, modifiers});
        });
    }
    void TearDown() override {
        XSetInputFocus(display_, PointerRoot, RevertToPointerRoot, CurrentTime);
        XCloseDisplay(display_);
    }

    // Until the toolkit has handed over every event the display sent.
    void settle() {
        XSync(display_, False);
        for (int i = 0; i < 3; ++i) {
            XSync(glXGetCurrentDisplay(), False);
            glutMainLoopEvent();
        }
    }

    // The key goes down or up at the display and, when it has it, on the
    // fake keyboard; what the toolkit hands over is held against the two
    // keyboards.
    void key(int code, bool down, bool fakeFollows, const std::string& hold) {
        delivered().clear();
        fakeEvents_.clear();
        XTestFakeKeyEvent(display_, static_cast<unsigned int>(code), down ? True : False, 0);
        settle();
        const char* name = shelltest::FakeKeyboard::nameOf(code);
        if (fakeFollows && name) {
            if (down) {
                fake_.press(name);
            } else {
                fake_.release(name);
            }
        }
        const char* symbol = XKeysymToString(XkbKeycodeToKeysym(display_, static_cast<KeyCode>(code), 0, 0));
        const std::string where = hold + ", key " + std::to_string(code) + " (" + (symbol ? symbol : "?") + ") " +
                                  (down ? "down" : "up") + ":";
        handedOver_ += static_cast<int>(delivered().size());
        for (const Event& e : delivered()) {
            if (!display_keys_.keysGiving(e.form, e.modifiers)[static_cast<size_t>(code)])
                misses_.push_back(where + describe({e}) + " not among the display keyboard's keys");
            if (fakeFollows && name && !fake_.keysGiving(e.form, e.modifiers)[static_cast<size_t>(code)])
                misses_.push_back(where + describe({e}) + " not among the fake keyboard's keys");
        }
        if (fakeFollows && name && fakeEvents_ != delivered())
            misses_.push_back(where + " the toolkit" + describe(delivered()) + ", the fake keyboard" +
                              describe(fakeEvents_));
    }
    void key(const char* name, bool down, bool fakeFollows, const std::string& hold) {
        key(XKeysymToKeycode(display_, XStringToKeysym(name)), down, fakeFollows, hold);
    }

    bool isModifier(int code) const {
        XModifierKeymap* map = XGetModifierMapping(display_);
        bool found = false;
        for (int i = 0; i < 8 * map->max_keypermod; ++i) found = found || map->modifiermap[i] == code;
        XFreeModifiermap(map);
        return found;
    }

    Display* display_ = nullptr;
    DisplayKeyboard display_keys_;
    shelltest::FakeKeyboard fake_;
    std::vector<Event> fakeEvents_;
    std::vector<std::string> misses_;
    int handedOver_ = 0;
};

TEST_F(KeyboardThroughTheDisplay, EveryKeyIsAmongTheKeysThatGiveWhatItGave) {
    const Hold holds[] = {
        {"nothing", {}, {}, true},
        {"Shift", {"Shift_L"}, {}, true},
        {"Ctrl", {"Control_L"}, {}, true},
        {"Ctrl+Shift", {"Control_L", "Shift_R"}, {}, true},
        {"Alt", {"Alt_L"}, {}, true},
        {"Num Lock", {}, {"Num_Lock"}, true},
        {"Num Lock+Shift", {"Shift_L"}, {"Num_Lock"}, true},
        {"Num Lock+Ctrl", {"Control_L"}, {"Num_Lock"}, true},
        {"Caps Lock", {}, {"Caps_Lock"}, true},
        {"Caps Lock+Shift", {"Shift_L"}, {"Caps_Lock"}, true},
        {"Caps Lock+Ctrl", {"Control_R"}, {"Caps_Lock"}, true},
        // The third level, which the fake keyboard does not have.
        {"Level 3", {"ISO_Level3_Shift"}, {}, false},
    };
    int first = 0;
    int last = 0;
    XDisplayKeycodes(display_, &first, &last);
    int keys = 0;
    for (const Hold& hold : holds) {
        for (const char* name : hold.locked) {
            key(name, true, hold.fakeFollows, hold.name);
            key(name, false, hold.fakeFollows, hold.name);
        }
        for (const char* name : hold.held) key(name, true, hold.fakeFollows, hold.name);
        for (int code = first; code <= last; ++code) {
            const KeySym symbol = XkbKeycodeToKeysym(display_, static_cast<KeyCode>(code), 0, 0);
            // Keys that change the hold are pressed as holds; the server's
            // own key is left alone.
            if (symbol == NoSymbol || symbol == XK_Terminate_Server || isModifier(code)) continue;
            key(code, true, hold.fakeFollows, hold.name);
            key(code, false, hold.fakeFollows, hold.name);
            ++keys;
        }
        for (const char* name : hold.held) key(name, false, hold.fakeFollows, hold.name);
        for (const char* name : hold.locked) {
            key(name, true, hold.fakeFollows, hold.name);
            key(name, false, hold.fakeFollows, hold.name);
        }
    }
    EXPECT_GT(keys, 12 * 80);
    // The hundred-odd keys with a character or a special key give it at
    // their press and at their release, under every hold.
    EXPECT_GT(handedOver_, 2 * 12 * 80);
    std::ostringstream report;
    for (size_t i = 0; i < misses_.size() && i < 30; ++i) report << misses_[i] << "\n";
    EXPECT_TRUE(misses_.empty()) << misses_.size() << " differences:\n" << report.str();
}

}  // namespace

// Keys let go in another form than they were pressed in, through the event
// dispatch into a mission in flight: each held control stops on its key's
// release, whatever modifier keys went down or up in between and whatever
// other keys were tapped meanwhile. The rows of keys (press, release) go
// through the fake keyboard, as the display and the toolkit hand them over:
// a control acts while its key is down and stops within a frame of its key
// coming up, wherever the focus went and whatever the lock keys did.
#include <GL/glew.h>
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/EventDispatch.h"
#include "shell/KeyCodes.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/shell/KeyEvents.h"
#include "tests/support/FakeClock.h"
#include "world/ship/Ship.h"

namespace {

using keycode::kTab;

constexpr int kShift = GLUT_ACTIVE_SHIFT;
constexpr int kCtrl = GLUT_ACTIVE_CTRL;

using shelltest::focusAway;
using shelltest::focusBack;
using shelltest::frame;
using shelltest::KeyEvent;
using shelltest::press;
using shelltest::release;
using shelltest::specialDown;
using shelltest::specialUp;
KeyEvent down(int key, int modifiers = 0) { return shelltest::keyDown(key, modifiers); }
KeyEvent up(int key, int modifiers = 0) { return shelltest::keyUp(key, modifiers); }

class ReleaseTest;

struct ReleaseCase {
    const char* name;
    // Whether the control acts now (it may fly a frame or two to see).
    bool (*acting)(ReleaseTest&);
    // The control is held after these...
    std::vector<KeyEvent> hold;
    // ...and let go after these.
    std::vector<KeyEvent> letGo;
    // Still held after these, sent between the two.
    std::vector<KeyEvent> meanwhile = {};
};

class ReleaseTest : public controlstest::ControlsTest {
public:
    void SetUp() override {
        ControlsTest::SetUp();
        clearPendingEventException();
    }
    void TearDown() override {
        clearPendingEventException();
        ControlsTest::TearDown();
    }

    bool afterburning() { return player()->isAfterburning(); }
    bool charging() { return player()->isCharging(); }
    void run(const ReleaseCase& row) {
        start();
        ASSERT_EQ(manager->getCurrentHandler(), &engine());
        shelltest::sendKeys(row.hold);
        EXPECT_TRUE(row.acting(*this)) << "held";
        shelltest::sendKeys(row.meanwhile);
        EXPECT_TRUE(row.acting(*this)) << "held still";
        shelltest::sendKeys(row.letGo);
        EXPECT_FALSE(row.acting(*this)) << "let go";
    }
    // The ship's turn rate about one axis after two frames from rest.
    float turn(float (Object3d::*rate)() const) {
        player()->stopRotation();
        frames(2);
        return (player()->*rate)();
    }
};

class Releases : public ReleaseTest, public ::testing::WithParamInterface<ReleaseCase> {};

bool afterburner(ReleaseTest& t) { return t.afterburning(); }
// The chargeable gun charges while space is held and fires when let go.
bool trigger(ReleaseTest& t) { return t.charging(); }
bool rollNegative(ReleaseTest& t) { return t.turn(&Object3d::getRoll) < 0.0f; }
bool rollPositive(ReleaseTest& t) { return t.turn(&Object3d::getRoll) > 0.0f; }
bool yawLeft(ReleaseTest& t) { return t.turn(&Object3d::getYaw) > 0.0f; }
bool pitchUp(ReleaseTest& t) { return t.turn(&Object3d::getPitch) > 0.0f; }

// Num Lock on or off: its key pressed and let go.
const std::vector<KeyEvent> kNumLock = {press("Num_Lock"), release("Num_Lock")};

std::vector<KeyEvent> operator+(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const ReleaseCase kCases[] = {
    // Tab never shares its key with 'i' (nor Backspace with 'h', Enter with
    // 'm': the dispatch's own test).
    {"TabHeldWhileITapped", afterburner, {down(kTab), down('i'), up('i')}, {up(kTab)}},
    {"TabHeldWhileShiftITapped", afterburner, {down(kTab), down('I', kShift), up('I', kShift)}, {up(kTab)}},
    {"TabHeldWhileShiftIComesUpAsI", afterburner, {down(kTab), down('I', kShift), up('i')}, {up(kTab)}},
    {"TabPressedWhileIHeld", afterburner, {down('i'), down(kTab)}, {up('i'), up(kTab)}},
    {"TabLetGoWithCtrlDown", afterburner, {down(kTab)}, {up(kTab, kCtrl)}},
    // Ctrl+I is Tab to the mission screen; let go after Ctrl it comes up as 'i'.
    {"CtrlIComesUpAsI", afterburner, {down(9, kCtrl)}, {up('i')}},
    // Letters let go with Shift or Ctrl down, or after them.
    {"QLetGoAsShiftQ", rollNegative, {down('q')}, {up('Q', kShift)}},
    {"QLetGoAsCtrlQ", rollNegative, {down('q')}, {up(17, kCtrl)}},
    {"WLetGoAsShiftW", rollPositive, {down('w')}, {up('W', kShift)}},
    {"WLetGoAsCtrlW", rollPositive, {down('w')}, {up(23, kCtrl)}},
    {"SpaceLetGoAsCtrlSpace", trigger, {down(' ')}, {up(0, kCtrl)}},
    // Arrows keep their codes under Shift and Ctrl. With Num Lock on,
    // Shift makes the number pad's digits arrows: pressed with Shift and let
    // go after it, the key comes up as its digit.
    {"ArrowHeldWhileShiftAndCtrlLettersTapped", yawLeft,
     {specialDown(GLUT_KEY_LEFT), down('Q', kShift), up(17, kCtrl)}, {specialUp(GLUT_KEY_LEFT)}},
    {"PadLeftComesUpAsFour", yawLeft, {specialDown(GLUT_KEY_LEFT)}, {up('4')}},
    {"PadUpComesUpAsEight", pitchUp, {specialDown(GLUT_KEY_UP)}, {up('8')}},
    {"PadPageUpComesUpAsNine", rollPositive, {specialDown(GLUT_KEY_PAGE_UP)}, {up('9')}},
    // The keys themselves. Ctrl, Tab, then Shift: Tab let go under Shift
    // is a symbol the toolkit drops.
    {"CtrlTabThenShift", afterburner, {press("Control_L"), press("Tab"), press("Shift_L"), frame()},
     {release("Tab"), release("Shift_L"), release("Control_L"), frame()}},
    // Tab, 'i', Ctrl, then Tab let go: 9 with Ctrl, as Ctrl+I gives.
    {"TabLetGoWithCtrlWhileIHeld", afterburner, {press("Tab"), press("i"), frame()},
     {press("Control_L"), release("Tab"), frame(), release("Control_L"), release("i")}},
    // Space let go with Ctrl (0) while '2' or '`' (0 with Ctrl too) is held.
    {"SpaceLetGoWithCtrlWhileTwoHeld", trigger, {press("space"), press("2"), frame()},
     {press("Control_L"), release("space"), frame(), release("Control_L"), release("2")}},
    {"SpaceLetGoWithCtrlWhileGraveHeld", trigger, {press("space"), press("grave"), frame()},
     {press("Control_L"), release("space"), frame(), release("Control_L"), release("grave")}},
    // With Num Lock on, Shift makes the pad's 8 and 7 Up and Home; let go
    // with Ctrl they come up as 127 and 31.
    {"PadEightLetGoWithCtrl", pitchUp, kNumLock + std::vector<KeyEvent>{press("Shift_L"), press("KP_8"), frame()},
     std::vector<KeyEvent>{release("Shift_L"), press("Control_L"), release("KP_8"), frame(), release("Control_L")} +
         kNumLock},
    {"PadSevenLetGoWithCtrl", rollNegative, kNumLock + std::vector<KeyEvent>{press("Shift_L"), press("KP_7"), frame()},
     std::vector<KeyEvent>{release("Shift_L"), press("Control_L"), release("KP_7"), frame(), release("Control_L")} +
         kNumLock},
    // The focus goes to another window while the key is held, and the key
    // comes up there.
    {"TabLetGoWithTheFocusElsewhere", afterburner, {press("Tab"), frame()},
     {focusAway(), release("Tab"), frame(), focusBack()}},
    {"QLetGoWithTheFocusElsewhere", rollNegative, {press("q"), frame()},
     {focusAway(), release("q"), frame(), focusBack()}},
    {"SpaceLetGoWithTheFocusElsewhere", trigger, {press("space"), frame()},
     {focusAway(), release("space"), frame(), focusBack()}},
    {"LeftLetGoWithTheFocusElsewhere", yawLeft, {press("Left"), frame()},
     {focusAway(), release("Left"), frame(), focusBack()}},
    // A held arrow keeps turning while Shift+4 ('$', the pad's 4 gives
    // Left) is tapped and let go after Shift; the same for Up with 8 and
    // Home with 7.
    {"LeftHeldWhileShiftFourTapped", yawLeft, {press("Left"), frame()}, {release("Left"), frame()},
     {press("Shift_L"), press("4"), release("Shift_L"), release("4"), frame()}},
    {"UpHeldWhileShiftEightTapped", pitchUp, {press("Up"), frame()}, {release("Up"), frame()},
     {press("Shift_L"), press("8"), release("Shift_L"), release("8"), frame()}},
    {"HomeHeldWhileShiftSevenTapped", rollNegative, {press("Home"), frame()}, {release("Home"), frame()},
     {press("Shift_L"), press("7"), release("Shift_L"), release("7"), frame()}},
    // Two keys giving one form: the control goes on until the last is up.
    {"TabHeldBesideCtrlI", afterburner, {press("Control_L"), press("i"), frame(), press("Tab"), frame()},
     {release("Tab"), frame(), release("Control_L")}, {release("i"), frame()}},
    // Ctrl+I held on after Ctrl, then Tab: the afterburner burns until
    // both are up.
    {"TabPressedWhileCtrlIHeld", afterburner,
     {press("Control_L"), press("i"), frame(), release("Control_L"), press("Tab"), frame()}, {release("i"), frame()},
     {release("Tab"), frame()}},
    {"LeftHeldBesideThePadsFour", yawLeft, {press("Left"), frame(), press("KP_4"), frame()},
     {release("KP_4"), frame()}, {release("Left"), frame()}},
    // A '4' pressed while the focus was elsewhere, let go here, is no
    // release of the pad's 4 (Left) held.
    {"PadLeftHeldWhileAStrayFourComesUp", yawLeft,
     {focusAway(), press("4"), focusBack(), press("KP_4"), frame()}, {release("KP_4"), frame()},
     {release("4"), frame()}},
    // The pad's 8 held while Num Lock goes on comes up as '8'; 'q' held
    // while Caps Lock goes on comes up as 'Q'.
    {"PadUpHeldWhileNumLockGoesOn", pitchUp, {press("KP_8"), frame()},
     std::vector<KeyEvent>{release("KP_8"), frame()} + kNumLock, kNumLock + std::vector<KeyEvent>{frame()}},
    {"QHeldWhileCapsLockGoesOn", rollNegative, {press("q"), frame()},
     {release("q"), frame(), press("Caps_Lock"), release("Caps_Lock")},
     {press("Caps_Lock"), release("Caps_Lock"), frame()}},
};

TEST_P(Releases, TheControlStopsOnItsKeysRelease) { run(GetParam()); }

// The same where the display sends repeats as presses alone (the game's
// display does), and the key of each event is known.
class ReleasesByKey : public Releases {};

TEST_P(ReleasesByKey, TheControlStopsOnItsKeysRelease) {
    window.keys.setRepeatsArePresses(true);
    run(GetParam());
}

// Space tapped twice within one frame is two charges: the first fires as
// the second press arrives, the second at the frame after. That frame is a
// slow one, longer than the gun's refire delay, so that both can fire.
TEST_F(ReleaseTest, SpaceTappedTwiceWithinAFrameFiresTwoCharges) {
    start();
    frames(1);
    const size_t before = shotsOf(player()).size();
    using shelltest::press;
    using shelltest::release;
    shelltest::sendKeys({press("space"), release("space"), press("space"), release("space")});
    EXPECT_EQ(shotsOf(player()).size(), before + 2) << "the first tap (two guns)";
    EXPECT_TRUE(charging()) << "the second tap";
    testsupport::fakeTime() += 300;
    shelltest::sendKeys({shelltest::frame()});
    EXPECT_EQ(shotsOf(player()).size(), before + 4) << "the second tap";
    EXPECT_FALSE(charging());
}

// 'e' held over the display's repeats (sent as presses alone, as the
// window asks) launches one decoy, in slow frames too; with Ctrl down
// meanwhile its repeats are Ctrl+E, which ejects nothing.
TEST_F(ReleaseTest, EHeldOverItsRepeatsLaunchesOneDecoy) {
    start();
    frames(1);
    shelltest::fakeKeyboard().setRepeatsArePresses(true);
    using shelltest::press;
    using shelltest::release;
    using shelltest::repeat;
    const shelltest::KeyEvent nextFrame = shelltest::frame();
    const int decoys = player()->getDecoys();
    shelltest::sendKeys({press("e"), repeat("e"), repeat("e"), nextFrame, repeat("e"), repeat("e"), nextFrame});
    EXPECT_EQ(player()->getDecoys(), decoys - 1) << "held";
    ship* held = player();
    shelltest::sendKeys({press("Control_L"), repeat("e"), repeat("e"), nextFrame, repeat("e"), release("e"), nextFrame,
                         release("Control_L"), nextFrame});
    ASSERT_NE(engine().getMission(), nullptr) << "ejected";
    ASSERT_EQ(player(), held) << "ejected";
    EXPECT_FALSE(held->isDead());
    EXPECT_EQ(player()->getDecoys(), decoys - 1) << "with Ctrl";
}

std::string caseName(const ::testing::TestParamInfo<ReleaseCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Keys, Releases, ::testing::ValuesIn(kCases), caseName);
INSTANTIATE_TEST_SUITE_P(Keys, ReleasesByKey, ::testing::ValuesIn(kCases), caseName);

}  // namespace

// Keys let go in another form than they were pressed in, through the event
// dispatch into a mission in flight: each held control stops on its key's
// release, whatever modifier keys went down or up in between and whatever
// other keys were tapped meanwhile.
#include <GL/glew.h>
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/EventDispatch.h"
#include "shell/KeyCodes.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/shell/KeyEvents.h"
#include "world/ship/Ship.h"

namespace {

using keycode::kTab;

constexpr int kShift = GLUT_ACTIVE_SHIFT;
constexpr int kCtrl = GLUT_ACTIVE_CTRL;

using shelltest::KeyEvent;
using shelltest::specialDown;
using shelltest::specialUp;
KeyEvent down(int key, int modifiers = 0) { return shelltest::keyDown(key, modifiers); }
KeyEvent up(int key, int modifiers = 0) { return shelltest::keyUp(key, modifiers); }

class Releases;

struct ReleaseCase {
    const char* name;
    // Whether the control acts now (it may fly a frame or two to see).
    bool (*acting)(Releases&);
    // The control is held after these...
    std::vector<KeyEvent> hold;
    // ...and let go after these.
    std::vector<KeyEvent> letGo;
};

class Releases : public controlstest::ControlsTest, public ::testing::WithParamInterface<ReleaseCase> {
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
    // The ship's turn rate about one axis after two frames from rest.
    float turn(float (Object3d::*rate)() const) {
        player()->stopRotation();
        frames(2);
        return (player()->*rate)();
    }
};

bool afterburner(Releases& t) { return t.afterburning(); }
// The chargeable gun charges while space is held and fires when let go.
bool trigger(Releases& t) { return t.charging(); }
bool rollNegative(Releases& t) { return t.turn(&Object3d::getRoll) < 0.0f; }
bool rollPositive(Releases& t) { return t.turn(&Object3d::getRoll) > 0.0f; }
bool yawLeft(Releases& t) { return t.turn(&Object3d::getYaw) > 0.0f; }
bool pitchUp(Releases& t) { return t.turn(&Object3d::getPitch) > 0.0f; }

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
};

TEST_P(Releases, TheControlStopsOnItsKeysRelease) {
    start();
    ASSERT_EQ(manager->getCurrentHandler(), &engine());
    shelltest::sendKeys(GetParam().hold);
    EXPECT_TRUE(GetParam().acting(*this)) << "held";
    shelltest::sendKeys(GetParam().letGo);
    EXPECT_FALSE(GetParam().acting(*this)) << "let go";
}

INSTANTIATE_TEST_SUITE_P(Keys, Releases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReleaseCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include "core/Exceptions.h"
#include "shell/EventDispatch.h"
#include "shell/GameEnd.h"
#include "shell/GameFlowManager.h"
#include "tests/shell/KeyEvents.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GlTest.h"

namespace {

using shelltest::Log;

// The events of the toolkit reach the screen that the manager has current.
class DispatchTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        clearPendingEventException();
    }
    void TearDown() override {
        clearPendingEventException();
        GlTest::TearDown();
    }

    Log log;
    shelltest::RecordingWindow window{log};
    shelltest::ScopedWindow installed{window};
    shelltest::FakeScreens screens{log};
    GameFlowManager manager{screens};
};

struct MouseCase {
    int button;
    int state;
    const char* expected;  // empty: nothing reaches the screen
};

class MouseDispatchTest : public DispatchTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(MouseDispatchTest, StateChoosesTheOperationAndOnlyButtonsZeroToTwoCount) {
    log.clear();
    onMouse(GetParam().button, GetParam().state, 10, 20);
    if (*GetParam().expected) {
        EXPECT_EQ(log, Log{GetParam().expected});
    } else {
        EXPECT_TRUE(log.empty()) << log.front();
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, MouseDispatchTest,
                         ::testing::Values(MouseCase{0, 0, "splash mouseDown 0 0 10 20"},
                                           MouseCase{0, 1, "splash mouseUp 0 1 10 20"},
                                           MouseCase{1, 0, "splash mouseDown 1 0 10 20"},
                                           MouseCase{2, 1, "splash mouseUp 2 1 10 20"},
                                           MouseCase{2, 2, ""}, MouseCase{0, -1, ""},
                                           // The wheel: no clicks.
                                           MouseCase{3, 0, ""}, MouseCase{4, 1, ""}, MouseCase{5, 0, ""},
                                           MouseCase{6, 1, ""}));

TEST_F(DispatchTest, EveryEventReachesItsOperation) {
    log.clear();
    onDisplay();
    onReshape(800, 600);
    onKeyboard('a', 1, 2);
    onKeyboardUp('a', 3, 4);
    onSpecial(GLUT_KEY_F1, 5, 6);
    onSpecialUp(GLUT_KEY_F1, 7, 8);
    onMotion(9, 10);
    EXPECT_EQ(log, (Log{"splash display", "splash reshape 800 600", "splash keyboard 97 1 2",
                        "splash keyboardUp 97 3 4", "splash special 1 5 6", "splash specialUp 1 7 8",
                        "splash motion 9 10"}));
}

TEST_F(DispatchTest, ASwitchDuringAnEventTakesEffectWithTheNext) {
    manager.advance();  // past the splash screen
    screens.menu->onKeyboard = [&] { manager.startMission("m.mission.xml", "none"); };
    log.clear();
    onKeyboard('x', 0, 0);
    onKeyboard('y', 0, 0);
    EXPECT_EQ(shelltest::entriesStartingWith(log, "menu keyboard"), Log{"menu keyboard 120"});
    EXPECT_EQ(shelltest::entriesStartingWith(log, "engine keyboard"), Log{"engine keyboard 121"});
}

// A key's release reaches only the screen that received its press: the key
// that leaves the menu for a movie, and a special key held from the menu,
// come up unseen in the movie room; keys pressed there come up there, in
// the form they were pressed in (a letter let go in the other case or after
// its control code's Ctrl); a release without a press goes nowhere.
TEST_F(DispatchTest, AReleaseReachesOnlyTheScreenThatReceivedThePress) {
    manager.advance();  // past the splash screen
    screens.menu->onKeyboard = [&] {
        manager.addMovie("a.avi", "a.wav");
        manager.advance();
    };
    log.clear();
    onSpecial(GLUT_KEY_UP, 0, 0);
    onKeyboard(' ', 0, 0);
    onKeyboardUp(' ', 0, 0);
    onSpecialUp(GLUT_KEY_UP, 0, 0);
    onKeyboard('X', 0, 0);
    onKeyboardUp('x', 0, 0);
    keyPressed(5, GLUT_ACTIVE_CTRL, 0, 0);  // Ctrl+E
    onKeyboardUp('e', 0, 0);
    onSpecial(GLUT_KEY_F1, 0, 0);
    onSpecialUp(GLUT_KEY_F1, 0, 0);
    onKeyboardUp('q', 0, 0);
    EXPECT_EQ(shelltest::entriesStartingWith(log, "movie a.avi "),
              (Log{"movie a.avi a.wav made", "movie a.avi keyboard 88 0 0", "movie a.avi keyboardUp 88 0 0",
                   "movie a.avi keyboard 5 0 0", "movie a.avi keyboardUp 5 0 0", "movie a.avi special 1 0 0",
                   "movie a.avi specialUp 1 0 0"}));
}

struct ReleaseFormCase {
    const char* name;
    std::vector<shelltest::KeyEvent> events;
    // The releases the screen receives, in order.
    Log released;
};

class ReleaseFormTest : public DispatchTest, public ::testing::WithParamInterface<ReleaseFormCase> {};

// The display gives a key let go the form the modifier keys held at that
// moment make of it; the screen receives it in the form its press came in.
// Tab, Backspace and Enter share no key with a letter, with or without
// other keys tapped or held meanwhile.
TEST_P(ReleaseFormTest, TheScreenReceivesTheFormOfThePress) {
    log.clear();
    shelltest::sendKeys(GetParam().events);
    Log released;
    for (const std::string& entry : log)
        if (entry.find("Up ") != std::string::npos) released.push_back(entry);
    EXPECT_EQ(released, GetParam().released);
}

using shelltest::focusAway;
using shelltest::focusBack;
using shelltest::frame;
using shelltest::keyDown;
using shelltest::keyUp;
using shelltest::press;
using shelltest::release;
constexpr int kShift = GLUT_ACTIVE_SHIFT;
constexpr int kCtrl = GLUT_ACTIVE_CTRL;

std::string up(int key) { return "splash keyboardUp " + std::to_string(key) + " 0 0"; }

INSTANTIATE_TEST_SUITE_P(
    Keys, ReleaseFormTest,
    ::testing::Values(
        ReleaseFormCase{"TabHeldWhileITapped", {keyDown(9), keyDown('i'), keyUp('i'), keyUp(9)}, {up('i'), up(9)}},
        ReleaseFormCase{"IHeldWhileTabTapped", {keyDown('I', kShift), keyDown(9), keyUp(9), keyUp('i')},
                        {up(9), up('I')}},
        ReleaseFormCase{"BackspaceHeldWhileHTapped", {keyDown(8), keyDown('h'), keyUp('h'), keyUp(8)},
                        {up('h'), up(8)}},
        ReleaseFormCase{"EnterLetGoBeforeM", {keyDown(13), keyDown('m'), keyUp(13), keyUp('m')}, {up(13), up('m')}},
        ReleaseFormCase{"LettersLetGoWithShiftOrCtrl",
                        {keyDown('q'), keyUp('Q', kShift), keyDown('q'), keyUp(17, kCtrl), keyDown('X', kShift),
                         keyUp('x'), keyDown(23, kCtrl), keyUp('W', kShift)},
                        {up('q'), up('q'), up('X'), up(23)}},
        // 9 with Ctrl is Ctrl+I or Tab: the keys held tell which.
        ReleaseFormCase{"CtrlIOrTab",
                        {keyDown(9, kCtrl), keyUp('i'), keyDown(9), keyUp(9, kCtrl), keyDown('i'), keyDown(9),
                         keyUp(9, kCtrl), keyUp(9, kCtrl)},
                        {up(9), up(9), up(9), up('i')}},
        ReleaseFormCase{"SpaceAndTwoLetGoAsCtrlZero",
                        {keyDown(' '), keyUp(0, kCtrl), keyDown('2'), keyUp(0, kCtrl)}, {up(' '), up('2')}},
        ReleaseFormCase{"SymbolsLetGoInTheOtherShiftState",
                        {keyDown('1'), keyUp('!', kShift), keyDown('+', kShift), keyUp('=')}, {up('1'), up('+')}},
        // With Num Lock on, Shift makes the number pad's digits arrows.
        ReleaseFormCase{"NumberPadTurnsWithShift",
                        {shelltest::specialDown(GLUT_KEY_LEFT), keyUp('4'), keyDown('8'),
                         shelltest::specialUp(GLUT_KEY_UP)},
                        {"splash specialUp 100 0 0", up('8')}},
        // With Shift down the display gives Tab a symbol the toolkit drops:
        // a Tab held from before Shift comes up at the next frame once the
        // display has it up; a Tab held alone stays held over frames (F1,
        // tapped while it is held, comes up first). The keys come up at the
        // frame after their release, in the order of their presses.
        ReleaseFormCase{"TabLostUnderShiftComesUpAtTheNextFrame",
                        {press("Tab"), press("Shift_L"), release("Tab"), frame(), release("Shift_L"), frame(),
                         press("Tab"), press("Shift_R"), frame(), release("Tab"), frame(), release("Shift_R"),
                         frame()},
                        {up(9), "splash specialUp 112 0 0", up(9), "splash specialUp 113 0 0"}},
        ReleaseFormCase{"TabHeldAloneStaysHeldOverFrames",
                        {press("Tab"), frame(), frame(), press("F1"), release("F1"), frame(), release("Tab"), frame(),
                         press("Tab"), press("Shift_L"), frame(), release("Shift_L"), frame(), release("Tab"),
                         frame(), press("Control_L"), press("Tab"), press("Shift_L"), frame(), frame(),
                         release("Shift_L"), frame(), press("F1"), release("F1"), frame(), release("Tab"), frame(),
                         release("Control_L"), frame()},
                        {"splash specialUp 1 0 0", up(9), "splash specialUp 112 0 0", up(9), "splash specialUp 112 0 0",
                         "splash specialUp 1 0 0", up(9), "splash specialUp 114 0 0"}},
        // Ctrl+Tab let go under Shift comes up at the next frame.
        ReleaseFormCase{"CtrlTabLostUnderShiftComesUpAtTheNextFrame",
                        {press("Control_L"), press("Tab"), press("Shift_L"), frame(), release("Tab"),
                         release("Shift_L"), release("Control_L"), frame()},
                        {"splash specialUp 114 0 0", up(9), "splash specialUp 112 0 0"}},
        // Tab let go with Ctrl down comes up as 9, as Ctrl+I would: it ends
        // Tab, not the 'i' held beside it; the same for space and '2',
        // which both give 0 with Ctrl.
        ReleaseFormCase{"TabLetGoWithCtrlWhileIHeld",
                        {press("Tab"), press("i"), press("Control_L"), release("Tab"), frame(), release("Control_L"),
                         release("i"), frame()},
                        {up(9), up('i'), "splash specialUp 114 0 0"}},
        ReleaseFormCase{"SpaceLetGoWithCtrlWhileTwoHeld",
                        {press("space"), press("2"), press("Control_L"), release("space"), frame(),
                         release("Control_L"), release("2"), frame()},
                        {up(' '), up('2'), "splash specialUp 114 0 0"}},
        // A key let go while the focus is on another window comes up at the
        // next frame.
        ReleaseFormCase{"TabLetGoWithTheFocusElsewhere",
                        {press("Tab"), frame(), focusAway(), release("Tab"), frame(), focusBack()},
                        {up(9)}},
        // Two keys that give one form: the second one's press comes after
        // a release, and it comes up once, when the last of them does (F1
        // tapped between shows when).
        ReleaseFormCase{"TabBesideCtrlI",
                        {press("Control_L"), press("i"), frame(), press("Tab"), frame(), release("i"), frame(),
                         press("F1"), release("F1"), frame(), release("Tab"), release("Control_L"), frame()},
                        {up(9), "splash specialUp 1 0 0", "splash specialUp 114 0 0", up(9)}},
        ReleaseFormCase{"LeftBesideThePadsFour",
                        {press("Left"), frame(), press("KP_4"), frame(), release("Left"), frame(), press("F1"),
                         release("F1"), frame(), release("KP_4"), frame()},
                        {"splash specialUp 100 0 0", "splash specialUp 1 0 0", "splash specialUp 100 0 0"}},
        ReleaseFormCase{"ReleasesWithoutAPressGoNowhere",
                        {keyDown('1'), keyUp('2'), keyUp('!'), keyUp(9), shelltest::specialUp(GLUT_KEY_UP),
                         keyUp('1'), keyDown('q'), keyUp('!', kShift), keyUp(9, kCtrl), keyUp(0, kCtrl), keyUp('q')},
                        {up('1'), up('q')}}),
    [](const ::testing::TestParamInfo<ReleaseFormCase>& info) { return std::string(info.param.name); });

// A Tab held from before Shift went down comes up only once the display
// has the key up: while the player holds it, it stays held.
TEST_F(DispatchTest, ATabLostUnderShiftComesUpOnlyOnceTheDisplayHasItUp) {
    log.clear();
    shelltest::sendKeys({press("Tab"), press("Shift_L"), frame(), frame()});
    EXPECT_TRUE(shelltest::entriesStartingWith(log, "splash keyboardUp").empty());
    shelltest::sendKeys({release("Tab"), frame(), frame()});
    EXPECT_EQ(shelltest::entriesStartingWith(log, "splash keyboardUp"), Log{up(9)});
}

// A key held from the screen before comes up unseen, and comes up for
// itself only: space held into the movie room and let go there with Ctrl
// down (0, as Ctrl+2 gives) leaves the '2' pressed there held.
TEST_F(DispatchTest, AKeyHeldFromTheScreenBeforeEndsNoKeyOfThisOne) {
    manager.advance();  // past the splash screen
    screens.menu->onKeyboard = [&] {
        manager.addMovie("a.avi", "a.wav");
        manager.advance();
    };
    log.clear();
    shelltest::sendKeys({press("space"), press("2"), press("Control_L"), release("space"), frame()});
    EXPECT_TRUE(shelltest::entriesStartingWith(log, "movie a.avi keyboardUp").empty());
    shelltest::sendKeys({release("Control_L"), release("2"), frame()});
    EXPECT_EQ(shelltest::entriesStartingWith(log, "movie a.avi keyboardUp"), Log{"movie a.avi keyboardUp 50 0 0"});
}

// A key tapped twice within one frame reaches the screen as two taps: the
// second press ends the first (whose release the display has not shown
// yet) before it arrives, and the frame after brings the last release.
// Two keys of one form held together give a release and a press back to
// back, and come up once, when the last of them does.
TEST_F(DispatchTest, ATapRepeatedWithinAFrameReachesTheScreenAsTwoTaps) {
    log.clear();
    shelltest::sendKeys({press("space"), release("space"), press("space"), release("space"), frame(), frame()});
    EXPECT_EQ(shelltest::entriesStartingWith(log, "splash keyboard"),
              (Log{"splash keyboard 32 0 0", "splash keyboardUp 32 0 0", "splash keyboard 32 0 0",
                   "splash keyboardUp 32 0 0"}));
    log.clear();
    shelltest::sendKeys({press("Left"), frame(), press("KP_4"), frame(), release("Left"), frame()});
    EXPECT_EQ(shelltest::entriesStartingWith(log, "splash special"),
              (Log{"splash special 100 0 0", "splash specialUp 100 0 0", "splash special 100 0 0"}));
    log.clear();
    shelltest::sendKeys({release("KP_4"), frame()});
    EXPECT_EQ(shelltest::entriesStartingWith(log, "splash special"), (Log{"splash specialUp 100 0 0"}));
}

// A display that sends a held key's repeats as presses alone (as the
// window asks it to): the screen receives one press and one release for a
// key held over its repeats, in slow frames or fast, whatever modifier
// keys go down meanwhile; and every press a key makes: a tap before the
// hold, a second key of the held one's form pressed beside it, a tap
// within a frame whatever else is held.
struct RepeatCase {
    const char* name;
    std::vector<shelltest::KeyEvent> events;
    // The key events the screen receives, in order.
    Log received;
};

class RepeatTest : public DispatchTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatTest, AKeyHeldOverItsRepeatsIsOnePress) {
    window.keys.setRepeatsArePresses(true);
    log.clear();
    shelltest::sendKeys(GetParam().events);
    Log received;
    for (const std::string& entry : log)
        if (entry.rfind("splash keyboard", 0) == 0 || entry.rfind("splash special", 0) == 0) received.push_back(entry);
    EXPECT_EQ(received, GetParam().received);
}

using shelltest::eventsArrive;
using shelltest::eventsWait;
using shelltest::repeat;

INSTANTIATE_TEST_SUITE_P(
    Keys, RepeatTest,
    ::testing::Values(
        RepeatCase{"ACharacter",
                   {press("e"), repeat("e"), repeat("e"), frame(), repeat("e"), frame(), repeat("e"), release("e"),
                    frame()},
                   {"splash keyboard 101 0 0", up('e')}},
        RepeatCase{"ASpecialKey",
                   {press("Left"), repeat("Left"), repeat("Left"), frame(), repeat("Left"), release("Left"), frame()},
                   {"splash special 100 0 0", "splash specialUp 100 0 0"}},
        // Ctrl down while 'e' is held: its repeats come as Ctrl+E (5).
        RepeatCase{"UnderCtrl",
                   {press("e"), frame(), press("Control_L"), repeat("e"), repeat("e"), frame(), repeat("e"),
                    release("e"), frame(), release("Control_L"), frame()},
                   {"splash keyboard 101 0 0", "splash special 114 0 0", up('e'), "splash specialUp 114 0 0"}},
        // Shift down before any frame has looked at the keyboard: 'E'.
        RepeatCase{"UnderShiftWithinTheFirstFrame",
                   {press("e"), press("Shift_L"), repeat("e"), repeat("e"), release("Shift_L"), repeat("e"),
                    release("e"), frame()},
                   {"splash keyboard 101 0 0", "splash special 112 0 0", up('e'), "splash specialUp 112 0 0"}},
        // Space held as Ctrl goes down repeats as 0, which '2' and '`'
        // give with Ctrl too: the next frame finds neither down.
        RepeatCase{"UnderCtrlAsAnotherKeysCode",
                   {press("space"), frame(), press("Control_L"), repeat("space"), frame(), repeat("space"),
                    release("space"), frame(), release("Control_L"), frame()},
                   {"splash keyboard 32 0 0", "splash special 114 0 0", up(' '), "splash specialUp 114 0 0"}},
        // The pad's 4 held (Left) as Num Lock goes on repeats as '4'.
        RepeatCase{"AsNumLockGoesOn",
                   {press("KP_4"), frame(), press("Num_Lock"), release("Num_Lock"), repeat("KP_4"), frame(),
                    repeat("KP_4"), frame(), release("KP_4"), frame()},
                   {"splash special 100 0 0", "splash special 109 0 0", "splash specialUp 109 0 0",
                    "splash specialUp 100 0 0"}},
        // But '4' pressed while the pad's 4 is held as Left is a press,
        // which reaches the screen as it comes, before F1 pressed after it.
        RepeatCase{"AnotherKeyOfARepeatsForm",
                   {press("KP_4"), frame(), press("4"), press("F1"), frame(), release("4"), release("F1"), frame(),
                    release("KP_4"), frame()},
                   {"splash special 100 0 0", "splash keyboard 52 0 0", "splash special 1 0 0", up('4'),
                    "splash specialUp 1 0 0", "splash specialUp 100 0 0"}},
        // Tapped, then pressed again and held, within one frame: two
        // presses.
        RepeatCase{"AfterATapWithinAFrame",
                   {press("space"), release("space"), press("space"), repeat("space"), repeat("space"), frame(),
                    repeat("space"), release("space"), frame()},
                   {"splash keyboard 32 0 0", up(' '), "splash keyboard 32 0 0", up(' ')}},
        // The pad's 4 (Left, Num Lock off) pressed beside Left: one press,
        // and its release once both are up.
        // A release that may be of another key down leaves the held key
        // be: its next repeat is no press. (The display repeats the key
        // pressed last, so the other one went down first.) '2' let go
        // under Ctrl gives 0, as space does; 'i' let go under Ctrl gives 9,
        // as Tab does (its repeat in the same frame); '2' pressed while the
        // focus was elsewhere is no held key, but the look found it down.
        RepeatCase{"AfterAnotherKeyOfItsCodeWithCtrlComesUp",
                   {press("2"), frame(), press("space"), frame(), press("Control_L"), release("2"), frame(),
                    release("Control_L"), frame(), repeat("space"), frame(), release("space"), frame()},
                   {"splash keyboard 50 0 0", "splash keyboard 32 0 0", "splash special 114 0 0", up('2'),
                    "splash specialUp 114 0 0", up(' ')}},
        RepeatCase{"TabAsCtrlIComesUpWithinAFrame",
                   {press("i"), frame(), press("Tab"), frame(), press("Control_L"), release("i"), repeat("Tab"),
                    frame(), release("Control_L"), release("Tab"), frame()},
                   {"splash keyboard 105 0 0", "splash keyboard 9 0 0", "splash special 114 0 0", up('i'), up(9),
                    "splash specialUp 114 0 0"}},
        RepeatCase{"AfterAStrayKeyOfItsCodeWithCtrlComesUp",
                   {focusAway(), press("2"), focusBack(), press("space"), frame(), press("Control_L"), release("2"),
                    frame(), release("Control_L"), frame(), repeat("space"), frame(), release("space"), frame()},
                   {"splash keyboard 32 0 0", "splash special 114 0 0", "splash specialUp 114 0 0", up(' ')}},
        // A second key of its form pressed beside it is a press of its own
        // (the first one's release comes just before it), and its repeats
        // are none, also once the first is up: Return pressed beside the
        // pad's Enter, which comes up; the pad's 4 beside Left.
        RepeatCase{"AsASecondKeyOfItsFormComesUp",
                   {press("KP_Enter"), frame(), press("Return"), frame(), release("KP_Enter"), repeat("Return"),
                    frame(), repeat("Return"), frame(), release("Return"), frame()},
                   {"splash keyboard 13 0 0", up(13), "splash keyboard 13 0 0", up(13)}},
        RepeatCase{"BesideASecondKeyOfItsForm",
                   {press("Left"), frame(), press("KP_4"), repeat("KP_4"), frame(), release("Left"), frame(),
                    release("KP_4"), frame()},
                   {"splash special 100 0 0", "splash specialUp 100 0 0", "splash special 100 0 0",
                    "splash specialUp 100 0 0"}},
        // '-' held, the pad's '-' pressed a frame later or within the same
        // one: two presses.
        RepeatCase{"ASecondKeyOfItsCharacterAFrameLater",
                   {press("minus"), frame(), press("KP_Subtract"), frame(), release("minus"), release("KP_Subtract"),
                    frame()},
                   {"splash keyboard 45 0 0", up('-'), "splash keyboard 45 0 0", up('-')}},
        RepeatCase{"ASecondKeyOfItsCharacterWithinAFrame",
                   {press("minus"), repeat("minus"), press("KP_Subtract"), repeat("KP_Subtract"), frame(),
                    release("KP_Subtract"), release("minus"), frame()},
                   {"splash keyboard 45 0 0", up('-'), "splash keyboard 45 0 0", up('-')}},
        // Up held; 'd' goes down after the toolkit read its events and
        // before the frame's look (which finds it down, its press still on
        // its way), then comes up, down and up within that frame: two taps.
        RepeatCase{"ADoubleTapWhoseFirstPressTheLookFoundOnItsWay",
                   {press("Up"), frame(), eventsWait(), press("d"), frame(), release("d"), press("d"), release("d"),
                    eventsArrive(), frame(), release("Up"), frame()},
                   {"splash special 101 0 0", "splash keyboard 100 0 0", up('d'), "splash keyboard 100 0 0", up('d'),
                    "splash specialUp 101 0 0"}},
        // 'd' held; its last repeat and its release are on their way (the
        // toolkit has not handed them over) as the frame's look finds it
        // up: one press and one release.
        RepeatCase{"ItsLastRepeatOnItsWayAsTheLookFindsItUp",
                   {press("d"), frame(), repeat("d"), frame(), eventsWait(), repeat("d"), release("d"), frame(),
                    eventsArrive(), frame()},
                   {"splash keyboard 100 0 0", up('d')}},
        // Pressed again while that release is still on its way, over
        // frames: a press, once the release has arrived.
        RepeatCase{"PressedAgainWhileItsReleaseIsOnItsWay",
                   {press("d"), frame(), eventsWait(), repeat("d"), release("d"), frame(), frame(), press("d"),
                    eventsArrive(), frame(), release("d"), frame()},
                   {"splash keyboard 100 0 0", up('d'), "splash keyboard 100 0 0", up('d')}},
        // Tab let go while the focus is on another window, and pressed
        // again once it is back: a press (its release never came).
        RepeatCase{"PressedAgainAfterComingUpWithTheFocusElsewhere",
                   {press("Tab"), frame(), focusAway(), release("Tab"), frame(), focusBack(), press("Tab"),
                    repeat("Tab"), release("Tab"), frame()},
                   {"splash keyboard 9 0 0", up(9), "splash keyboard 9 0 0", up(9)}},
        // Num Lock off, the pad's 2 (Down) held; 'c' and '2' tapped within
        // one frame: '2' arrives (the pad's 2 gives it with Num Lock).
        RepeatCase{"ADigitTappedWithinAFrameWhileThePadArrowOnItsKeyIsHeld",
                   {press("KP_2"), frame(), press("c"), release("c"), press("2"), release("2"), frame(),
                    release("KP_2"), frame()},
                   {"splash special 103 0 0", "splash keyboard 99 0 0", "splash keyboard 50 0 0", up('c'), up('2'),
                    "splash specialUp 103 0 0"}}),
    [](const ::testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.name); });

// A key held from the screen before repeats into no screen: space that
// left the menu for a movie, held on, does not skip it.
TEST_F(DispatchTest, AKeyHeldFromTheScreenBeforeRepeatsIntoNoScreen) {
    window.keys.setRepeatsArePresses(true);
    manager.advance();  // past the splash screen
    screens.menu->onKeyboard = [&] {
        manager.addMovie("a.avi", "a.wav");
        manager.advance();
    };
    log.clear();
    shelltest::sendKeys({press("space"), repeat("space"), frame(), repeat("space"), repeat("space"), frame(),
                         release("space"), frame()});
    EXPECT_EQ(shelltest::entriesStartingWith(log, "menu keyboard"), Log{"menu keyboard 32"});
    EXPECT_TRUE(shelltest::entriesStartingWith(log, "movie a.avi keyboard").empty())
        << shelltest::entriesStartingWith(log, "movie a.avi keyboard").front();
}

// The display is asked which keys are down only while a key is held, and
// once a frame; never at a press or a release.
TEST_F(DispatchTest, TheDisplayIsAskedOnlyWhileAKeyIsHeldAndOnceAFrame) {
    shelltest::FakeKeyboard& keys = window.keys;
    shelltest::sendKeys({press("q"), release("q"), frame()});
    const int start = keys.looks();
    shelltest::sendKeys({frame(), frame(), frame()});
    EXPECT_EQ(keys.looks(), start) << "nothing held";
    shelltest::sendKeys({press("Tab"), press("q"), press("Shift_L"), release("q"), press("w")});
    EXPECT_EQ(keys.looks(), start) << "presses and releases";
    shelltest::sendKeys({frame(), frame(), frame()});
    EXPECT_EQ(keys.looks(), start + 3) << "three frames with keys held";
    shelltest::sendKeys({release("Tab"), release("w"), release("Shift_L"), frame()});
    EXPECT_EQ(keys.looks(), start + 4) << "the frame that lets them go";
    shelltest::sendKeys({frame(), frame()});
    EXPECT_EQ(keys.looks(), start + 4) << "nothing held";
}

// The clock is ticked before the screen's idle step, and GL errors left by
// the step are reported (and so cleared) after it.
TEST_F(DispatchTest, IdleTicksThenRunsTheScreenThenReportsErrors) {
    testsupport::useFakeClock();
    testsupport::tickAt(1000);
    testsupport::fakeTime() = 1040;
    uint32_t seen = 0;
    screens.splash->onIdle = [&] {
        seen = Timer::now();
        glEnable(GL_TEXTURE_2D + 12345);  // leaves GL_INVALID_ENUM pending
    };
    ::testing::internal::CaptureStderr();
    onIdle();
    const std::string reported = ::testing::internal::GetCapturedStderr();
    testsupport::restoreClock();
    EXPECT_EQ(seen, 1040u);
    EXPECT_NE(reported.find("GL error"), std::string::npos) << reported;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// An end asked for during an event (the menu's exit) takes effect once the
// event is done: the main loop is asked to return, once, and no later event
// reaches a screen.
TEST_F(DispatchTest, AnEndAskedForDuringAnEventLeavesOnceItIsDone) {
    screens.splash->onKeyboard = [&] {
        gameend::request(0);
        log.push_back("the event goes on");
    };
    log.clear();
    onKeyboard('a', 0, 0);
    const Log afterTheEvent{"splash keyboard 97 0 0", "the event goes on", "window leave"};
    EXPECT_EQ(log, afterTheEvent);
    onKeyboardUp('a', 0, 0);
    onIdle();
    onMouse(0, 0, 1, 1);
    onDisplay();
    onReshape(10, 10);
    EXPECT_EQ(log, afterTheEvent);
    EXPECT_EQ(gameend::status(), 0);
}

// A data error leaves the loop and silences every later event; the start
// path rethrows it.
TEST_F(DispatchTest, AnExceptionIsKeptAndLaterEventsAreIgnored) {
    screens.splash->onKeyboard = [] { throw FileNotFoundException("rooms.xml"); };
    log.clear();
    onKeyboard('a', 0, 0);
    onKeyboard('b', 0, 0);
    onIdle();
    onMouse(0, 0, 1, 1);
    EXPECT_EQ(log, (Log{"splash keyboard 97 0 0", "window leave"}));
    ASSERT_TRUE(pendingEventException());
    try {
        rethrowPendingEventException();
        FAIL() << "nothing was rethrown";
    } catch (const FileNotFoundException& e) {
        EXPECT_EQ(e.getFileName(), "rooms.xml");
    }
    EXPECT_FALSE(pendingEventException());
}

}  // namespace

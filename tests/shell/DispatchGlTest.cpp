#include <GL/glew.h>
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include "core/Exceptions.h"
#include "shell/EventDispatch.h"
#include "shell/GameFlowManager.h"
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
// come up unseen in the movie room; keys pressed there come up there, a
// letter also in the other case or after its control code; a release
// without a press goes nowhere.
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
    onKeyboard(5, 0, 0);  // Ctrl+E
    onKeyboardUp('e', 0, 0);
    onSpecial(GLUT_KEY_F1, 0, 0);
    onSpecialUp(GLUT_KEY_F1, 0, 0);
    onKeyboardUp('q', 0, 0);
    EXPECT_EQ(shelltest::entriesStartingWith(log, "movie a.avi "),
              (Log{"movie a.avi a.wav made", "movie a.avi keyboard 88 0 0", "movie a.avi keyboardUp 120 0 0",
                   "movie a.avi keyboard 5 0 0", "movie a.avi keyboardUp 101 0 0", "movie a.avi special 1 0 0",
                   "movie a.avi specialUp 1 0 0"}));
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

// The game's start path run as programs of their own in folders holding the
// demo data: the game itself, and test programs that install screens of
// their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/shell/GameFolder.h"
#include "tests/shell/ScreenGrab.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::runInFolder;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(GameProgram, InAnEmptyFolderOnlyTheMissingConstantsAreReported) {
    testsupport::TempDir empty;
    const testsupport::ProgramRun run = runInFolder({VORANTIS_PROGRAM}, empty.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Could not find file constants.xml\n");
}

// A startup hook's room number is truncated toward zero; one that names no
// room leaves the script and ends the game through main's report, status 1.
TEST(GameProgram, AStartupHookRoomOutOfRangeEndsTheGame) {
    const struct {
        const char* room;
        int status;
        const char* line;
    } cases[] = {
        {"1.7", 0, "starting room 1\n"},
        {"-0.5", 0, "starting room 0\n"},
        {"2", 1, "You used too many elements in Invalid room index passed to setStartingRoom , please declare more\n"},
        {"-1", 1, "You used too many elements in Invalid room index passed to setStartingRoom , please declare more\n"},
    };
    shelltest::GameFolder folder;  // the demo menu: two rooms
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        folder.write("default.gameflow.lua",
                     std::string("function Default_startup() Gameflow_setStartingRoom(") + c.room + ") end\n");
        const testsupport::ProgramRun run = runInFolder({STARTUP_HOOK_RUN}, folder.path());
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        EXPECT_TRUE(contains(run.out, c.line)) << run.out;
        EXPECT_EQ(contains(run.out, "starting room"), c.status == 0) << run.out;
    }
}

// A script that would not stop is ended by the budget's backstop from its
// signal handler, which runs no exit handler and cannot call the window
// toolkit: the desktop is put back all the same, by the game's ending
// helper on a display connection of its own. The display's key auto-repeat,
// switched off while the game ran, is on again once the game has ended.
// (The screen mode is put back the same way where the game changed it; the
// virtual X server of the tests has no video mode extension to change it.)
TEST(GameProgram, TheBackstopPutsTheDesktopBack) {
    shelltest::GameFolder folder;
    folder.write("default.gameflow.lua", "function Default_startup() Test_spin(60000) end\n");
    const testsupport::ProgramRun run = runInFolder({STARTUP_HOOK_RUN, "--backstop"}, folder.path());
    shelltest::DisplayConnection display;
    ASSERT_TRUE(display.isOpen());
    const bool repeatOn = display.keyRepeatOn();
    // Whatever came of it, the next test finds the display as it was.
    display.setKeyRepeat(true);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(contains(run.out, "key repeat off\n")) << run.out;
    EXPECT_FALSE(contains(run.out, "starting room")) << run.out;
    EXPECT_TRUE(contains(run.err, "default.gameflow.lua would not stop when its time ran out\n")) << run.err;
    EXPECT_TRUE(repeatOn);
}

// A mission drawn after the window and its GL context were made anew at
// every mode switch (as leaving and entering game mode does) shows the same
// picture as one drawn in the window that was only resized.
TEST(GameProgram, AMissionDrawsTheSameInANewWindow) {
    shelltest::GameFolder folder;
    folder.addSmokeMission();
    const testsupport::ProgramRun run = runInFolder({RECREATE_RUN}, folder.path());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    std::vector<std::string> frames;
    for (size_t at = run.out.find("frame "); at != std::string::npos; at = run.out.find("frame ", at + 1)) {
        frames.push_back(run.out.substr(at, run.out.find('\n', at) - at));
    }
    ASSERT_EQ(frames.size(), 2u) << run.out;
    EXPECT_EQ(frames[0], frames[1]);
    const int blue = std::stoi(frames[0].substr(frames[0].find("blue ") + 5));
    EXPECT_GT(blue, 50) << frames[0];
    EXPECT_TRUE(contains(run.out, "Mission ended with status 2\n")) << run.out;
    EXPECT_FALSE(contains(run.out, "GL error")) << run.out;
}

struct ExceptionCase {
    const char* kind;
    const char* line;
};

class DataErrorInTheLoop : public ::testing::TestWithParam<ExceptionCase> {};

// Each data error thrown from a key handler in the real main loop prints
// its line, ends the game with status 1, and no later event is handled.
TEST_P(DataErrorInTheLoop, IsReportedOnceAndEndsTheGame) {
    shelltest::GameFolder folder;
    const testsupport::ProgramRun run = runInFolder({EXCEPTION_RUN, GetParam().kind}, folder.path());
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(contains(run.out, std::string("keyboard a\n") + GetParam().line + "\n")) << run.out;
    EXPECT_FALSE(contains(run.out, "later")) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DataErrorInTheLoop,
    ::testing::Values(ExceptionCase{"file", "Could not find file rooms.xml"},
                      ExceptionCase{"mesh", "Could not find file hull.mesh.bin (byte 12: vertex count)"},
                      ExceptionCase{"data", "Bad data in gameflow.xml: no room"},
                      ExceptionCase{"bounds", "You used too many elements in hotspots , please declare more"}),
    [](const ::testing::TestParamInfo<ExceptionCase>& info) { return std::string(info.param.kind); });

}  // namespace

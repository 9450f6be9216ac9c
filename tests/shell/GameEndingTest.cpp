// Every way the game ends in order, each in the game's own window on a
// display of the test's own: the window closed, the menu's exit, and the
// signals by which a terminal or the system ask a program to stop, at the
// splash screen, in the menus, in a briefing, in a mission and during a
// script call. Each
// must end the game at its next frame with its status (a script call
// running then first ends), the display's key auto-repeat on again where
// it was switched off for the game, and the settings and saves as they
// were. The game itself starts SDL's joystick
// services at its start, as it does on a player's machine.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "graphics/ScreenSpace.h"
#include "tests/shell/GameFolder.h"
#include "tests/shell/RunningGame.h"
#include "tests/shell/ScreenGrab.h"
#include "tests/support/ScreenPictures.h"
#include "tests/support/TestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// What "at its next frame" allows a game that was told to stop: the frame,
// letting go of the window and the sound, and the process's end, under the
// sanitizers on a machine busy with other tests (a third of that seen at
// eight tests at once on eight cores; a game that missed the signal until
// some other event came would run until kGiveUp); what its start and the
// way to its place may take.
constexpr milliseconds kEndBound{4000};
constexpr milliseconds kStartBound{120000};
// What the test waits for a game that does not end, to say what it did.
constexpr milliseconds kGiveUp{20000};
// The script call of the "call" rows, in ms of C work, within the game's
// five-second budget; the signals come kIntoTheCall after it started.
constexpr int kCallMs = 2500;
constexpr milliseconds kIntoTheCall{500};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

enum class Program { Game, Run };
enum class Way { Signals, CloseWindow };

struct EndingCase {
    const char* name;
    Program program;
    // The place for ending_run; for the game itself "splash" or "menus",
    // its first room.
    const char* place;
    Way way;
    // Sent in turn, 100 ms apart.
    std::vector<int> signals;
    int status;
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class GameEnding : public ::testing::TestWithParam<EndingCase> {
protected:
    static void SetUpTestSuite() {
        // Mesa keeps the window's buffers to the end of the process in
        // frames the leak checker cannot name; the screens' own leak checks
        // run in process in the shell tests.
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    }
};

// Waits until the display shows the demo's menu picture (the splash
// screen, a room), scaled into the screen between bars.
bool shows(shelltest::DisplayConnection& display, shelltest::RunningGame& game, const std::string& picture) {
    static const screenpictures::Catalogue screens = screenpictures::demoScreens(VORANTIS_DATA_DIR);
    const int width = display.width(), height = display.height();
    const ScreenSpace menu(width, height, 640, 480);
    const int menuTop = height - menu.viewportY() - menu.viewportHeight();
    const Clock::time_point limit = Clock::now() + kStartBound;
    while (Clock::now() < limit && !game.hasExited()) {
        const screenpictures::Image shot{width, height, display.grab(width, height)};
        if (screens.recognise(shot, menu.viewportX(), menuTop, menu.viewportWidth(), menu.viewportHeight()).name ==
            picture)
            return true;
        std::this_thread::sleep_for(milliseconds(200));
    }
    return false;
}

TEST_P(GameEnding, EndsInOrderAtItsNextFrame) {
    const EndingCase& c = GetParam();
    shelltest::GameFolder folder;
    if (std::string(c.place) == "call")
        folder.write("default.gameflow.lua",
                     "function Default_startup() Test_spin(" + std::to_string(kCallMs) + ") end\n");
    const std::string settings = testsupport::readFile(folder.file("settings.xml"));
    const std::string saves = testsupport::readFile(folder.file("savegames.xml"));
    ASSERT_FALSE(saves.empty());
    shelltest::DisplayConnection display;
    ASSERT_TRUE(display.isOpen());
    display.setKeyRepeat(true);

    std::vector<std::string> args = {VORANTIS_PROGRAM};
    if (c.program == Program::Run) args = {ENDING_RUN, c.place};
    shelltest::RunningGame game(args, folder.path());
    ASSERT_TRUE(game.started());
    if (c.program == Program::Game) {
        ASSERT_TRUE(shows(display, game, "splashscreen2.png")) << game.output() << game.errors();
        if (std::string(c.place) == "menus") {
            display.typeKeyAt(display.width() / 2, display.height() / 2, "space");
            ASSERT_TRUE(shows(display, game, "bridge.png")) << game.output() << game.errors();
        }
        // As a toolkit that switched it off for the game would leave it.
        display.setKeyRepeat(false);
        // The joystick's services started, and found no joystick.
        EXPECT_TRUE(contains(game.output(), "Joystick not found\n")) << game.output();
        EXPECT_FALSE(contains(game.output(), "Could not create directinput\n")) << game.output();
    } else {
        ASSERT_TRUE(game.waitForOutput("ready\n", kStartBound)) << game.output() << game.errors();
    }
    // The menu's exit follows at once.
    if (std::string(c.place) != "leave") {
        ASSERT_FALSE(display.keyRepeatOn());
    }
    if (std::string(c.place) == "call") {
        ASSERT_TRUE(game.waitForOutput("calling\n", kStartBound)) << game.output();
        std::this_thread::sleep_for(kIntoTheCall);
    }

    Clock::time_point asked = Clock::now();
    if (c.way == Way::CloseWindow) {
        ASSERT_TRUE(display.closeWindow("Vorantis"));
    } else {
        for (size_t i = 0; i < c.signals.size(); ++i) {
            if (i > 0) std::this_thread::sleep_for(milliseconds(100));
            asked = Clock::now();
            game.signal(c.signals[i]);
        }
    }
    const int status = game.waitForExit(kGiveUp);
    const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - asked);
    const bool repeatOn = display.keyRepeatOn();
    display.setKeyRepeat(true);

    ASSERT_TRUE(game.hasExited()) << "still running " << kGiveUp.count() << " ms after it was asked to end\n"
                                  << game.output();
    EXPECT_EQ(game.killedBy(), 0) << "ended by the signal itself";
    EXPECT_EQ(status, c.status) << game.output() << game.errors();
    // A stop signal during a script call takes effect when the call ends.
    milliseconds bound = kEndBound;
    if (std::string(c.place) == "call" && c.signals.size() == 1) {
        EXPECT_TRUE(contains(game.output(), "call ended\n")) << game.output();
        bound += milliseconds(kCallMs) - kIntoTheCall;
    } else if (std::string(c.place) == "call") {
        // A second signal ends it at once.
        EXPECT_FALSE(contains(game.output(), "call ended\n")) << game.output();
    }
    EXPECT_LT(took, bound) << game.output();
    std::cout << "[ ended ] " << c.name << ": status " << status << " after " << took.count() << " ms" << std::endl;
    EXPECT_TRUE(repeatOn) << "the key auto-repeat was left off";
    EXPECT_EQ(testsupport::readFile(folder.file("settings.xml")), settings);
    EXPECT_EQ(testsupport::readFile(folder.file("savegames.xml")), saves);
    EXPECT_FALSE(contains(game.output(), "step after leaving")) << game.output();
    EXPECT_FALSE(contains(game.errors(), "ERROR: AddressSanitizer")) << game.errors();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, GameEnding,
    ::testing::Values(
        EndingCase{"GameAtTheSplashSigint", Program::Game, "splash", Way::Signals, {SIGINT}, 128 + SIGINT},
        EndingCase{"GameAtTheSplashSigterm", Program::Game, "splash", Way::Signals, {SIGTERM}, 128 + SIGTERM},
        EndingCase{"GameInTheMenusSigterm", Program::Game, "menus", Way::Signals, {SIGTERM}, 128 + SIGTERM},
        EndingCase{"SplashSighup", Program::Run, "splash", Way::Signals, {SIGHUP}, 128 + SIGHUP},
        EndingCase{"BriefingSigterm", Program::Run, "briefing", Way::Signals, {SIGTERM}, 128 + SIGTERM},
        EndingCase{"MissionSigint", Program::Run, "mission", Way::Signals, {SIGINT}, 128 + SIGINT},
        EndingCase{"MissionSigterm", Program::Run, "mission", Way::Signals, {SIGTERM}, 128 + SIGTERM},
        EndingCase{"ScriptCallSigint", Program::Run, "call", Way::Signals, {SIGINT}, 128 + SIGINT},
        EndingCase{"ScriptCallSecondSignal", Program::Run, "call", Way::Signals, {SIGINT, SIGTERM}, 128 + SIGTERM},
        EndingCase{"SplashWindowClosed", Program::Run, "splash", Way::CloseWindow, {}, 0},
        EndingCase{"LeftFromTheMenu", Program::Run, "leave", Way::Signals, {}, 0}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

}  // namespace

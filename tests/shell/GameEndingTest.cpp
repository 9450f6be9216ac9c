// Every way the game ends, each in the game's own window on a display of
// the test's own: the window closed, the menu's exit, and the signals by
// which a terminal or the system ask a program to stop, at the splash
// screen, in the menus, in a briefing, in a mission and during a script
// call. Each must end the game at its next frame with its status (a script
// call running then first ends; when it fails, the signal's status still
// counts), the display's key auto-repeat on again where it was switched off
// for the game, and the settings and saves as they were. Two signals sent
// together are one ask, and the game ends in order; a second one a second
// later ends it at once. A signal the game was started to ignore is
// ignored. The game itself starts SDL's joystick services at its start, as
// it does on a player's machine.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "graphics/ScreenSpace.h"
#include "mission/script/ScriptBudget.h"
#include "platform/StopSignals.h"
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
// The script call of the "call" rows, by default in ms of C work, within
// the game's five-second budget; the signals come kIntoTheCall after it
// started.
constexpr int kCallMs = 2500;
constexpr milliseconds kIntoTheCall{500};
// How long a game started to ignore a signal is watched after that signal:
// as long as one that takes it may take to end.
constexpr milliseconds kStillRunning = kEndBound;
// What ending_run writes at its place and leaves for the end of the process
// to write out: an end at once (_exit) loses it.
constexpr const char* kHeldLine = "held until the end\n";

std::string spinFor(int ms) { return "Test_spin(" + std::to_string(ms) + ")"; }

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

enum class Program { Game, Run };
// Signals: the case's signals are sent; CloseWindow: the window is closed;
// BreakConnection: the signals are sent, then the game's connection to the
// display is broken, as when a desktop's logout ends the display too.
enum class Way { Signals, CloseWindow, BreakConnection };

struct EndingCase {
    const char* name;
    Program program = Program::Run;
    // The place for ending_run; for the game itself "splash" or "menus",
    // its first room.
    const char* place = "splash";
    Way way = Way::Signals;
    // Sent in turn, gap apart.
    std::vector<int> signals = {};
    milliseconds gap{100};
    int status = 0;
    // A stop signal the game is started to ignore (as nohup, or a script's
    // background job, start it), sent first.
    int ignored = 0;
    // For "call": the startup hook's body, and how long it may still run
    // after the last signal (or kIntoTheCall) before it returns or fails.
    std::string hook = spinFor(kCallMs);
    milliseconds runsOn = milliseconds(kCallMs) - kIntoTheCall;
    // Whether the hook returns ("call ended").
    bool callEnds = true;
    // For ending_run: whether the process ended as a program ends, its
    // buffered output written (kHeldLine), not at once.
    bool flushed = true;
    // What the output or the errors must hold.
    const char* says = "";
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
        folder.write("default.gameflow.lua", "function Default_startup() Test_hold() " + c.hook + " end\n");
    const std::string settings = testsupport::readFile(folder.file("settings.xml"));
    const std::string saves = testsupport::readFile(folder.file("savegames.xml"));
    ASSERT_FALSE(saves.empty());
    shelltest::DisplayConnection display;
    ASSERT_TRUE(display.isOpen());
    display.setKeyRepeat(true);

    std::vector<std::string> args = {VORANTIS_PROGRAM};
    if (c.program == Program::Run) args = {ENDING_RUN, c.place};
    if (c.ignored != 0) {
        // As a shell runs "trap '' HUP; exec game": ignored across the exec.
        const std::string name = std::string(sigabbrev_np(c.ignored));
        args.insert(args.begin(), {"/bin/sh", "-c", "trap '' " + name + "; exec \"$0\" \"$@\""});
    }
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

    if (c.ignored != 0) {
        game.signal(c.ignored);
        std::this_thread::sleep_for(kStillRunning);
        ASSERT_FALSE(game.hasExited()) << "ended by " << strsignal(c.ignored) << ", which it was started to ignore: "
                                       << "status " << game.waitForExit(milliseconds(0)) << "\n"
                                       << game.output();
    }

    // The end is timed from the ask: the first signal, or a second one a
    // second later, which ends the game at once.
    const bool secondEndsAtOnce = c.signals.size() > 1 && c.gap >= milliseconds(STOP_SIGNAL_REPEAT_MS);
    Clock::time_point asked = Clock::now();
    if (c.way == Way::CloseWindow) {
        ASSERT_TRUE(display.closeWindow("Vorantis"));
    } else {
        for (size_t i = 0; i < c.signals.size(); ++i) {
            if (i > 0) std::this_thread::sleep_for(c.gap);
            if (i == 0 || secondEndsAtOnce) asked = Clock::now();
            game.signal(c.signals[i]);
        }
        if (c.way == Way::BreakConnection) ASSERT_TRUE(display.killClient("Vorantis"));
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
    if (std::string(c.place) == "call") {
        EXPECT_EQ(contains(game.output(), "call ended\n"), c.callEnds) << game.output();
        if (!secondEndsAtOnce) bound += c.runsOn;
    }
    if (c.program == Program::Run)
        EXPECT_EQ(contains(game.output(), kHeldLine), c.flushed) << game.output() << game.errors();
    EXPECT_TRUE(contains(game.output() + game.errors(), c.says)) << game.output() << game.errors();
    EXPECT_LT(took, bound) << game.output();
    std::cout << "[ ended ] " << c.name << ": status " << status << " after " << took.count() << " ms" << std::endl;
    EXPECT_TRUE(repeatOn) << "the key auto-repeat was left off";
    EXPECT_EQ(testsupport::readFile(folder.file("settings.xml")), settings);
    EXPECT_EQ(testsupport::readFile(folder.file("savegames.xml")), saves);
    EXPECT_FALSE(contains(game.output(), "step after leaving")) << game.output();
    EXPECT_FALSE(contains(game.errors(), "ERROR: AddressSanitizer")) << game.errors();
}

// The ways the game ends. The hook rows: a call that runs out of its time,
// one that fails, one in which a call the game makes for the script fails,
// one whose C work holds the game past the budget's grace (the backstop),
// with a stop signal kIntoTheCall in and without.
constexpr int kOutOfTimeMs = static_cast<int>(SCRIPT_TIME_BUDGET_MS);
constexpr int kBackstopMs = static_cast<int>(SCRIPT_TIME_BUDGET_MS + SCRIPT_STOP_GRACE_MS);
const std::string kOutOfTime = "while true do end";
const std::string kFails = spinFor(kCallMs) + " error('the hook failed')";
const std::string kHolds = spinFor(4 * kBackstopMs);
// A call the game makes for the script fails with a data error.
const std::string kHostCallFails = spinFor(kCallMs) + " Gameflow_setStartingRoom(999)";
// Two signals of one ask: sent one after the other, the second once the
// first was taken (the same signal sent twice at once is delivered once).
constexpr milliseconds kTogether{20};

INSTANTIATE_TEST_SUITE_P(
    Ways, GameEnding,
    ::testing::Values(
        EndingCase{.name = "GameAtTheSplashSigint", .program = Program::Game, .signals = {SIGINT},
                   .status = stopSignalStatus(SIGINT)},
        EndingCase{.name = "GameAtTheSplashSigterm", .program = Program::Game, .signals = {SIGTERM},
                   .status = stopSignalStatus(SIGTERM)},
        EndingCase{.name = "GameInTheMenusSigterm", .program = Program::Game, .place = "menus",
                   .signals = {SIGTERM}, .status = stopSignalStatus(SIGTERM)},
        EndingCase{.name = "GameIgnoringSighup", .program = Program::Game, .signals = {SIGTERM},
                   .status = stopSignalStatus(SIGTERM), .ignored = SIGHUP},
        EndingCase{.name = "GameIgnoringSigint", .program = Program::Game, .signals = {SIGTERM},
                   .status = stopSignalStatus(SIGTERM), .ignored = SIGINT},
        EndingCase{.name = "MissionIgnoringSighup", .place = "mission", .signals = {SIGTERM},
                   .status = stopSignalStatus(SIGTERM), .ignored = SIGHUP},
        EndingCase{.name = "SplashSighup", .signals = {SIGHUP}, .status = stopSignalStatus(SIGHUP)},
        EndingCase{.name = "SplashTwoSighupsTogether", .signals = {SIGHUP, SIGHUP}, .gap = kTogether,
                   .status = stopSignalStatus(SIGHUP)},
        EndingCase{.name = "BriefingSigterm", .place = "briefing", .signals = {SIGTERM},
                   .status = stopSignalStatus(SIGTERM)},
        EndingCase{.name = "MissionSigint", .place = "mission", .signals = {SIGINT},
                   .status = stopSignalStatus(SIGINT)},
        EndingCase{.name = "MissionSigterm", .place = "mission", .signals = {SIGTERM},
                   .status = stopSignalStatus(SIGTERM)},
        EndingCase{.name = "MissionTwoSigtermsTogether", .place = "mission", .signals = {SIGTERM, SIGTERM},
                   .gap = kTogether, .status = stopSignalStatus(SIGTERM)},
        EndingCase{.name = "MissionSighupThenSigtermTogether", .place = "mission", .signals = {SIGHUP, SIGTERM},
                   .gap = kTogether, .status = stopSignalStatus(SIGHUP)},
        EndingCase{.name = "ScriptCallSigint", .place = "call", .signals = {SIGINT},
                   .status = stopSignalStatus(SIGINT)},
        EndingCase{.name = "ScriptCallTwoSighups", .place = "call", .signals = {SIGHUP, SIGHUP},
                   .gap = milliseconds(300), .status = stopSignalStatus(SIGHUP)},
        EndingCase{.name = "ScriptCallSecondSignalASecondLater", .place = "call", .signals = {SIGINT, SIGTERM},
                   .gap = milliseconds(STOP_SIGNAL_REPEAT_MS + 200), .status = stopSignalStatus(SIGTERM),
                   .hook = spinFor(4000), .callEnds = false, .flushed = false},
        EndingCase{.name = "HookOutOfTimeSigint", .place = "call", .signals = {SIGINT},
                   .status = stopSignalStatus(SIGINT), .hook = kOutOfTime,
                   .runsOn = milliseconds(kOutOfTimeMs) - kIntoTheCall, .callEnds = false,
                   .says = SCRIPT_RAN_TOO_LONG},
        EndingCase{.name = "HookOutOfTime", .place = "call", .status = 1, .hook = kOutOfTime,
                   .runsOn = milliseconds(kOutOfTimeMs) - kIntoTheCall, .callEnds = false,
                   .says = SCRIPT_RAN_TOO_LONG},
        EndingCase{.name = "HookFailsSigint", .place = "call", .signals = {SIGINT},
                   .status = stopSignalStatus(SIGINT), .hook = kFails, .callEnds = false,
                   .says = "the hook failed"},
        EndingCase{.name = "HookFails", .place = "call", .status = 1, .hook = kFails, .callEnds = false,
                   .says = "the hook failed"},
        EndingCase{.name = "HookHostCallFailsSigint", .place = "call", .signals = {SIGINT},
                   .status = stopSignalStatus(SIGINT), .hook = kHostCallFails, .callEnds = false,
                   .says = "setStartingRoom"},
        EndingCase{.name = "HookHostCallFails", .place = "call", .status = 1, .hook = kHostCallFails,
                   .callEnds = false, .says = "setStartingRoom"},
        EndingCase{.name = "HookHoldsTheGameSigint", .place = "call", .signals = {SIGINT},
                   .status = stopSignalStatus(SIGINT), .hook = kHolds,
                   .runsOn = milliseconds(kBackstopMs) - kIntoTheCall, .callEnds = false, .flushed = false,
                   .says = "would not stop when its time ran out"},
        EndingCase{.name = "SplashWindowClosed", .way = Way::CloseWindow, .status = 0},
        EndingCase{.name = "SplashDisplayLost", .way = Way::BreakConnection, .status = 1,
                   .says = "X connection to"},
        EndingCase{.name = "ScriptCallSigtermThenDisplayLost", .place = "call", .way = Way::BreakConnection,
                   .signals = {SIGTERM}, .status = stopSignalStatus(SIGTERM), .says = "X connection to"},
        EndingCase{.name = "LeftFromTheMenu", .place = "leave", .status = 0}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

}  // namespace

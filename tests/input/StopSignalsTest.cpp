// The signals that ask the game to stop are the game's own, but for those
// it was started to ignore: its handler only notes the first, another
// within a second is the same ask, one a second or more later ends the
// process at once with 128 + its number, and starting SDL's joystick
// services (as every start of the game does) takes none of them over. Each
// case runs in a process of its own, since the handlers are the process's.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/StopSignals.h"
#include "platform/input/Stick.h"

namespace {

void say(const std::string& text) {
    const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    (void)written;
}

// Whether the signal's handler is the default one.
bool byDefault(int signal) {
    struct sigaction now = {};
    sigaction(signal, nullptr, &now);
    return now.sa_handler == SIG_DFL && !(now.sa_flags & SA_SIGINFO);
}

// The three signals as a program started from a terminal has them, however
// the tests were started (a background job of a script ignores SIGINT).
void startAsFromATerminal() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
}

// The second signal after the first, `after` milliseconds later.
[[noreturn]] void noteTwo(int first, int second, int after) {
    startAsFromATerminal();
    catchStopSignals();
    ::raise(first);
    say("noted " + std::to_string(noticedStopSignal()) + "\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(after));
    ::raise(second);
    say("still running, noted " + std::to_string(noticedStopSignal()) + "\n");
    ::_exit(90);
}

// Started with the signal ignored, as nohup or a shell's background job
// starts a program: it stays ignored, the others are caught.
[[noreturn]] void startIgnoring(int ignored) {
    startAsFromATerminal();
    ::signal(ignored, SIG_IGN);
    catchStopSignals();
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction now = {};
        sigaction(signal, nullptr, &now);
        const char* kind = now.sa_handler == SIG_IGN ? "ignored" : now.sa_handler == SIG_DFL ? "default" : "caught";
        say(std::string(strsignal(signal)) + ": " + kind + "\n");
    }
    ::raise(ignored);
    say("noted " + std::to_string(noticedStopSignal()) + "\n");
    ::_exit(0);
}

// The signal taken by another thread (the audio library's, say) is noted
// for the game's thread all the same.
[[noreturn]] void noteOnAnotherThread() {
    startAsFromATerminal();
    catchStopSignals();
    std::thread other([] { ::raise(SIGINT); });
    other.join();
    say("noted " + std::to_string(noticedStopSignal()) + "\n");
    ::_exit(0);
}

// SDL's joystick and haptic services started while the stop signals have
// their default handlers: they still have them, and once the game's are
// installed a signal is noted, not acted on.
[[noreturn]] void startJoystickServices() {
    startAsFromATerminal();
    if (!platform::initJoystickServices()) {
        say("no joystick services\n");
        ::_exit(91);
    }
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        if (!byDefault(signal)) say(std::string("taken over: ") + strsignal(signal) + "\n");
    catchStopSignals();
    ::raise(SIGTERM);
    say("noted " + std::to_string(noticedStopSignal()) + "\n");
    ::_exit(0);
}

// A failure (a script's error, a data error) ends the game after the signal
// was noted, if one came: its status counts, and the buffered output is
// written as at any exit.
[[noreturn]] void failAfter(int signal, int status) {
    startAsFromATerminal();
    catchStopSignals();
    if (signal != 0) ::raise(signal);
    static char held[256];
    std::setvbuf(stderr, held, _IOFBF, sizeof held);
    std::fputs("buffered\n", stderr);
    exitProcess(status);
}

}  // namespace

TEST(StopSignals, AnEndAfterOneNotedAnswersItsStatus) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        int signal, status, expected;
    } cases[] = {{0, 1, 1}, {0, 0, 0}, {SIGINT, 1, 130}, {SIGTERM, 0, 143}, {SIGHUP, 1, 129}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.signal ? strsignal(c.signal) : "no signal") + ", status " +
                     std::to_string(c.status));
        EXPECT_EXIT(failAfter(c.signal, c.status), ::testing::ExitedWithCode(c.expected), "^buffered\n$");
    }
}

TEST(StopSignals, TheFirstIsNotedAndASecondASecondLaterEndsTheProcessAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int later = static_cast<int>(STOP_SIGNAL_REPEAT_MS) + 100;
    const struct {
        int first, second;
    } cases[] = {{SIGINT, SIGINT}, {SIGINT, SIGTERM}, {SIGTERM, SIGHUP}, {SIGHUP, SIGINT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.first)) + ", then " + strsignal(c.second));
        EXPECT_EXIT(noteTwo(c.first, c.second, later), ::testing::ExitedWithCode(128 + c.second),
                    "^noted " + std::to_string(c.first) + "\n$");
    }
}

// One ask that comes as two signals: a closed terminal's SIGHUP from the
// kernel and from the shell, timeout's SIGTERM to the game and its group.
TEST(StopSignals, TwoWithinASecondAreOneAsk) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        int first, second, after;
    } cases[] = {{SIGHUP, SIGHUP, 0}, {SIGTERM, SIGTERM, 5}, {SIGHUP, SIGTERM, 0}, {SIGINT, SIGTERM, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.first)) + ", then " + strsignal(c.second) + " " +
                     std::to_string(c.after) + " ms later");
        const std::string first = std::to_string(c.first);
        EXPECT_EXIT(noteTwo(c.first, c.second, c.after), ::testing::ExitedWithCode(90),
                    "^noted " + first + "\nstill running, noted " + first + "\n$");
    }
}

TEST(StopSignals, OneIgnoredAtTheStartStaysIgnored) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int ignored : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(ignored));
        std::string expected;
        for (int signal : {SIGINT, SIGTERM, SIGHUP})
            expected += std::string(strsignal(signal)) + (signal == ignored ? ": ignored\n" : ": caught\n");
        EXPECT_EXIT(startIgnoring(ignored), ::testing::ExitedWithCode(0), "^" + expected + "noted 0\n$");
    }
}

TEST(StopSignals, OneTakenByAnotherThreadIsNotedToo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(noteOnAnotherThread(), ::testing::ExitedWithCode(0), "^noted " + std::to_string(SIGINT) + "\n$");
}

TEST(StopSignals, JoystickServicesLeaveTheHandlersAlone) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(startJoystickServices(), ::testing::ExitedWithCode(0), "^noted " + std::to_string(SIGTERM) + "\n$");
}

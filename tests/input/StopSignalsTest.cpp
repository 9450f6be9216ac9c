// The signals that ask the game to stop are the game's own: its handler only
// notes the first, a second ends the process at once with 128 + its number,
// and starting SDL's joystick services (as every start of the game does)
// takes none of them over. Each case runs in a process of its own, since
// the handlers are the process's.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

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

[[noreturn]] void noteThenEnd(int first, int second) {
    catchStopSignals();
    ::raise(first);
    say("noted " + std::to_string(noticedStopSignal()) + "\n");
    ::raise(second);
    say("still running\n");
    ::_exit(90);
}

// The signal taken by another thread (the audio library's, say) is noted
// for the game's thread all the same.
[[noreturn]] void noteOnAnotherThread() {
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

}  // namespace

TEST(StopSignals, TheFirstIsNotedAndASecondEndsTheProcessAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        int first, second;
    } cases[] = {{SIGINT, SIGINT}, {SIGINT, SIGTERM}, {SIGTERM, SIGHUP}, {SIGHUP, SIGINT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.first)) + ", then " + strsignal(c.second));
        EXPECT_EXIT(noteThenEnd(c.first, c.second), ::testing::ExitedWithCode(128 + c.second),
                    "^noted " + std::to_string(c.first) + "\n$");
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

// Ending the process from a signal handler through the helper thread: the
// helper does its work on its own thread and ends the process with the
// handler's status; a helper that hangs costs the handler its wait, no more.
// Each case runs in a child process, since the end is the process's own.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "platform/EndingHelper.h"

namespace {

int threadId() { return static_cast<int>(syscall(SYS_gettid)); }

void say(const char* text) {
    const ssize_t written = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)written;
}

// The work of a helper that answers: which thread it runs on.
void tellThread(void* context) {
    const int handlerThread = *static_cast<const int*>(context);
    say(threadId() == handlerThread ? "work on the handler's thread\n" : "work on the helper's thread\n");
}

// The work of a helper that never finishes.
void hang(void*) {
    for (;;) ::pause();
}

int endStatus = 0;

void endFromHandler(int) { endProcessNow(endStatus); }

// Ends the process from a signal handler on this thread, as the budget's
// backstop does.
[[noreturn]] void endBySignal(int status) {
    endStatus = status;
    struct sigaction action = {};
    action.sa_handler = &endFromHandler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, nullptr);
    ::raise(SIGUSR1);
    for (;;) ::pause();
}

int mainThread = 0;

void startThenEnd(EndingWork work, int status) {
    mainThread = threadId();
    if (!startEndingHelper(work, &mainThread)) {
        say("no helper\n");
        ::_exit(90);
    }
    if (startEndingHelper(work, &mainThread)) {
        say("a second helper\n");
        ::_exit(91);
    }
    endBySignal(status);
}

}  // namespace

TEST(EndingHelper, DoesItsWorkOnItsOwnThreadAndEndsWithTheHandlersStatus) {
    EXPECT_EXIT(startThenEnd(&tellThread, 5), testing::ExitedWithCode(5), "work on the helper's thread");
}

TEST(EndingHelper, OneThatHangsCostsTheHandlerItsWaitThenTheProcessEnds) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EXIT(startThenEnd(&hang, 6), testing::ExitedWithCode(6), "");
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GE(ms.count(), static_cast<long>(ENDING_HELPER_WAIT_MS));
    EXPECT_LT(ms.count(), static_cast<long>(ENDING_HELPER_WAIT_MS) + 5000);
}

TEST(EndingHelper, WithoutAHelperTheHandlerEndsTheProcessAtOnce) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EXIT(endBySignal(7), testing::ExitedWithCode(7), "");
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_LT(ms.count(), static_cast<long>(ENDING_HELPER_WAIT_MS));
}

#include "platform/StopSignals.h"

#include <signal.h>
#include <time.h>

#include <atomic>
#include <cstdlib>

#include "platform/EndingHelper.h"

namespace {

// The first stop signal's number. The handler may run on any thread that
// does not block the signal (the audio library's, say), so the note is an
// atomic, which a handler may use when it is lock-free.
std::atomic<int> noticed{0};
static_assert(std::atomic<int>::is_always_lock_free);
// When the first stop signal came, in milliseconds of the monotonic clock
// (never 0 once set); 0 while none came. Set before the number is noted, so
// that a signal racing the first on another thread finds its time.
std::atomic<int64_t> firstAt{0};
static_assert(std::atomic<int64_t>::is_always_lock_free);

// clock_gettime is one of the calls a signal handler may make.
int64_t nowMs() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t ms = static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return ms > 0 ? ms : 1;
}

void onStopSignal(int signal) {
    const int64_t now = nowMs();
    int64_t none = 0;
    if (firstAt.compare_exchange_strong(none, now)) {
        noticed.store(signal);
        return;
    }
    // `none` now holds the first one's time.
    if (now - none >= static_cast<int64_t>(STOP_SIGNAL_REPEAT_MS)) endProcessNow(stopSignalStatus(signal));
}

}  // namespace

void catchStopSignals() noexcept {
    struct sigaction action = {};
    action.sa_handler = &onStopSignal;
    sigemptyset(&action.sa_mask);
    // A call the signal interrupts goes on: the note is read by the main
    // loop, not by whatever was waiting.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction before = {};
        if (sigaction(signal, nullptr, &before) == 0 && !(before.sa_flags & SA_SIGINFO) &&
            before.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

int noticedStopSignal() noexcept { return noticed.load(); }

int statusAfterStopSignals(int status) noexcept {
    const int signal = noticed.load();
    return signal != 0 ? stopSignalStatus(signal) : status;
}

void exitProcess(int status) { std::exit(statusAfterStopSignals(status)); }

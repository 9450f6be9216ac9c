#include "platform/StopSignals.h"

#include <signal.h>

#include <atomic>

#include "platform/EndingHelper.h"

namespace {

// The first stop signal's number. The handler may run on any thread that
// does not block the signal (the audio library's, say), so the note is an
// atomic, which a handler may use when it is lock-free.
std::atomic<int> noticed{0};
static_assert(std::atomic<int>::is_always_lock_free);

void onStopSignal(int signal) {
    int none = 0;
    if (!noticed.compare_exchange_strong(none, signal)) endProcessNow(stopSignalStatus(signal));
}

}  // namespace

void catchStopSignals() noexcept {
    struct sigaction action = {};
    action.sa_handler = &onStopSignal;
    sigemptyset(&action.sa_mask);
    // A call the signal interrupts goes on: the note is read by the main
    // loop, not by whatever was waiting.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int noticedStopSignal() noexcept { return noticed.load(); }

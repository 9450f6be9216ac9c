#include "platform/EndingHelper.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

struct Helper {
    EndingWork work;
    void* context;
    int wakeUp;  // the pipe's end the helper reads
};

Helper helper;
// The pipe's end the handler writes the status into; -1 without a helper.
std::atomic<int> wakeFd{-1};
std::atomic<bool> started{false};

void* runHelper(void*) {
    int status = 1;
    for (;;) {
        const ssize_t n = ::read(helper.wakeUp, &status, sizeof status);
        if (n == static_cast<ssize_t>(sizeof status)) break;
        if (n < 0 && errno == EINTR) continue;
        return nullptr;
    }
    helper.work(helper.context);
    ::_exit(status);
}

}  // namespace

bool startEndingHelper(EndingWork work, void* context) noexcept {
    if (started.exchange(true)) return false;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        started.store(false);
        return false;
    }
    helper = Helper{work, context, ends[0]};
    // The helper takes no signal: they are for the game's own thread.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    pthread_t thread;
    const bool made = pthread_create(&thread, nullptr, &runHelper, nullptr) == 0;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (!made) {
        ::close(ends[0]);
        ::close(ends[1]);
        started.store(false);
        return false;
    }
    pthread_detach(thread);
    wakeFd.store(ends[1]);
    return true;
}

void endProcessNow(int status) noexcept {
    const int fd = wakeFd.load();
    if (fd >= 0 && ::write(fd, &status, sizeof status) == static_cast<ssize_t>(sizeof status)) {
        // The helper ends the process when its work is done.
        const timespec step = {0, 10 * 1000000L};
        for (uint32_t waited = 0; waited < ENDING_HELPER_WAIT_MS; waited += 10) ::nanosleep(&step, nullptr);
    }
    ::_exit(status);
}

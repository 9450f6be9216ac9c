#include "platform/ThreadAlarm.h"

#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace {

// Alarms alive at once: a few scripts' worth, with room to spare.
constexpr uint32_t SLOTS = 256;

// What a timer's signal finds of its alarm. The signal carries the slot and
// the slot's generation at the time the timer was made, so a late signal of
// a deleted timer finds another generation and does nothing.
struct Slot {
    std::atomic<uint32_t> generation;
    std::atomic<bool> taken;
    std::atomic<ThreadAlarm::Ring> ring;
    std::atomic<void*> context;
};
Slot slots[SLOTS];

std::atomic<bool> handlerInstalled{false};

int alarmSignal() { return SIGRTMIN + 4; }

void onAlarmSignal(int, siginfo_t* info, void*) {
    if (info->si_code != SI_TIMER) return;
    const int savedErrno = errno;
    const uintptr_t value = reinterpret_cast<uintptr_t>(info->si_value.sival_ptr);
    const Slot& slot = slots[value % SLOTS];
    if (slot.taken.load() && slot.generation.load() == value / SLOTS) {
        ThreadAlarm::Ring ring = slot.ring.load();
        if (ring) ring(slot.context.load());
    }
    errno = savedErrno;
}

bool installHandler() {
    if (handlerInstalled.load()) return true;
    struct sigaction action = {};
    action.sa_sigaction = &onAlarmSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    if (sigaction(alarmSignal(), &action, nullptr) != 0) return false;
    handlerInstalled.store(true);
    return true;
}

timespec fromMilliseconds(uint32_t ms) {
    timespec t;
    t.tv_sec = static_cast<time_t>(ms / 1000);
    t.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    return t;
}

// The calling thread's id, asked of the system once per thread.
int currentThread() {
    thread_local int id = 0;
    if (id == 0) id = static_cast<int>(syscall(SYS_gettid));
    return id;
}

}  // namespace

ThreadAlarm::ThreadAlarm(Ring ring, void* context) noexcept : ring_(ring), context_(context) {}

ThreadAlarm::~ThreadAlarm() { deleteTimer(); }

bool ThreadAlarm::makeTimer() noexcept {
    if (!installHandler()) return false;
    for (uint32_t i = 0; i < SLOTS; ++i) {
        bool taken = false;
        if (!slots[i].taken.compare_exchange_strong(taken, true)) continue;
        Slot& slot = slots[i];
        slot.ring.store(ring_);
        slot.context.store(context_);
        const uintptr_t generation = slot.generation.load();

        sigevent event = {};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = alarmSignal();
        event._sigev_un._tid = currentThread();
        event.sigev_value.sival_ptr = reinterpret_cast<void*>(generation * SLOTS + i);
        timer_t timer;
        if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) {
            slot.generation.fetch_add(1);
            slot.taken.store(false);
            return false;
        }
        timer_ = timer;
        thread_ = event._sigev_un._tid;
        slot_ = static_cast<int>(i);
        return true;
    }
    return false;
}

void ThreadAlarm::deleteTimer() noexcept {
    if (slot_ < 0) return;
    Slot& slot = slots[slot_];
    // From here on a signal of this timer finds another generation.
    slot.generation.fetch_add(1);
    timer_delete(static_cast<timer_t>(timer_));
    slot.ring.store(nullptr);
    slot.context.store(nullptr);
    slot.taken.store(false);
    slot_ = -1;
    timer_ = nullptr;
    armed_ = false;
}

bool ThreadAlarm::arm(uint32_t firstMs, uint32_t repeatMs) noexcept {
    // A timer's signal goes to the thread that made it.
    if (slot_ >= 0 && thread_ != currentThread()) deleteTimer();
    if (slot_ < 0 && !makeTimer()) return false;
    itimerspec when = {};
    when.it_value = fromMilliseconds(firstMs);
    // A zero time would disarm it instead.
    if (firstMs == 0) when.it_value.tv_nsec = 1;
    when.it_interval = fromMilliseconds(repeatMs);
    armed_ = timer_settime(static_cast<timer_t>(timer_), 0, &when, nullptr) == 0;
    return armed_;
}

void ThreadAlarm::disarm() noexcept {
    if (!armed_) return;
    const itimerspec never = {};
    timer_settime(static_cast<timer_t>(timer_), 0, &never, nullptr);
    armed_ = false;
}

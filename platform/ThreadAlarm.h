#pragma once

#include <atomic>
#include <cstdint>

// An alarm that interrupts the thread that arms it: once the first delay has
// passed, and then again after every repeat delay until it is disarmed, the
// ring function runs on that thread inside a signal handler, between any two
// machine instructions. It may therefore only do what a signal handler may:
// load and store lock-free atomics, read the clock, call Lua's lua_sethook,
// which Lua allows there, or write(2), _exit(2) and endProcessNow.
//
// The alarm must be armed, disarmed and destroyed on one thread; once armed
// there, it may be armed again from its own ring. A ring that
// was already on its way when the alarm was disarmed or destroyed may still
// arrive (disarmed: the ring function runs once more; destroyed: nothing
// runs), so the ring function checks that its time has really come.
class ThreadAlarm {
public:
    using Ring = void (*)(void* context);

    ThreadAlarm(Ring ring, void* context) noexcept;
    ~ThreadAlarm();
    ThreadAlarm(const ThreadAlarm&) = delete;
    ThreadAlarm& operator=(const ThreadAlarm&) = delete;

    // Rings after firstMs milliseconds, then every repeatMs. False when the
    // system has no timer left for it: the alarm then never rings.
    bool arm(uint32_t firstMs, uint32_t repeatMs) noexcept;
    // No more rings.
    void disarm() noexcept;

private:
    bool makeTimer() noexcept;
    void deleteTimer() noexcept;

    Ring ring_;
    void* context_;
    // The slot in the table of live alarms through which the signal finds
    // this one; -1 while there is no timer.
    int slot_ = -1;
    // The thread the timer's signal goes to.
    int thread_ = 0;
    void* timer_ = nullptr;
    std::atomic<bool> armed_{false};
};

// The alarm that stops a script: it rings on the thread that armed it,
// after the first delay and then at every repeat, until it is disarmed or
// destroyed, and never for an alarm that is gone.
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/ThreadAlarm.h"

namespace {

using namespace std::chrono_literals;

int threadId() { return static_cast<int>(syscall(SYS_gettid)); }

// What a ring saw; only lock-free atomics, as in a signal handler.
struct Rings {
    std::atomic<int> count{0};
    std::atomic<int> thread{0};
    static void ring(void* context) {
        Rings* r = static_cast<Rings*>(context);
        r->thread.store(threadId());
        r->count.fetch_add(1);
    }
};

// Waits until the rings reach n, or a second has passed.
bool waitFor(const Rings& rings, int n) {
    const auto end = std::chrono::steady_clock::now() + 1s;
    while (rings.count.load() < n) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(ThreadAlarmTest, RingsOnItsThreadAfterTheDelayThenAtEveryRepeatUntilDisarmed) {
    Rings rings;
    ThreadAlarm alarm(&Rings::ring, &rings);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(alarm.arm(50, 5));
    ASSERT_TRUE(waitFor(rings, 1));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 49ms);
    EXPECT_EQ(rings.thread.load(), threadId());
    ASSERT_TRUE(waitFor(rings, 4));
    alarm.disarm();
    // A ring already on its way may still come.
    std::this_thread::sleep_for(20ms);
    const int after = rings.count.load();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(rings.count.load(), after);

    // Armed again, it rings again; a delay of 0 rings at once.
    ASSERT_TRUE(alarm.arm(0, 0));
    EXPECT_TRUE(waitFor(rings, after + 1));
}

// Each alarm rings on the thread that armed it, with its own context.
TEST(ThreadAlarmTest, EachRingsOnTheThreadThatArmedIt) {
    constexpr int THREADS = 4;
    Rings rings[THREADS];
    int ids[THREADS] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < THREADS; ++i) {
        threads.emplace_back([&, i] {
            ids[i] = threadId();
            ThreadAlarm alarm(&Rings::ring, &rings[i]);
            if (alarm.arm(10 + 5 * i, 0)) waitFor(rings[i], 1);
        });
    }
    for (std::thread& t : threads) t.join();
    for (int i = 0; i < THREADS; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rings[i].count.load(), 1);
        EXPECT_EQ(rings[i].thread.load(), ids[i]);
    }
}

// Once an alarm is destroyed it rings no more, whenever that was, and a new
// alarm made in its place (the same slot) rings only at its own time.
TEST(ThreadAlarmTest, AnAlarmRingsNoMoreOnceDestroyed) {
    for (int round = 0; round < 300; ++round) {
        Rings gone;
        int rungBefore = 0;
        {
            ThreadAlarm alarm(&Rings::ring, &gone);
            ASSERT_TRUE(alarm.arm(round % 3, 1));
            std::this_thread::sleep_for(std::chrono::microseconds(100 * (round % 5)));
            rungBefore = gone.count.load();
        }
        Rings next;
        ThreadAlarm alarm(&Rings::ring, &next);
        ASSERT_TRUE(alarm.arm(1000, 0));
        std::this_thread::sleep_for(2ms);
        EXPECT_LE(gone.count.load(), rungBefore + 1) << round;
        const int rungAfter = gone.count.load();
        std::this_thread::sleep_for(2ms);
        EXPECT_EQ(gone.count.load(), rungAfter) << round;
        EXPECT_EQ(next.count.load(), 0) << round;
    }
}

}  // namespace

#pragma once

// The steps of one library call that runs without Lua instructions (a
// pattern match, a repeat, a sort): every STEPS_BETWEEN_LOOKS of them the
// state's time budget is asked whether the call's time is spent, so that a
// single call cannot run on past it; and at the first step of a call that
// starts once the alarm has rung.

#include <atomic>
#include <cstddef>

#include "mission/script/ScriptBudget.h"

namespace scriptsteps {

// Steps between two looks at the clock: some microseconds of work.
constexpr long STEPS_BETWEEN_LOOKS = 4096;
// A step that compares, scans or copies this many bytes counts one step more.
constexpr long BYTES_PER_STEP = 32;

struct StepCount {
    lua_State* L;
    long toLook;
};

// A count for a call starting now. When the alarm has rung already, its
// first step asks the budget: a function that C calls many times, each time
// with a count of its own too short to reach a look (gmatch's iterator
// feeding the compiler, a comparator), stops at its next call as one long
// call would.
inline StepCount startCount(lua_State* L) {
    const bool rung = ScriptBudget::alarmFlag(L)->load(std::memory_order_relaxed);
    return StepCount{L, rung ? 0 : STEPS_BETWEEN_LOOKS};
}

// Counts steps; false once the call's time is spent.
[[gnu::always_inline]] inline bool count(StepCount& steps, long n) {
    steps.toLook -= n;
    if (steps.toLook > 0) return true;
    steps.toLook = STEPS_BETWEEN_LOOKS;
    return !ScriptBudget::timeIsUp(steps.L);
}

// The steps of work on so many bytes.
inline long stepsFor(std::ptrdiff_t bytes) { return 1 + static_cast<long>(bytes / BYTES_PER_STEP); }

}  // namespace scriptsteps

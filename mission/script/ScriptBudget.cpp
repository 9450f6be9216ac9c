#include "mission/script/ScriptBudget.h"

#include <lua.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/Clock.h"
#include "platform/EndingHelper.h"
#include "platform/StopSignals.h"

namespace {

// Lua instructions between two looks at the clock where the alarm cannot
// ring: some microseconds of script, so the look (tens of nanoseconds)
// costs nothing measurable.
constexpr int CHECK_EVERY = 1000;
// Bytes a script may grow by between two looks of the allocator at the
// clock: copying a megabyte takes well under a millisecond.
constexpr std::size_t LOOK_EVERY_BYTES = std::size_t{1} << 20;
// Once the time is spent: the largest block that may still grow, and how
// much in all, for the error message and its way out of the script (some
// hundred bytes an error, so a script that catches its errors gets hundreds
// before it gets "not enough memory" instead).
constexpr std::size_t GRACE_BLOCK = 1024;
constexpr std::size_t GRACE_BYTES = std::size_t{64} << 10;
// Milliseconds between rings once the time is spent, until the call is
// over: a ring can come while Lua counts down to its next hook and be lost.
constexpr uint32_t RING_AGAIN_MS = 10;
// (The alarm is not set and cleared at every call, which would cost two
// system calls each: set at a call's start, it stays set after the call; a
// ring during a later call that still has time sets it again for what is
// left, and a ring between calls leaves it unset until the next call.)

uint32_t timeLimit = SCRIPT_TIME_BUDGET_MS;
std::size_t memoryLimit = SCRIPT_MEMORY_BUDGET;
uint32_t graceLimit = SCRIPT_STOP_GRACE_MS;

// For states no budget made: never rings.
const std::atomic<bool> neverRings{false};

constexpr auto relaxed = std::memory_order_relaxed;

// Keeps the compiler from moving stores across it: what the alarm's handler
// may read after the fence is in place before it.
inline void fence() { std::atomic_signal_fence(std::memory_order_seq_cst); }

}  // namespace

ScriptBudget::ScriptBudget() : cap_(memoryLimit), milliseconds_(timeLimit), graceMs_(graceLimit) { setName(""); }

void ScriptBudget::setLimits(uint32_t milliseconds, std::size_t bytes, uint32_t graceMs) {
    memoryLimit = bytes;
    setTimeLimit(milliseconds, graceMs);
}

void ScriptBudget::setTimeLimit(uint32_t milliseconds, uint32_t graceMs) {
    timeLimit = milliseconds;
    graceLimit = graceMs;
}

void ScriptBudget::setName(const std::string& name) {
    const int n = std::snprintf(stopLine_, sizeof stopLine_, "Script %.256s would not stop when its time ran out\n",
                                name.empty() ? "(unnamed)" : name.c_str());
    stopLineLength_ = n < 0 ? 0 : std::min(static_cast<std::size_t>(n), sizeof stopLine_ - 1);
}

lua_State* ScriptBudget::newState() {
    lua_State* state = lua_newstate(&ScriptBudget::allocate, this);
    if (state) watchAtUsualPace(state);
    state_ = state;
    return state;
}

// Lua's allocator: a new size of 0 frees; growth past the cap, or once the
// call's time is spent, is refused while the script's own code runs (Lua
// then raises "not enough memory"). A shrink is never refused: Lua counts
// on it.
void* ScriptBudget::allocate(void* budget, void* block, std::size_t oldSize, std::size_t newSize) {
    ScriptBudget* b = static_cast<ScriptBudget*>(budget);
    if (newSize == 0) {
        std::free(block);
        b->used_ -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize && b->enforcing_.load(relaxed)) {
        if (b->used_ - oldSize + newSize > b->cap_ || b->refusedForTime(newSize - oldSize)) {
            b->refused_ = true;
            return nullptr;
        }
    }
    void* grown = std::realloc(block, newSize);
    if (grown) b->used_ = b->used_ - oldSize + newSize;
    return grown;
}

bool ScriptBudget::refusedForTime(std::size_t growth) {
    if (depth_.load(relaxed) == 0) return false;
    if (!expired_.load(relaxed)) {
        grownSinceLook_ += growth;
        if (grownSinceLook_ < LOOK_EVERY_BYTES) return false;
        grownSinceLook_ = 0;
        if (platformMilliseconds() - start_.load(relaxed) < milliseconds_.load(relaxed)) return false;
        // Setting a hook or stopping the collector allocates nothing.
        lua_State* running = running_.load(relaxed);
        expire(running ? running : state_);
    }
    if (growth > GRACE_BLOCK || growth > graceLeft_) return true;
    graceLeft_ -= growth;
    return false;
}

ScriptBudget* ScriptBudget::of(lua_State* state) {
    void* budget = nullptr;
    if (lua_getallocf(state, &budget) != &ScriptBudget::allocate) return nullptr;
    return static_cast<ScriptBudget*>(budget);
}

bool ScriptBudget::spent() const {
    if (expired_.load(relaxed)) return true;
    return depth_.load(relaxed) > 0 && platformMilliseconds() - start_.load(relaxed) >= milliseconds_.load(relaxed);
}

// The count hook. Coroutines inherit it from the thread that made them.
void ScriptBudget::watch(lua_State* state, lua_Debug* record) {
    ScriptBudget* b = of(state);
    if (!b->spent()) {
        // A coroutine left stopping at every step by an earlier call goes
        // back to the usual pace.
        if (lua_gethookmask(state) != LUA_MASKCOUNT || lua_gethookcount(state) != CHECK_EVERY)
            watchAtUsualPace(state);
        return;
    }
    // Again at every error on the way out: a collector step under way when
    // the time ran out sets its next threshold when it ends.
    b->expire(state);
    // A refused call is the caller's error, at the caller's line when that
    // is Lua code, as Lua's own errors of a call are.
    luaL_where(state, record->event == LUA_HOOKCALL ? 1 : 0);
    lua_pushstring(state, SCRIPT_RAN_TOO_LONG);
    lua_concat(state, 2);
    lua_error(state);
}

void ScriptBudget::watchAtUsualPace(lua_State* state) {
    lua_sethook(state, &ScriptBudget::watch, LUA_MASKCOUNT, CHECK_EVERY);
}

void ScriptBudget::stopAtNextStep(lua_State* state) {
    lua_sethook(state, &ScriptBudget::watch, LUA_MASKCOUNT | LUA_MASKCALL, 1);
}

// Every further instruction and call fails: an error a script's pcall
// caught comes back at the caller's next instruction. The collector rests
// (stopping it only sets its threshold, safe from the allocator too).
void ScriptBudget::expire(lua_State* state) {
    expired_.store(true, relaxed);
    stopAtNextStep(state);
    lua_gc(state, LUA_GCSTOP, 0);
    collectorStopped_ = true;
}

// Between calls the alarm goes unset; during a call that still has time
// (the alarm was set by an earlier call) it is set for what is left. Past
// the time it marks it spent, stops the running thread at its next
// instruction and keeps the backstop's count. Only what a signal handler
// may do: relaxed atomics, the clock, lua_sethook, write and
// endProcessNow.
void ScriptBudget::ring(void* budget) {
    ScriptBudget* b = static_cast<ScriptBudget*>(budget);
    if (b->depth_.load(relaxed) == 0) {
        b->alarmSet_.store(false, relaxed);
        return;
    }
    const uint32_t now = platformMilliseconds();
    const uint32_t start = b->start_.load(relaxed);
    const uint32_t elapsed = now - start;
    const uint32_t limit = b->milliseconds_.load(relaxed);
    const bool spent = elapsed >= limit;
    if (!b->alarm_.arm(spent ? RING_AGAIN_MS : limit - elapsed, 0)) b->alarmSet_.store(false, relaxed);
    if (!spent) return;
    b->expired_.store(true, relaxed);
    if (lua_State* thread = b->running_.load(relaxed)) stopAtNextStep(thread);
    // The backstop: time since the last ring (or since the time ran out)
    // counts when the script's own work runs now.
    const uint32_t last = b->lastLateRing_.load(relaxed);
    const uint32_t since = last != 0 ? last : start + limit;
    if (b->enforcing_.load(relaxed)) b->lateMs_.store(b->lateMs_.load(relaxed) + (now - since), relaxed);
    b->lastLateRing_.store(now == 0 ? 1 : now, relaxed);
    if (b->lateMs_.load(relaxed) >= b->graceMs_.load(relaxed)) b->endGameFromAlarm();
}

void ScriptBudget::endGameFromAlarm() const {
    std::size_t written = 0;
    while (written < stopLineLength_) {
        const ssize_t n = ::write(STDERR_FILENO, stopLine_ + written, stopLineLength_ - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // The ending helper, where the game started one, puts the desktop back
    // first. A stop signal noted before answers its own status.
    endProcessNow(statusAfterStopSignals(1));
}

bool ScriptBudget::enterThread(lua_State* state, lua_State* thread) {
    ScriptBudget* b = of(state);
    if (!b) return true;
    if (b->levels_ >= SCRIPT_MAX_NESTING) return false;
    ++b->levels_;
    b->running_.store(thread, relaxed);
    fence();
    // A ring just before the store stopped the thread that resumes.
    if (b->expired_.load(relaxed)) stopAtNextStep(thread);
    return true;
}

// Back in the thread that resumed: when the time ran out meanwhile, it
// fails at its next instruction too.
void ScriptBudget::leaveThread(lua_State* state) {
    ScriptBudget* b = of(state);
    if (!b) return;
    --b->levels_;
    b->running_.store(state, relaxed);
    fence();
    if (b->expired_.load(relaxed)) stopAtNextStep(state);
}

bool ScriptBudget::timeIsUp(lua_State* state) {
    ScriptBudget* b = of(state);
    if (!b || b->depth_.load(relaxed) == 0 || !b->spent()) return false;
    b->expire(state);
    return true;
}

const std::atomic<bool>* ScriptBudget::alarmFlag(lua_State* state) {
    ScriptBudget* b = of(state);
    return b ? &b->expired_ : &neverRings;
}

// The alarm may ring between any two steps here: the call's start time is
// in place before the call counts as running, and the alarm is set only
// when no ring has set it since. (A ring comes only while the alarm is
// set, so none comes between the look at alarmSet_ and its store.)
ScriptBudget::Call::Call(ScriptBudget& budget, lua_State* state)
    : budget_(budget),
      state_(state),
      outer_(budget.depth_.load(relaxed) > 0 ? budget.running_.load(relaxed) : nullptr),
      wasEnforcing_(budget.enforcing_.load(relaxed)) {
    const int depth = budget_.depth_.load(relaxed);
    if (depth == 0) {
        // A new time limit (a test's) sets the alarm anew: one an earlier
        // call left set may ring later than this call's end.
        if (timeLimit != budget_.milliseconds_.load(relaxed)) {
            budget_.milliseconds_.store(timeLimit, relaxed);
            budget_.alarmSet_.store(false, relaxed);
        }
        budget_.graceMs_.store(graceLimit, relaxed);
        budget_.start_.store(platformMilliseconds(), relaxed);
        budget_.expired_.store(false, relaxed);
        budget_.lastLateRing_.store(0, relaxed);
        budget_.lateMs_.store(0, relaxed);
        budget_.grownSinceLook_ = 0;
        budget_.graceLeft_ = GRACE_BYTES;
        budget_.levels_ = 0;
        watchAtUsualPace(state);
    } else {
        ++budget_.levels_;
    }
    budget_.running_.store(state, relaxed);
    budget_.enforcing_.store(true, relaxed);
    fence();
    budget_.depth_.store(depth + 1, relaxed);
    fence();
    // A call from a host function once the time is spent (its work went on
    // past it) fails at once, on whichever thread it runs.
    if (depth > 0 && budget_.expired_.load(relaxed)) stopAtNextStep(state);
    if (depth == 0 && !budget_.alarmSet_.load(relaxed)) {
        budget_.alarmSet_.store(true, relaxed);
        fence();
        if (!budget_.alarm_.arm(budget_.milliseconds_.load(relaxed), 0)) budget_.alarmSet_.store(false, relaxed);
    }
}

ScriptBudget::Call::~Call() {
    const int depth = budget_.depth_.load(relaxed) - 1;
    budget_.enforcing_.store(wasEnforcing_, relaxed);
    budget_.running_.store(outer_, relaxed);
    fence();
    budget_.depth_.store(depth, relaxed);
    fence();
    if (depth > 0) {
        --budget_.levels_;
        // Back in the thread that called the host function.
        if (outer_ && budget_.expired_.load(relaxed)) stopAtNextStep(outer_);
        return;
    }
    if (budget_.collectorStopped_) {
        budget_.collectorStopped_ = false;
        lua_gc(state_, LUA_GCRESTART, 0);
    }
    if (!budget_.refused_) return;
    // Lua 5.1 collects no garbage when memory runs out: what the failed
    // call left would fill the state until its next full cycle.
    budget_.refused_ = false;
    lua_gc(state_, LUA_GCCOLLECT, 0);
}

ScriptBudget::HostWork::HostWork(lua_State* state) : budget_(of(state)) {
    if (!budget_) return;
    wasEnforcing_ = budget_->enforcing_.load(relaxed);
    budget_->enforcing_.store(false, relaxed);
}

ScriptBudget::HostWork::~HostWork() {
    if (budget_) budget_->enforcing_.store(wasEnforcing_, relaxed);
}

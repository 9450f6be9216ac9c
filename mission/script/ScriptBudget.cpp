#include "mission/script/ScriptBudget.h"

#include <lua.hpp>

#include <cstdlib>

#include "platform/Clock.h"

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

}  // namespace

ScriptBudget::ScriptBudget() : cap_(memoryLimit), milliseconds_(timeLimit) {}

void ScriptBudget::setLimits(uint32_t milliseconds, std::size_t bytes) {
    timeLimit = milliseconds;
    memoryLimit = bytes;
}

lua_State* ScriptBudget::newState() {
    lua_State* state = lua_newstate(&ScriptBudget::allocate, this);
    if (state) lua_sethook(state, &ScriptBudget::watch, LUA_MASKCOUNT, CHECK_EVERY);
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
    if (newSize > oldSize && b->enforcing_) {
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
    if (depth_ == 0) return false;
    if (!expired_.load(std::memory_order_relaxed)) {
        grownSinceLook_ += growth;
        if (grownSinceLook_ < LOOK_EVERY_BYTES) return false;
        grownSinceLook_ = 0;
        if (platformMilliseconds() - start_.load(std::memory_order_relaxed) < milliseconds_) return false;
        // Setting a hook allocates nothing.
        expire(state_);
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
    if (expired_.load(std::memory_order_relaxed)) return true;
    return depth_ > 0 && platformMilliseconds() - start_.load(std::memory_order_relaxed) >= milliseconds_;
}

// The count hook. Coroutines inherit it from the thread that made them.
void ScriptBudget::watch(lua_State* state, lua_Debug*) {
    ScriptBudget* b = of(state);
    if (!b->spent()) {
        // A coroutine left on every instruction by an earlier call goes
        // back to the usual pace.
        if (lua_gethookcount(state) != CHECK_EVERY)
            lua_sethook(state, &ScriptBudget::watch, LUA_MASKCOUNT, CHECK_EVERY);
        return;
    }
    b->expire(state);
    luaL_where(state, 0);
    lua_pushstring(state, SCRIPT_RAN_TOO_LONG);
    lua_concat(state, 2);
    lua_error(state);
}

// Every further instruction fails: an error a script's pcall caught comes
// back at the caller's next instruction.
void ScriptBudget::expire(lua_State* state) {
    expired_.store(true, std::memory_order_relaxed);
    lua_sethook(state, &ScriptBudget::watch, LUA_MASKCOUNT, 1);
}

// Between calls the alarm goes unset; during a call that still has time
// (the alarm was set by an earlier call) it is set for what is left.
void ScriptBudget::ring(void* budget) {
    ScriptBudget* b = static_cast<ScriptBudget*>(budget);
    const int running = b->runningCount_.load();
    if (running == 0) {
        b->alarmSet_.store(false);
        return;
    }
    const uint32_t elapsed = platformMilliseconds() - b->start_.load();
    const bool spent = elapsed >= b->milliseconds_;
    if (!b->alarm_.arm(spent ? RING_AGAIN_MS : b->milliseconds_ - elapsed, 0)) b->alarmSet_.store(false);
    if (!spent) return;
    b->expired_.store(true);
    for (int i = 0; i < running && i < MAX_RUNNING; ++i) {
        if (lua_State* thread = b->running_[i].load())
            lua_sethook(thread, &ScriptBudget::watch, LUA_MASKCOUNT, 1);
    }
}

void ScriptBudget::pushRunning(lua_State* thread) {
    const int at = runningCount_.load(std::memory_order_relaxed);
    if (at < MAX_RUNNING) running_[at].store(thread);
    runningCount_.store(at + 1);
}

void ScriptBudget::popRunning() {
    const int at = runningCount_.load(std::memory_order_relaxed) - 1;
    runningCount_.store(at);
    if (at < MAX_RUNNING) running_[at].store(nullptr);
}

void ScriptBudget::enterThread(lua_State* state, lua_State* thread) {
    if (ScriptBudget* b = of(state)) b->pushRunning(thread);
}

void ScriptBudget::leaveThread(lua_State* state) {
    if (ScriptBudget* b = of(state)) b->popRunning();
}

bool ScriptBudget::timeIsUp(lua_State* state) {
    ScriptBudget* b = of(state);
    if (!b || b->depth_ == 0 || !b->spent()) return false;
    b->expire(state);
    return true;
}

// The alarm may ring between any two steps here: the call's start time is
// in place before the call counts as running, and the alarm is set only
// when no ring has set it since.
ScriptBudget::Call::Call(ScriptBudget& budget, lua_State* state)
    : budget_(budget), state_(state), wasEnforcing_(budget.enforcing_) {
    const bool outermost = budget_.depth_++ == 0;
    if (outermost) {
        budget_.start_.store(platformMilliseconds());
        budget_.expired_.store(false);
        budget_.grownSinceLook_ = 0;
        budget_.graceLeft_ = GRACE_BYTES;
        lua_sethook(state, &ScriptBudget::watch, LUA_MASKCOUNT, CHECK_EVERY);
    }
    budget_.pushRunning(state);
    if (outermost && !budget_.alarmSet_.exchange(true) && !budget_.alarm_.arm(budget_.milliseconds_, 0))
        budget_.alarmSet_.store(false);
    budget_.enforcing_ = true;
}

ScriptBudget::Call::~Call() {
    budget_.enforcing_ = wasEnforcing_;
    budget_.popRunning();
    if (--budget_.depth_ > 0 || !budget_.refused_) return;
    // Lua 5.1 collects no garbage when memory runs out: what the failed
    // call left would fill the state until its next full cycle.
    budget_.refused_ = false;
    lua_gc(state_, LUA_GCCOLLECT, 0);
}

ScriptBudget::HostWork::HostWork(lua_State* state) : budget_(of(state)) {
    if (!budget_) return;
    wasEnforcing_ = budget_->enforcing_;
    budget_->enforcing_ = false;
}

ScriptBudget::HostWork::~HostWork() {
    if (budget_) budget_->enforcing_ = wasEnforcing_;
}

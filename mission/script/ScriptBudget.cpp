#include "mission/script/ScriptBudget.h"

#include <lua.hpp>

#include <cstdlib>

#include "platform/Clock.h"

namespace {

// Lua instructions between two looks at the clock: some microseconds of
// script, so the look (tens of nanoseconds) costs nothing measurable. An
// instruction on a large string (a concatenation that finds its result
// among the strings the state holds, for one) may take milliseconds
// without growing anything, so the looks cannot be far apart.
constexpr int CHECK_EVERY = 1000;
// Bytes a script may grow by between two looks of the allocator at the
// clock: copying a megabyte takes well under a millisecond.
constexpr std::size_t LOOK_EVERY_BYTES = std::size_t{1} << 20;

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
        if (b->used_ - oldSize + newSize > b->cap_ || b->outOfTimeWhileGrowing(newSize - oldSize)) {
            b->refused_ = true;
            return nullptr;
        }
    }
    void* grown = std::realloc(block, newSize);
    if (grown) b->used_ = b->used_ - oldSize + newSize;
    return grown;
}

bool ScriptBudget::outOfTimeWhileGrowing(std::size_t growth) {
    if (depth_ == 0) return false;
    // Small growth passes even once the time is spent: the hook's own
    // error message needs it.
    grownSinceLook_ += growth;
    if (grownSinceLook_ < LOOK_EVERY_BYTES) return false;
    grownSinceLook_ = 0;
    if (!expired_ && platformMilliseconds() - start_ < milliseconds_) return false;
    // Setting a hook allocates nothing; a coroutine's own hook sees the
    // expired call at its next look.
    expire(state_);
    return true;
}

ScriptBudget* ScriptBudget::of(lua_State* state) {
    void* budget = nullptr;
    if (lua_getallocf(state, &budget) != &ScriptBudget::allocate) return nullptr;
    return static_cast<ScriptBudget*>(budget);
}

// The count hook. Coroutines inherit it from the thread that made them.
void ScriptBudget::watch(lua_State* state, lua_Debug*) {
    ScriptBudget* b = of(state);
    if (!b->expired_) {
        if (b->depth_ == 0 || platformMilliseconds() - b->start_ < b->milliseconds_) {
            // A coroutine left on every instruction by an earlier call
            // goes back to the usual pace.
            if (lua_gethookcount(state) != CHECK_EVERY)
                lua_sethook(state, &ScriptBudget::watch, LUA_MASKCOUNT, CHECK_EVERY);
            return;
        }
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
    expired_ = true;
    lua_sethook(state, &ScriptBudget::watch, LUA_MASKCOUNT, 1);
}

bool ScriptBudget::timeIsUp(lua_State* state) {
    ScriptBudget* b = of(state);
    if (!b || b->depth_ == 0) return false;
    if (!b->expired_ && platformMilliseconds() - b->start_ < b->milliseconds_) return false;
    b->expire(state);
    return true;
}

ScriptBudget::Call::Call(ScriptBudget& budget, lua_State* state)
    : budget_(budget), state_(state), wasEnforcing_(budget.enforcing_) {
    if (budget_.depth_++ == 0) {
        budget_.start_ = platformMilliseconds();
        budget_.expired_ = false;
        budget_.grownSinceLook_ = 0;
        lua_sethook(state, &ScriptBudget::watch, LUA_MASKCOUNT, CHECK_EVERY);
    }
    budget_.enforcing_ = true;
}

ScriptBudget::Call::~Call() {
    budget_.enforcing_ = wasEnforcing_;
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

#pragma once

// The time and memory a script may take, so that a campaign from anyone
// cannot freeze the game or fill the machine.
//
// Time: each call into a script (its file's first run, a hook, a briefing
// tick, a game-flow hook) may run SCRIPT_TIME_BUDGET_MS of wall-clock time,
// the game's work in the host functions it calls included. An alarm rings
// on the game's thread when the call's time is spent (and again every few
// milliseconds until the call is over; between calls at most once a budget,
// as it is not cleared when a call ends): it marks the time as spent and has
// Lua stop at its next instruction, in the coroutine that runs as in those
// that wait for it. The script then gets the Lua error "script ran too
// long", and from then on every further instruction of that call fails the
// same way, so a script's own pcall cannot keep it going. A call made from
// inside another (a hook run while the script makes a ship) shares the
// outer call's time. A count hook also looks at a monotonic clock every
// thousand Lua instructions, for a system that has no alarm to give.
//
// A single library call can run long without a Lua instruction in between.
// Once the time is spent the allocator refuses the script's growth (Lua
// raises a memory error, which the game reports as "script ran too long"),
// but for the few small blocks that the error itself takes; before the alarm
// it also looks at the clock after every megabyte the script grows by. The
// library functions that can run long without growing (sorting, the pattern
// functions, inserting into a table) count their own steps and ask
// timeIsUp.
//
// Memory: the state's allocator counts every byte the state holds and
// refuses to grow past SCRIPT_MEMORY_BUDGET while the script's own code
// runs; the script then gets Lua's "not enough memory" error, and once the
// call is over its garbage is collected, so the next call starts with what
// the script still holds. The game's own work on the state (saved
// variables, a host function's results) is never refused, so it cannot fail
// half-done.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/ThreadAlarm.h"

struct lua_State;
struct lua_Debug;

// Milliseconds one call into a script may run.
constexpr uint32_t SCRIPT_TIME_BUDGET_MS = 5000;
// Bytes one script's Lua state may hold; the demo's scripts use well under
// one megabyte.
constexpr std::size_t SCRIPT_MEMORY_BUDGET = std::size_t{64} << 20;
// The error a script gets when its call's time is spent.
constexpr const char* SCRIPT_RAN_TOO_LONG = "script ran too long";

class ScriptBudget {
public:
    // Takes the limits set now (setLimits) for the state it makes.
    ScriptBudget();
    ScriptBudget(const ScriptBudget&) = delete;
    ScriptBudget& operator=(const ScriptBudget&) = delete;

    // A new Lua state whose memory and time this budget watches; null when
    // none could be made. The budget must outlive the state.
    lua_State* newState();

    // Bytes the state holds now.
    std::size_t bytesInUse() const { return used_; }
    // Whether the last call into the script ran out of time; a call whose
    // memory was refused for that reason reports "script ran too long".
    bool ranOutOfTime() const { return expired_.load(std::memory_order_relaxed); }

    // One call into the script, for as long as it lives: the outermost one
    // starts the clock.
    class Call {
    public:
        Call(ScriptBudget& budget, lua_State* state);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        ScriptBudget& budget_;
        lua_State* state_;
        bool wasEnforcing_;
    };

    // The game's own work inside a host function: memory it asks of the
    // state is not refused. Does nothing on a state no budget made.
    class HostWork {
    public:
        explicit HostWork(lua_State* state);
        ~HostWork();
        HostWork(const HostWork&) = delete;
        HostWork& operator=(const HostWork&) = delete;

    private:
        ScriptBudget* budget_;
        bool wasEnforcing_ = false;
    };

    // For library functions that run long without Lua instructions (the
    // scripts' string functions): whether the time of the call running on the
    // state is spent. Never on a state no budget made, nor outside a call.
    // Once it is, every further instruction of that call fails as after the
    // hook's error; the caller raises SCRIPT_RAN_TOO_LONG itself.
    static bool timeIsUp(lua_State* state);

    // A coroutine of the state starts or goes on running (coroutine.resume),
    // and stops or yields again: while it runs, the alarm stops it too.
    // Between the two nothing may leave by a Lua error.
    static void enterThread(lua_State* state, lua_State* thread);
    static void leaveThread(lua_State* state);

    // The limits of the states made from now on; the game keeps the named
    // constants above, tests set small ones.
    static void setLimits(uint32_t milliseconds, std::size_t bytes);

private:
    static void* allocate(void* budget, void* block, std::size_t oldSize, std::size_t newSize);
    static void watch(lua_State* state, lua_Debug* record);
    // The alarm, in a signal handler on the game's thread.
    static void ring(void* budget);
    static ScriptBudget* of(lua_State* state);
    // Whether the time of the call running now is spent.
    bool spent() const;
    // Past the budget from now on: the hook fails every instruction.
    void expire(lua_State* state);
    // Whether growth by this many bytes is refused because the call's time
    // is spent; before the alarm, looks at the clock after every
    // LOOK_EVERY_BYTES of growth.
    bool refusedForTime(std::size_t growth);
    // The Lua threads running now, innermost last.
    void pushRunning(lua_State* thread);
    void popRunning();

    std::size_t used_ = 0;
    // Bytes grown since the allocator last looked at the clock.
    std::size_t grownSinceLook_ = 0;
    // Small blocks that may still grow once the time is spent.
    std::size_t graceLeft_ = 0;
    std::size_t cap_;
    uint32_t milliseconds_;
    std::atomic<uint32_t> start_{0};
    // The state made, whose hook the allocator sets when time is up.
    lua_State* state_ = nullptr;
    int depth_ = 0;
    bool enforcing_ = false;
    bool refused_ = false;
    // Set by the alarm or a look at the clock, read everywhere.
    std::atomic<bool> expired_{false};
    // The main thread of every call and each coroutine resumed inside it:
    // the alarm sets their hooks. Deeper nesting than this fails on Lua's
    // own limit of C calls first.
    static constexpr int MAX_RUNNING = 256;
    std::atomic<lua_State*> running_[MAX_RUNNING] = {};
    std::atomic<int> runningCount_{0};
    ThreadAlarm alarm_{&ScriptBudget::ring, this};
    // Whether the alarm will ring.
    std::atomic<bool> alarmSet_{false};
};

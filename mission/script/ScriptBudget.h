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
// Lua stop at its next instruction or call, in the coroutine that runs as in
// those that wait for it. The script then gets the Lua error "script ran too
// long", and from then on every further instruction of that call fails the
// same way, so a script's own pcall cannot keep it going; so does every call
// into a function, whoever makes it: a Lua instruction, or C code with no
// instruction in between (a library function's loop calling what the
// script handed it, a comparator, a replacement, print's tostring, load's
// reader, a handler, a metamethod the VM runs for C code). Every call passes
// Lua's own call hook, so no C loop makes a further call once the time is
// spent, and a costly C function or a host function handed over never runs
// again after it. A call made from inside another (a hook run while the
// script makes a ship) shares the outer call's time. A count hook also
// looks at a monotonic clock every thousand Lua instructions, for a system
// that has no alarm to give.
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
// A backstop for any C work that would not stop: once the time is spent, the
// alarm goes on ringing every few milliseconds, and each ring that finds the
// call in the script's own work (not in the game's work inside a host
// function, such as the speech tool in a briefing) counts the time since
// the last ring as late. Once SCRIPT_STOP_GRACE_MS are late, the game ends
// at once from the ring: a line on standard error names the script and says
// that it would not stop, the ending helper (platform/EndingHelper.h) puts
// the desktop back where the game started one, and the status is 1. Saves
// and settings are only ever written whole (a temporary file renamed), so
// nothing is left half written. So no script holds the game longer than its
// budget and the grace.
//
// Once the time is spent the collector is stopped until the call is over:
// the error's way out of every pcall the script stacked makes some garbage,
// and collector settings of the script's (collectgarbage's "setpause" 0 and
// a huge "setstepmul") would have each bit of it pay for a whole cycle over
// the script's heap.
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
#include <string>

#include "platform/ThreadAlarm.h"

struct lua_State;
struct lua_Debug;

// Milliseconds one call into a script may run.
constexpr uint32_t SCRIPT_TIME_BUDGET_MS = 5000;
// Milliseconds of the script's own work after its time is spent before the
// game ends. Once the time is spent every Lua instruction fails and the
// collector rests, so a script's way out takes some milliseconds (180
// stacked pcalls: under 10 ms); what can still run is one uncounted library
// call that was under way: a full collection of the largest heap the
// memory budget allows (60 ms for 59 MiB of tables), table.maxn over it
// (12 ms), one piece of a compile (a few ms). That is a tenth of the grace,
// with the sanitizers too, and stays well within it on a loaded two-core
// machine. Work of a host function does not count.
constexpr uint32_t SCRIPT_STOP_GRACE_MS = 2000;
// Bytes one script's Lua state may hold; the demo's scripts use well under
// one megabyte.
constexpr std::size_t SCRIPT_MEMORY_BUDGET = std::size_t{64} << 20;
// The error a script gets when its call's time is spent.
constexpr const char* SCRIPT_RAN_TOO_LONG = "script ran too long";
// The error a script gets for coroutines and calls nested deeper than the
// C stack allows (Lua's own message for its own limit).
constexpr const char* SCRIPT_NESTED_TOO_DEEP = "C stack overflow";
// Coroutines resumed and calls made into the script from host functions,
// one inside the other, in one call: Lua's own limit of nested C calls.
constexpr int SCRIPT_MAX_NESTING = 200;

class ScriptBudget {
public:
    // Takes the memory limit set now (setLimits) for the state it makes.
    ScriptBudget();
    ScriptBudget(const ScriptBudget&) = delete;
    ScriptBudget& operator=(const ScriptBudget&) = delete;

    // A new Lua state whose memory and time this budget watches; null when
    // none could be made. The budget must outlive the state.
    lua_State* newState();
    // The script's name, for the line the backstop writes.
    void setName(const std::string& name);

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
        lua_State* outer_;
        bool wasEnforcing_;
    };

    // The game's own work inside a host function: memory it asks of the
    // state is not refused, and the backstop leaves it alone. Does nothing
    // on a state no budget made.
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
    // scripts' string and table functions, the compiler's reader): whether
    // the time of the call running on the state is spent. Never on a state
    // no budget made, nor outside a call. Once it is, every further
    // instruction of that call fails as after the hook's error; the caller
    // raises SCRIPT_RAN_TOO_LONG itself.
    static bool timeIsUp(lua_State* state);
    // A flag that the alarm sets once the time of the state's call is spent:
    // a cheap look for a count of steps that starts. A state no budget made
    // gets one that is never set.
    static const std::atomic<bool>* alarmFlag(lua_State* state);

    // A coroutine of the state starts or goes on running (coroutine.resume
    // from the running thread), and stops or yields again: while it runs,
    // the alarm stops it. False, and nothing entered, when the nesting
    // would pass SCRIPT_MAX_NESTING. Between the two nothing may leave by a
    // Lua error.
    static bool enterThread(lua_State* state, lua_State* thread);
    static void leaveThread(lua_State* state);
    // Whether a call into the script from a host function would nest
    // deeper than SCRIPT_MAX_NESTING.
    bool nestedTooDeep() const { return depth_.load(std::memory_order_relaxed) > 0 && levels_ >= SCRIPT_MAX_NESTING; }

    // The time and grace of every call into a script that starts from now
    // on, and the memory of the states made from now on; the game keeps the
    // named constants above, tests set small ones (after their set-up has
    // run within the game's own).
    static void setLimits(uint32_t milliseconds, std::size_t bytes, uint32_t graceMs = SCRIPT_STOP_GRACE_MS);
    // The time and grace alone, of every call that starts from now on.
    static void setTimeLimit(uint32_t milliseconds, uint32_t graceMs = SCRIPT_STOP_GRACE_MS);

private:
    static void* allocate(void* budget, void* block, std::size_t oldSize, std::size_t newSize);
    static void watch(lua_State* state, lua_Debug* record);
    // The hook at its usual pace: every CHECK_EVERY instructions.
    static void watchAtUsualPace(lua_State* state);
    // Once the time is spent, the gate that every call passes: the hook at
    // every instruction and at every call into a function, whoever makes
    // it (a Lua instruction, a library function's loop in C, a metamethod
    // the VM runs for C code), so that each fails before it starts. Only
    // sets the hook: safe from the alarm's handler and the allocator.
    static void stopAtNextStep(lua_State* state);
    // The alarm, in a signal handler on the game's thread.
    static void ring(void* budget);
    static ScriptBudget* of(lua_State* state);
    // Whether the time of the call running now is spent.
    bool spent() const;
    // Past the budget from now on: the hook fails every instruction, and
    // the collector rests until the call is over.
    void expire(lua_State* state);
    // Whether growth by this many bytes is refused because the call's time
    // is spent; before the alarm, looks at the clock after every
    // LOOK_EVERY_BYTES of growth.
    bool refusedForTime(std::size_t growth);
    // In the alarm: the script's own work went on for the grace past its
    // time. Writes the line and ends the process.
    [[noreturn]] void endGameFromAlarm() const;

    std::size_t used_ = 0;
    // Bytes grown since the allocator last looked at the clock.
    std::size_t grownSinceLook_ = 0;
    // Small blocks that may still grow once the time is spent.
    std::size_t graceLeft_ = 0;
    std::size_t cap_;
    // The state made, whose hook the allocator sets when time is up.
    lua_State* state_ = nullptr;
    // Coroutines resumed and calls nested in the call running now.
    int levels_ = 0;
    bool refused_ = false;
    // Whether the collector was stopped when the time ran out.
    bool collectorStopped_ = false;

    // Shared with the alarm's handler, which runs on this thread: relaxed
    // atomics (plain loads and stores), ordered against the handler by
    // signal fences where it matters.
    // Calls into the script, one inside the other.
    std::atomic<int> depth_{0};
    // Whether the script's own work runs (not a host function's work).
    std::atomic<bool> enforcing_{false};
    std::atomic<uint32_t> start_{0};
    // The time and grace of the call running now, taken as it starts.
    std::atomic<uint32_t> milliseconds_;
    std::atomic<uint32_t> graceMs_;
    // Set by the alarm or a look at the clock, read everywhere.
    std::atomic<bool> expired_{false};
    // The Lua thread that runs now: the main thread, or the coroutine
    // resumed innermost. The alarm sets its hook; every thread the call
    // goes back to has its hook set on the way (leaveThread, the end of a
    // nested call).
    std::atomic<lua_State*> running_{nullptr};
    // Whether the alarm will ring.
    std::atomic<bool> alarmSet_{false};
    // The backstop's count: the last ring past the time (0: none yet), and
    // the milliseconds of the script's own work seen late.
    std::atomic<uint32_t> lastLateRing_{0};
    std::atomic<uint32_t> lateMs_{0};
    // The backstop's line, made when the name is set.
    char stopLine_[320] = {};
    std::size_t stopLineLength_ = 0;
    ThreadAlarm alarm_{&ScriptBudget::ring, this};
};

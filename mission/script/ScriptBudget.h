#pragma once

// The time and memory a script may take, so that a campaign from anyone
// cannot freeze the game or fill the machine.
//
// Time: each call into a script (its file's first run, a hook, a briefing
// tick, a game-flow hook) may run SCRIPT_TIME_BUDGET_MS of wall-clock time,
// the game's work in the host functions it calls included. A count hook
// looks at a monotonic clock every thousand Lua instructions; past the
// budget the script gets the Lua error "script ran too long", and from then
// on every further instruction of that call fails the same way, so a
// script's own pcall cannot keep it going. A call made from inside another
// (a hook run while the script makes a ship) shares the outer call's time.
//
// A single instruction or library call on a large string (`..`,
// string.upper, table.concat of megabytes) can take a good part of a second
// without a Lua instruction in between, so the allocator also looks at the
// clock after every megabyte the script grows by: once the call's time is
// spent, further growth is refused (Lua raises a memory error, which the
// game reports as "script ran too long") and the hook fails every further
// instruction.
//
// Memory: the state's allocator counts every byte the state holds and
// refuses to grow past SCRIPT_MEMORY_BUDGET while the script's own code
// runs; the script then gets Lua's "not enough memory" error, and once the
// call is over its garbage is collected, so the next call starts with what
// the script still holds. The game's own work on the state (saved
// variables, a host function's results) is never refused, so it cannot fail
// half-done.

#include <cstddef>
#include <cstdint>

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
    bool ranOutOfTime() const { return expired_; }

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

    // The limits of the states made from now on; the game keeps the named
    // constants above, tests set small ones.
    static void setLimits(uint32_t milliseconds, std::size_t bytes);

private:
    static void* allocate(void* budget, void* block, std::size_t oldSize, std::size_t newSize);
    static void watch(lua_State* state, lua_Debug* record);
    static ScriptBudget* of(lua_State* state);
    // Past the budget from now on: the hook fails every instruction.
    void expire(lua_State* state);
    // Counts the growth; whether the call's time is spent, looked at after
    // every LOOK_EVERY_BYTES of growth.
    bool outOfTimeWhileGrowing(std::size_t growth);

    std::size_t used_ = 0;
    // Bytes grown since the allocator last looked at the clock.
    std::size_t grownSinceLook_ = 0;
    std::size_t cap_;
    uint32_t milliseconds_;
    uint32_t start_ = 0;
    // The state made, whose hook the allocator sets when time is up.
    lua_State* state_ = nullptr;
    int depth_ = 0;
    bool enforcing_ = false;
    bool expired_ = false;
    bool refused_ = false;
};

#pragma once

// How the game's functions are offered to Lua scripts.
//
// The Lua library is C: its errors (a failed argument check, luaL_error)
// leave a function by longjmp, which skips C++ destructors, and a C++
// exception must never travel through its frames. So every host function
// comes in two halves, joined by hostFunction<F>:
//
//   struct Ship_setIff {
//       const char* id;       // only trivial members: nothing to destroy
//       int side;
//       void read(lua_State* L) {          // argument checks only
//           id = luaL_checkstring(L, 1);
//           side = checkIntArg(L, 2);
//       }
//       int run(lua_State* L) const;      // the work; pushes results
//   };
//   table.add("Ship_setIff", hostFunction<Ship_setIff>);
//
// read() may raise Lua errors and must not build anything that needs
// destroying. run() may use any C++ and may throw, but must not raise Lua
// errors (it only pushes its results and returns their count). An exception
// from run() is kept by the state's Script, a Lua error carries it out of the
// script, and the protected call that entered the script rethrows it to its
// C++ caller. A ScriptRefusal from run() is the script's own error instead:
// the script gets its message as a Lua error, and the game goes on.
//
// Every host function is entered through hostFunction<F>, the one gate
// between a script and the game:
// - no text longer than SCRIPT_TEXT_LIMIT gets through it: a game that keeps
//   what a script hands it (a caption, a name, a queued movie) keeps it
//   outside the script's memory budget, so every argument is bounded here,
//   whichever binding keeps it;
// - run() is the game's own work for the script's time budget
//   (ScriptBudget::HostWork): its memory is not refused, and the budget's
//   backstop leaves it alone.

#include <lua.hpp>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

// The longest text a script can hand to the game, in bytes: a caption, a
// name, a file name or a line to speak.
constexpr std::size_t SCRIPT_TEXT_LIMIT = 4096;

// What a host function's run() throws when the game refuses what the
// script asks (a queue that is full): the script gets the message as a Lua
// error of its own.
class ScriptRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace hostcall {

using Work = int (*)(lua_State*, void*);

// Runs work(L, function) as the game's own work and answers what it
// answers. When it throws, raises the Lua error instead: a ScriptRefusal's
// message as the script's own error, or the error that carries any other
// exception (kept by the state's Script) out to the protected call that
// entered the script.
int run(lua_State* L, Work work, void* function);

// Refuses every text argument longer than SCRIPT_TEXT_LIMIT with the
// library's argument error.
void checkTextArguments(lua_State* L);

template <class F>
int invoke(lua_State* L, void* function) {
    return static_cast<F*>(function)->run(L);
}

}  // namespace hostcall

template <class F>
int hostFunction(lua_State* L) {
    static_assert(std::is_trivially_destructible_v<F>,
                  "a host function's arguments must be plain values: Lua errors skip destructors");
    hostcall::checkTextArguments(L);
    F function{};
    function.read(L);
    return hostcall::run(L, &hostcall::invoke<F>, &function);
}

// The host functions that scripts of one kind get, by name. Binding code
// adds its functions before the scripts of its kind are made; a Script
// registers the whole table of its kind when it is built.
class HostFunctionTable {
public:
    struct Entry {
        std::string name;
        lua_CFunction function;
    };

    // Adds the function under that name, or puts it in place of the one
    // already there.
    void add(const std::string& name, lua_CFunction function);
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

// The tables of mission, game-flow and briefing scripts, made on first use.
HostFunctionTable& missionHostFunctions();
HostFunctionTable& gameflowHostFunctions();
HostFunctionTable& briefingHostFunctions();

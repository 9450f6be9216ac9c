#pragma once

#include <exception>
#include <string>
#include <vector>

#include "cockpit/cutscenes/ScriptCaller.h"
#include "core/Variable.h"
#include "mission/script/ScriptBudget.h"

struct lua_State;
class HostFunctionTable;

// One Lua state running one script file of one kind: a mission, game-flow
// or briefing script, each kind with its own host functions (HostFunction.h)
// beside the libraries of ScriptSandbox.h, within the time and memory of
// ScriptBudget.h.
//
// The game runs the file once, calls its global functions by name and moves
// saved variables in and out of a global table. Every entry into Lua is a
// protected call:
// - an error while the file runs is handed to the script's own _ALERT
//   function, or else written to standard error, and the game goes on;
// - an error in a called function is printed on standard output as it is
//   and ends the game with status 1 through the exit hook;
// - a script that runs past its time or memory gets the Lua error "script
//   ran too long" or "not enough memory", which goes the same two ways;
// - a C++ exception thrown by a host function reaches the caller of run,
//   call or callWithString, and the state stays usable.
//
// A script whose file is missing says so once and then does nothing.
class Script : public ScriptCaller {
public:
    enum Kind { MISSION = 0, GAMEFLOW = 1, BRIEFING = 2 };

    // kind: one of Kind (any other value: no host functions); savedVars:
    // published as the global table "savedvars" (null: no such global);
    // runNow: the file runs at once.
    Script(int kind, const std::string& path, const std::vector<Variable>* savedVars, bool runNow);
    virtual ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // Whether the file was found and the state made; nothing else happens
    // while it is false.
    bool isUsable() const { return usable_; }
    // The file; empty when it was missing.
    const std::string& getPath() const { return path_; }

    // Runs the file's top-level code once.
    void run();
    // Calls the global function of that name without arguments, or with one
    // text argument; results are dropped.
    void call(std::string name) override;
    void callWithString(std::string name, std::string argument);

    // Makes the global table tableName from the variables: strings, the
    // boolean true for exactly "true" (else false), numbers read from the
    // leading numeric part (0 when none); other types are skipped, a later
    // name replaces an earlier one. A null list makes no global.
    void restoreSavedVars(const std::string& tableName, const std::vector<Variable>* variables);
    // Refills the list from the global table tableName: booleans, numbers (as
    // "%lf") and texts, each as its own type, so a text that reads as a
    // number stays a text; entries of other values, and keys with no text
    // form, are left out. No table gives
    // an empty list; an unusable script leaves the list as it was.
    void collectSavedVars(const std::string& tableName, std::vector<Variable>& variables);

    // The state's panic function: prints the error on standard output as it
    // is and ends the game with status 1 through the exit hook.
    static int panic(lua_State* state);

    // What ends the game after a fatal script error; by default
    // exitProcess. It gets the status the game ends with: 1, or a stop
    // signal's noted before. Tests install one that records the status and
    // returns. Null puts the default back.
    using ExitHook = void (*)(int status);
    static void setExitHook(ExitHook hook);

    // The Script that owns the state, or null.
    static Script* fromState(lua_State* state);
    // Keeps an exception of a host function for the protected call that
    // entered the script; the first one kept wins.
    void keepException(std::exception_ptr exception);

private:
    void registerMission();
    void registerGameflow();
    void registerBriefing();
    void registerTable(const HostFunctionTable& table);
    void openLibraries();
    // Calls the function under its args arguments on the stack.
    void protectedCall(int args);
    // The error a protected call left on the stack, taken off it; empty
    // when status is 0.
    std::string takeError(int status);
    void rethrowKept();
    void reportRunError(const std::string& message);

    ScriptBudget budget_;
    lua_State* state_ = nullptr;
    bool usable_ = false;
    std::string path_;
    std::exception_ptr kept_;
};

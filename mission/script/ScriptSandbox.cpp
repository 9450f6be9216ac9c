#include "mission/script/ScriptSandbox.h"

#include <lua.hpp>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "mission/script/ScriptBudget.h"
#include "mission/script/ScriptSource.h"
#include "mission/script/ScriptStrings.h"
#include "mission/script/ScriptTables.h"

namespace {

const char* const STDOUT_TYPE = "io.stdout";
// Writes the arguments from first on to standard output: numbers as Lua
// writes them, everything else as a string. True, or nil and a message.
int writeArguments(lua_State* L, int first) {
    const int last = lua_gettop(L);
    bool written = true;
    for (int i = first; i <= last; ++i) {
        if (lua_type(L, i) == LUA_TNUMBER) {
            written = std::fprintf(stdout, LUA_NUMBER_FMT, lua_tonumber(L, i)) > 0 && written;
        } else {
            size_t length = 0;
            const char* text = luaL_checklstring(L, i, &length);
            written = std::fwrite(text, 1, length, stdout) == length && written;
        }
    }
    if (written) {
        lua_pushboolean(L, 1);
        return 1;
    }
    lua_pushnil(L);
    lua_pushliteral(L, "cannot write to standard output");
    return 2;
}

int ioWrite(lua_State* L) { return writeArguments(L, 1); }

int stdoutWrite(lua_State* L) {
    luaL_checkudata(L, 1, STDOUT_TYPE);
    return writeArguments(L, 2);
}

int stdoutFlush(lua_State* L) {
    luaL_checkudata(L, 1, STDOUT_TYPE);
    lua_pushboolean(L, std::fflush(stdout) == 0);
    return 1;
}

// io: write, and stdout with its write and flush.
void openConsole(lua_State* L) {
    lua_newtable(L);
    lua_pushcfunction(L, ioWrite);
    lua_setfield(L, -2, "write");

    lua_newuserdata(L, 0);
    luaL_newmetatable(L, STDOUT_TYPE);
    lua_newtable(L);
    lua_pushcfunction(L, stdoutWrite);
    lua_setfield(L, -2, "write");
    lua_pushcfunction(L, stdoutFlush);
    lua_setfield(L, -2, "flush");
    lua_pushvalue(L, -1);
    lua_setfield(L, -3, "__index");
    // getmetatable answers a table of its own with the same methods: a
    // __gc that a script put into the console's own metatable would run
    // with the hooks off, out of the budgets' reach, as the state closes.
    lua_newtable(L);
    lua_insert(L, -2);
    lua_setfield(L, -2, "__index");
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, -2);
    lua_setfield(L, -2, "stdout");

    lua_setglobal(L, LUA_IOLIBNAME);
}

// os: the clock and calendar functions of the full library, nothing else.
void openClock(lua_State* L) {
    lua_pushcfunction(L, luaopen_os);
    lua_pushstring(L, LUA_OSLIBNAME);
    lua_call(L, 1, 1);
    lua_newtable(L);
    for (const char* name : {"time", "clock", "date", "difftime"}) {
        lua_getfield(L, -2, name);
        lua_setfield(L, -2, name);
    }
    // The full table stays nowhere a script could reach: not in the
    // globals, nor among the loaded libraries.
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_pushvalue(L, -2);
    lua_setfield(L, -2, LUA_OSLIBNAME);
    lua_pop(L, 1);
    lua_setglobal(L, LUA_OSLIBNAME);
    lua_pop(L, 1);
}

// What load and loadstring answer for lua_load's status: the function, or
// nil and the message.
int answerLoad(lua_State* L, int status) {
    if (status == 0) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

// loadstring(s [, name]), for source text only, compiled in pieces within
// the time budget.
int loadText(lua_State* L) {
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    const char* name = luaL_optstring(L, 2, text);
    return answerLoad(L, loadSourceText(L, text, length, name));
}

// load(f [, name]): the chunk f hands out, for source text only, compiled
// in pieces within the time budget. Slot 3 keeps the piece in hand.
int loadPieces(lua_State* L) {
    const char* name = luaL_optstring(L, 2, "=(load)");
    luaL_checktype(L, 1, LUA_TFUNCTION);
    lua_settop(L, 3);
    return answerLoad(L, loadSourcePieces(L, 1, 3, name));
}

// xpcall(f, handler): the handler gets the message once f has unwound, in
// a protected call of its own. (Lua 5.1 runs it before unwinding, with the
// hooks off when the error came from the time budget's hook, so a handler
// that loops would never be stopped.) Without a debug library a handler
// sees only the message either way. As in Lua, a memory error skips the
// handler and a failing handler gives "error in error handling".
int callWithHandler(lua_State* L) {
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    lua_pushvalue(L, 1);
    const int status = lua_pcall(L, 0, LUA_MULTRET, 0);
    if (status == 0) {
        lua_pushboolean(L, 1);
        lua_replace(L, 1);
        lua_remove(L, 2);
        return lua_gettop(L);
    }
    if (status != LUA_ERRMEM) {
        lua_pushvalue(L, 2);
        lua_insert(L, -2);
        if (lua_pcall(L, 1, 1, 0) != 0) {
            lua_pop(L, 1);
            lua_pushliteral(L, "error in error handling");
        }
    }
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2;
}

// A coroutine's state as coroutine.status names it.
const char* statusOf(lua_State* L, lua_State* co) {
    if (L == co) return "running";
    switch (lua_status(co)) {
        case LUA_YIELD: return "suspended";
        case 0: {
            lua_Debug record;
            if (lua_getstack(co, 0, &record) > 0) return "normal";
            return lua_gettop(co) == 0 ? "dead" : "suspended";
        }
        default: return "dead";
    }
}

// Resumes co with the count values on top of L, as the library does, with
// co among the threads the time budget's alarm stops while it runs. Pushes
// what co yielded or returned and answers their count, or pushes the error
// and answers -1.
int resumeWatched(lua_State* L, lua_State* co, int count) {
    const char* status = statusOf(L, co);
    if (!lua_checkstack(co, count)) luaL_error(L, "too many arguments to resume");
    if (std::strcmp(status, "suspended") != 0) {
        lua_pushfstring(L, "cannot resume %s coroutine", status);
        return -1;
    }
    // The count of nested calls goes on from the resuming thread, as the
    // library's resume has it: deep nesting ends with Lua's "C stack
    // overflow" before the C stack does. The budget's own count takes in
    // calls nested through host functions too.
    if (!ScriptBudget::enterThread(L, co)) {
        lua_pushstring(L, SCRIPT_NESTED_TOO_DEEP);
        return -1;
    }
    lua_xmove(L, co, count);
    lua_setlevel(L, co);
    const int result = lua_resume(co, count);
    ScriptBudget::leaveThread(L);
    if (result != 0 && result != LUA_YIELD) {
        lua_xmove(co, L, 1);
        return -1;
    }
    const int results = lua_gettop(co);
    if (!lua_checkstack(L, results + 1)) luaL_error(L, "too many results to resume");
    lua_xmove(co, L, results);
    return results;
}

// coroutine.resume(co, ...): true and the results, or false and the error.
int resume(lua_State* L) {
    lua_State* co = lua_tothread(L, 1);
    luaL_argcheck(L, co, 1, "coroutine expected");
    const int results = resumeWatched(L, co, lua_gettop(L) - 1);
    if (results < 0) {
        lua_pushboolean(L, 0);
        lua_insert(L, -2);
        return 2;
    }
    lua_pushboolean(L, 1);
    lua_insert(L, -(results + 1));
    return results + 1;
}

// The function coroutine.wrap makes; its coroutine is upvalue 1. An error
// goes on to the caller, a text one with the caller's position.
int resumeWrapped(lua_State* L) {
    lua_State* co = lua_tothread(L, lua_upvalueindex(1));
    const int results = resumeWatched(L, co, lua_gettop(L));
    if (results >= 0) return results;
    if (lua_isstring(L, -1)) {
        luaL_where(L, 1);
        lua_insert(L, -2);
        lua_concat(L, 2);
    }
    return lua_error(L);
}

// coroutine.wrap(f)
int wrap(lua_State* L) {
    lua_State* co = lua_newthread(L);
    luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
    lua_pushvalue(L, 1);
    lua_xmove(L, co, 1);
    lua_pushcclosure(L, resumeWrapped, 1);
    return 1;
}

void replaceCoroutineFunctions(lua_State* L) {
    lua_getglobal(L, LUA_COLIBNAME);
    lua_pushcfunction(L, resume);
    lua_setfield(L, -2, "resume");
    lua_pushcfunction(L, wrap);
    lua_setfield(L, -2, "wrap");
    lua_pop(L, 1);
}

void removeGlobal(lua_State* L, const char* name) {
    lua_pushnil(L);
    lua_setglobal(L, name);
}

}  // namespace

void openScriptLibraries(lua_State* L) {
    const luaL_Reg whole[] = {
        {"", luaopen_base},
        {LUA_STRLIBNAME, luaopen_string},
        {LUA_MATHLIBNAME, luaopen_math},
        {LUA_TABLIBNAME, luaopen_table},
    };
    for (const luaL_Reg& library : whole) {
        lua_pushcfunction(L, library.func);
        lua_pushstring(L, library.name);
        lua_call(L, 1, 0);
    }
    lua_getglobal(L, LUA_STRLIBNAME);
    replaceStringFunctions(L);
    lua_pop(L, 1);
    lua_getglobal(L, LUA_TABLIBNAME);
    replaceTableFunctions(L);
    lua_pop(L, 1);
    replaceCoroutineFunctions(L);
    for (const char* name : {"dofile", "loadfile", "newproxy"}) removeGlobal(L, name);
    lua_register(L, "loadstring", loadText);
    lua_register(L, "load", loadPieces);
    lua_register(L, "xpcall", callWithHandler);
    lua_register(L, "unpack", unpackValues);
    openConsole(L);
    openClock(L);
}

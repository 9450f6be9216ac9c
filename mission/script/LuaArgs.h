#pragma once

// Argument checks shared by the host functions, beside the Lua auxiliary
// library's own (luaL_checklstring, luaL_checknumber). A failed check raises
// a Lua error with the library's wording and does not return; call them only
// from a host function's read().

#include <lua.hpp>

#include "core/IntRange.h"
#include "core/Vec3.h"

// The truth value of argument n (non-zero for true). Only a boolean passes:
// a number, a string or nil raises "bad argument #n to 'f' (boolean expected,
// got number)".
int luaL_checkboolean(lua_State* L, int n);

// The three numbers at first, first + 1 and first + 2 as a vector of floats.
Vec3 checkVec3Args(lua_State* L, int first);

// Argument n where the game wants a whole number: the number check, then
// truncateToInt.
int checkIntArg(lua_State* L, int n);


// The arguments most host functions read: an id at 1, and for IdAndArg one
// more value at 2 read by check (checkFlagArg, checkFloatArg, checkIntArg,
// checkVec3Args, checkTextArg).
struct IdArg {
    const char* id;
    void read(lua_State* L) { id = luaL_checkstring(L, 1); }
};

template <class T, T (*check)(lua_State*, int)>
struct IdAndArg {
    const char* id;
    T value;
    void read(lua_State* L) {
        id = luaL_checkstring(L, 1);
        value = check(L, 2);
    }
};

float checkFloatArg(lua_State* L, int n);
bool checkFlagArg(lua_State* L, int n);
const char* checkTextArg(lua_State* L, int n);

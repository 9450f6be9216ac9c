/*
 * Defines the shared argument checks, each a thin layer over the Lua auxiliary library that raises
 * its standard argument error for a wrong type.
 */
#include "mission/script/LuaArgs.h"

int luaL_checkboolean(lua_State* L, int n) {
    // The type must be exactly boolean, because lua_toboolean on its own would accept any value.
    if (lua_type(L, n) != LUA_TBOOLEAN) luaL_typerror(L, n, "boolean");
    return lua_toboolean(L, n);
}

Vec3 checkVec3Args(lua_State* L, int first) {
    const float x = static_cast<float>(luaL_checknumber(L, first));
    const float y = static_cast<float>(luaL_checknumber(L, first + 1));
    const float z = static_cast<float>(luaL_checknumber(L, first + 2));
    return Vec3(x, y, z);
}

int checkIntArg(lua_State* L, int n) { return truncateToInt(luaL_checknumber(L, n)); }

float checkFloatArg(lua_State* L, int n) { return static_cast<float>(luaL_checknumber(L, n)); }

bool checkFlagArg(lua_State* L, int n) { return luaL_checkboolean(L, n) != 0; }

const char* checkTextArg(lua_State* L, int n) { return luaL_checkstring(L, n); }

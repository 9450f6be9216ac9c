#include "mission/script/ScriptTables.h"

#include <lua.hpp>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdlib>

#include "mission/script/ScriptBudget.h"
#include "mission/script/ScriptSteps.h"

// Lua errors leave these functions by a long jump: nothing here needs
// destroying.

namespace {

using scriptsteps::count;
using scriptsteps::startCount;
using scriptsteps::StepCount;
using scriptsteps::stepsFor;

// The table is argument 1, the comparator (or nil) argument 2.
constexpr int TABLE = 1;
constexpr int COMPARATOR = 2;

[[noreturn]] void ranTooLong(lua_State* L) {
    luaL_error(L, "%s", SCRIPT_RAN_TOO_LONG);
    std::abort();  // luaL_error does not return
}

[[noreturn]] void notAnOrder(lua_State* L) {
    luaL_error(L, "invalid order function for sorting");
    std::abort();  // luaL_error does not return
}

// The steps of comparing the values at stack indices a and b: a string
// comparison runs over the shorter of the two.
long comparisonSteps(lua_State* L, int a, int b) {
    if (lua_type(L, a) != LUA_TSTRING || lua_type(L, b) != LUA_TSTRING) return 1;
    return stepsFor(static_cast<std::ptrdiff_t>(std::min(lua_objlen(L, a), lua_objlen(L, b))));
}

struct Sort {
    lua_State* L;
    StepCount steps;

    // Whether the value at stack index a goes before the one at b (indices
    // from the top, as -1).
    bool less(int a, int b) {
        const int top = lua_gettop(L);
        a = top + a + 1;
        b = top + b + 1;
        if (!count(steps, comparisonSteps(L, a, b))) ranTooLong(L);
        if (lua_isnil(L, COMPARATOR)) return lua_lessthan(L, a, b);
        lua_pushvalue(L, COMPARATOR);
        lua_pushvalue(L, a);
        lua_pushvalue(L, b);
        lua_call(L, 2, 1);
        const bool result = lua_toboolean(L, -1);
        lua_pop(L, 1);
        return result;
    }

    void get(int i) { lua_rawgeti(L, TABLE, i); }
    // t[i] = the top value, t[j] = the one below it; pops both.
    void set2(int i, int j) {
        lua_rawseti(L, TABLE, i);
        lua_rawseti(L, TABLE, j);
    }

    // Quicksort of t[lo..up] with the median of three as pivot, recursing
    // into the smaller part and looping on the larger.
    void range(int lo, int up) {
        while (lo < up) {
            // Order t[lo] and t[up].
            get(lo);
            get(up);
            if (less(-1, -2)) set2(lo, up);
            else lua_pop(L, 2);
            if (up - lo == 1) return;
            // Then the middle one between them.
            int i = static_cast<int>((static_cast<long long>(lo) + up) / 2);
            get(i);
            get(lo);
            if (less(-2, -1)) {
                set2(i, lo);
            } else {
                lua_pop(L, 1);
                get(up);
                if (less(-1, -2)) set2(i, up);
                else lua_pop(L, 2);
            }
            if (up - lo == 2) return;
            // The middle one is the pivot: it goes to up - 1, and the
            // elements from lo + 1 to up - 2 are parted around it.
            get(i);
            lua_pushvalue(L, -1);
            get(up - 1);
            set2(i, up - 1);
            i = lo;
            int j = up - 1;
            for (;;) {
                // Up from lo while t[i] < pivot.
                while (get(++i), less(-1, -2)) {
                    if (i > up) notAnOrder(L);
                    lua_pop(L, 1);
                }
                // Down from up - 1 while pivot < t[j].
                while (get(--j), less(-3, -1)) {
                    if (j < lo) notAnOrder(L);
                    lua_pop(L, 1);
                }
                if (j < i) {
                    lua_pop(L, 3);
                    break;
                }
                set2(i, j);
            }
            get(up - 1);
            get(i);
            set2(up - 1, i);
            // t[lo..i-1] <= t[i] <= t[i+1..up]: the smaller part first.
            if (i - lo < up - i) {
                j = lo;
                i = i - 1;
                lo = i + 2;
            } else {
                j = i + 1;
                i = up;
                up = j - 2;
            }
            range(j, i);
        }
    }
};

int sort(lua_State* L) {
    luaL_checktype(L, TABLE, LUA_TTABLE);
    const int n = luaL_getn(L, TABLE);
    // The recursion goes as deep as log2 of the length.
    luaL_checkstack(L, 40, "");
    if (!lua_isnoneornil(L, COMPARATOR)) luaL_checktype(L, COMPARATOR, LUA_TFUNCTION);
    lua_settop(L, 2);
    Sort s{L, startCount(L)};
    s.range(1, n);
    return 0;
}

// table.insert(t, v) appends; table.insert(t, pos, v) moves t[pos..] up by
// one, from a position past the end on growing the length to it.
int insert(lua_State* L) {
    luaL_checktype(L, TABLE, LUA_TTABLE);
    int end = luaL_getn(L, TABLE) + 1;
    int pos = end;
    switch (lua_gettop(L)) {
        case 2: break;
        case 3: {
            pos = luaL_checkint(L, 2);
            if (pos > end) end = pos;
            StepCount steps = startCount(L);
            for (int i = end; i > pos; --i) {
                if (!count(steps, 1)) ranTooLong(L);
                lua_rawgeti(L, TABLE, i - 1);
                lua_rawseti(L, TABLE, i);
            }
            break;
        }
        default: return luaL_error(L, "wrong number of arguments to 'insert'");
    }
    lua_rawseti(L, TABLE, pos);
    return 0;
}

// table.foreachi(t, f): f(i, t[i]) for i from 1 to #t, until f answers
// something other than nil, which is then the result. Counted: #t may be
// 2^29 for a table of thirty keys, and f a C function that runs no Lua
// instruction.
int foreachIndex(lua_State* L) {
    luaL_checktype(L, TABLE, LUA_TTABLE);
    const int n = luaL_getn(L, TABLE);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    StepCount steps = startCount(L);
    for (int i = 1; i <= n; ++i) {
        if (!count(steps, 1)) ranTooLong(L);
        lua_pushvalue(L, 2);
        lua_pushinteger(L, i);
        lua_rawgeti(L, TABLE, i);
        lua_call(L, 2, 1);
        if (!lua_isnil(L, -1)) return 1;
        lua_pop(L, 1);
    }
    return 0;
}

// table.foreach(t, f): f(k, v) for every pair in next's order, until f
// answers something other than nil. Counted as foreachi.
int foreachPair(lua_State* L) {
    luaL_checktype(L, TABLE, LUA_TTABLE);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    StepCount steps = startCount(L);
    lua_pushnil(L);
    while (lua_next(L, TABLE)) {
        if (!count(steps, 1)) ranTooLong(L);
        lua_pushvalue(L, 2);
        lua_pushvalue(L, -3);
        lua_pushvalue(L, -3);
        lua_call(L, 2, 1);
        if (!lua_isnil(L, -1)) return 1;
        lua_pop(L, 2);
    }
    return 0;
}

}  // namespace

int unpackValues(lua_State* L) {
    luaL_checktype(L, TABLE, LUA_TTABLE);
    const int first = luaL_optint(L, 2, 1);
    const int last = luaL_opt(L, luaL_checkint, 3, luaL_getn(L, TABLE));
    if (first > last) return 0;
    const long long n = static_cast<long long>(last) - first + 1;
    if (n >= INT_MAX || !lua_checkstack(L, static_cast<int>(n))) return luaL_error(L, "too many results to unpack");
    for (long long i = first; i <= last; ++i) lua_rawgeti(L, TABLE, static_cast<int>(i));
    return static_cast<int>(n);
}

void replaceTableFunctions(lua_State* L) {
    const luaL_Reg functions[] = {
        {"sort", sort}, {"insert", insert}, {"foreachi", foreachIndex}, {"foreach", foreachPair}};
    for (const luaL_Reg& f : functions) {
        lua_pushcfunction(L, f.func);
        lua_setfield(L, -2, f.name);
    }
}

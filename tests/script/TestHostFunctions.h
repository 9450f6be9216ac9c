#pragma once

// Host functions that the script tests give mission scripts.

#include <lua.hpp>

#include <chrono>
#include <string>

#include "core/Exceptions.h"
#include "core/Vec3.h"
#include "mission/script/HostFunction.h"
#include "mission/script/LuaArgs.h"
#include "mission/script/Script.h"

namespace scripttest {

// Reads argument 1 with the check and answers what it read:
// Test_flag(b) with the boolean check (1 or 0), Test_whole(n) with the
// whole-number check.
template <int (*Check)(lua_State*, int)>
struct AnswerChecked {
    int value;
    void read(lua_State* L) { value = Check(L, 1); }
    int run(lua_State* L) const {
        lua_pushnumber(L, value);
        return 1;
    }
};
using TestFlag = AnswerChecked<luaL_checkboolean>;
using TestWhole = AnswerChecked<checkIntArg>;

// The vector the last Test_vector(_, x, y, z) read.
inline Vec3& lastVector() {
    static Vec3 v;
    return v;
}

struct TestVector {
    Vec3 v;
    void read(lua_State* L) { v = checkVec3Args(L, 2); }
    int run(lua_State*) const {
        lastVector() = v;
        return 0;
    }
};

// Test_throw(): the game fails with OutOfBoundsException("test table").
struct TestThrow {
    void read(lua_State*) {}
    int run(lua_State*) const { throw OutOfBoundsException("test table"); }
};

// How many CallHookGuards have been destroyed.
inline int& guardsDestroyed() {
    static int count = 0;
    return count;
}

struct CallHookGuard {
    ~CallHookGuard() { ++guardsDestroyed(); }
};

// Test_callHook(name): calls the script's function of that name from inside
// the game, holding an object that must be destroyed afterwards, as making
// a ship runs its oncreate hook.
struct TestCallHook {
    const char* name;
    void read(lua_State* L) { name = luaL_checkstring(L, 1); }
    int run(lua_State* L) const {
        CallHookGuard guard;
        Script::fromState(L)->call(name);
        return 0;
    }
};

// Test_bigString(n): the game answers a string of n bytes, pushed by its own
// work, which the script's memory budget does not refuse.
struct TestBigString {
    int length;
    void read(lua_State* L) { length = checkIntArg(L, 1); }
    int run(lua_State* L) const {
        const std::string text(static_cast<size_t>(length), 'x');
        lua_pushlstring(L, text.data(), text.size());
        return 1;
    }
};

// Keeps the processor busy for so many milliseconds.
inline void spinFor(double ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(ms);
    while (std::chrono::steady_clock::now() < end) {
    }
}

// Test_spin(ms): C work that counts no steps and is no host function's
// work, as a library function that would never stop: only the budget's
// backstop ends it once the time is spent.
inline int testSpin(lua_State* L) {
    spinFor(luaL_checknumber(L, 1));
    return 0;
}

// Test_spinHost(ms): the same work as the game's own in a host function,
// such as the speech tool in a briefing: it runs to its end.
struct TestSpinHost {
    double ms;
    void read(lua_State* L) { ms = luaL_checknumber(L, 1); }
    int run(lua_State*) const {
        spinFor(ms);
        return 0;
    }
};

// Milliseconds each call of Test_slow and Test_busy takes.
inline double& calleeCostMs() {
    static double ms = 20;
    return ms;
}

// What Test_slow and Test_busy answer, so that every C route that calls them
// goes on calling: the first argument when it is a string (a replacement, a
// text to print), a blank when there is none (a piece of source for load),
// else nothing (no stop for foreach, false for a comparison).
inline int answerAsACallee(lua_State* L) {
    if (lua_gettop(L) == 0) {
        lua_pushliteral(L, " ");
        return 1;
    }
    if (lua_type(L, 1) != LUA_TSTRING) return 0;
    lua_pushvalue(L, 1);
    return 1;
}

// Test_slow(...): a host function that takes calleeCostMs(), the game's own
// work (as the speech tool in a briefing), handed to a C route as its
// callee.
struct TestSlow {
    void read(lua_State*) {}
    int run(lua_State* L) const {
        spinFor(calleeCostMs());
        return answerAsACallee(L);
    }
};

// Test_busy(...): the same as C work of the script's own, as a library
// function that takes long (collectgarbage over a large heap): the budget's
// backstop counts it.
inline int testBusy(lua_State* L) {
    spinFor(calleeCostMs());
    return answerAsACallee(L);
}

inline void addTestHostFunctions() {
    HostFunctionTable& t = missionHostFunctions();
    t.add("Test_flag", hostFunction<TestFlag>);
    t.add("Test_whole", hostFunction<TestWhole>);
    t.add("Test_vector", hostFunction<TestVector>);
    t.add("Test_throw", hostFunction<TestThrow>);
    t.add("Test_callHook", hostFunction<TestCallHook>);
    t.add("Test_bigString", hostFunction<TestBigString>);
    t.add("Test_spin", testSpin);
    t.add("Test_spinHost", hostFunction<TestSpinHost>);
    t.add("Test_slow", hostFunction<TestSlow>);
    t.add("Test_busy", testBusy);
}

}  // namespace scripttest

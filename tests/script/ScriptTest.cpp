#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include "tests/script/ScriptTestSupport.h"

namespace {

using scripttest::ScriptTest;

// Answers 42 wherever the game offers it; a library function of the same
// name must take its place.
struct Shadowed {
    void read(lua_State*) {}
    int run(lua_State* L) const {
        lua_pushnumber(L, 42);
        return 1;
    }
};

// Each kind sees its own table and the libraries base, io, string, math,
// table and os; no package library (so no require) and no debug library.
TEST_F(ScriptTest, KindsAndLibraries) {
    missionHostFunctions().add("Kind_mission", hostFunction<Shadowed>);
    gameflowHostFunctions().add("Kind_gameflow", hostFunction<Shadowed>);
    briefingHostFunctions().add("Kind_briefing", hostFunction<Shadowed>);
    missionHostFunctions().add("tostring", hostFunction<Shadowed>);
    write(
        "probe = { mission = type(Kind_mission), gameflow = type(Kind_gameflow), briefing = type(Kind_briefing),\n"
        "  libraries = type(print) .. type(io.write) .. type(string.format) .. type(math.floor)\n"
        "    .. type(table.insert) .. type(os.time),\n"
        "  require = type(require), debug = type(debug), package = type(package),\n"
        "  shadow = type(tostring(1)) }\n");
    struct Case {
        int kind;
        const char* present;
    } cases[] = {{Script::MISSION, "mission"}, {Script::GAMEFLOW, "gameflow"}, {Script::BRIEFING, "briefing"}, {7, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Script script(c.kind, "t.lua", nullptr, true);
        auto probe = collect(script);
        for (const char* kind : {"mission", "gameflow", "briefing"})
            EXPECT_EQ(probe[kind].getValue(), std::string(kind) == c.present ? "function" : "nil") << kind;
        EXPECT_EQ(probe["libraries"].getValue(), "functionfunctionfunctionfunctionfunctionfunction");
        EXPECT_EQ(probe["require"].getValue(), "nil");
        EXPECT_EQ(probe["debug"].getValue(), "nil");
        EXPECT_EQ(probe["package"].getValue(), "nil");
        EXPECT_EQ(probe["shadow"].getValue(), "string");
    }
}

TEST_F(ScriptTest, RunsOnceThenCallsByName) {
    write(
        "runs = (runs or 0) + 1\n"
        "probe = { runs = runs, calls = 0 }\n"
        "function bump() probe.calls = probe.calls + 1 end\n"
        "function hook(id) probe.last = id end\n");
    Script script(Script::MISSION, "t.lua", nullptr, true);
    script.call("bump");
    script.call("bump");
    script.callWithString("hook", "ship 7");
    auto probe = collect(script);
    EXPECT_EQ(probe["runs"].getValue(), "1.000000");
    EXPECT_EQ(probe["calls"].getValue(), "2.000000");
    EXPECT_EQ(probe["last"].getValue(), "ship 7");
    EXPECT_TRUE(exits().empty());

    Script later(Script::MISSION, "t.lua", nullptr, false);
    EXPECT_TRUE(collect(later).empty()) << "created without running";
    later.run();
    EXPECT_EQ(collect(later)["runs"].getValue(), "1.000000");
}

// An error in a called function prints the library's message as it is and
// ends the game with status 1; with the recording hook the game goes on and
// the state still answers.
TEST_F(ScriptTest, AnErrorInACallEndsTheGame) {
    write(
        "function broken() error('hook broke') end\n"
        "function thrown() error({}) end\n"
        "function badFlag() Test_flag(1) end\n"
        "function fine(v) probe = { v = v } end\n");
    Script script(Script::MISSION, "t.lua", nullptr, true);
    struct Case {
        const char* function;
        const char* printed;
    } cases[] = {
        {"nothere", "attempt to call a nil value"},
        {"broken", "t.lua:1: hook broke"},
        {"thrown", "(error object is not a string)"},
        {"badFlag", "t.lua:3: bad argument #1 to 'Test_flag' (boolean expected, got number)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        exits().clear();
        testing::internal::CaptureStdout();
        script.callWithString(c.function, "x");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_EQ(exits(), std::vector<int>{1});
        script.callWithString("fine", c.function);
        EXPECT_EQ(collect(script)["v"].getValue(), c.function);
    }
}

// The mended fault: a hook that fails while the game is inside a host
// function (making a ship from the file's first run) is reported where it
// happens; the host function's own objects are destroyed as it returns.
TEST_F(ScriptTest, AHookFailingInsideAHostFunctionStaysThere) {
    write(
        "function made(id) error('no ship') end\n"
        "Test_callHook('made')\n"
        "probe = { after = true }\n");
    scripttest::guardsDestroyed() = 0;
    testing::internal::CaptureStdout();
    Script script(Script::MISSION, "t.lua", nullptr, true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "t.lua:1: no ship");
    EXPECT_EQ(exits(), std::vector<int>{1});
    EXPECT_EQ(scripttest::guardsDestroyed(), 1);
    EXPECT_EQ(collect(script)["after"].getValue(), "true");
}

// A C++ exception of a host function reaches the game's caller unchanged,
// from a call, through a script's own pcall and from the file's run; the
// state keeps working. Thrown out of the constructor's run, nothing leaks.
TEST_F(ScriptTest, AHostFunctionsExceptionReachesTheCaller) {
    write(
        "function viaCall() Test_throw() end\n"
        "function viaPcall() local ok = pcall(Test_throw); probe = { caught = ok } end\n"
        "function fine() probe = { fine = 1 } end\n");
    testsupport::writeFile("top.lua", "function fine() probe = { fine = 2 } end\nTest_throw()\n");
    Script calls(Script::MISSION, "t.lua", nullptr, true);
    Script top(Script::MISSION, "top.lua", nullptr, false);
    struct Case {
        const char* what;
        Script& script;
        void (*act)(Script&);
        const char* fine;
    } cases[] = {
        {"call", calls, [](Script& s) { s.call("viaCall"); }, "1.000000"},
        {"pcall in the script", calls, [](Script& s) { s.call("viaPcall"); }, "1.000000"},
        {"run", top, [](Script& s) { s.run(); }, "2.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.act(c.script);
            ADD_FAILURE() << "no exception";
        } catch (const OutOfBoundsException& e) {
            EXPECT_EQ(e.name, "test table");
        }
        c.script.call("fine");
        EXPECT_EQ(collect(c.script)["fine"].getValue(), c.fine);
    }
    EXPECT_THROW(Script(Script::MISSION, "top.lua", nullptr, true), OutOfBoundsException);
    EXPECT_TRUE(exits().empty());
}

// The argument checks: only a boolean passes the boolean check; whole
// numbers are truncated toward zero and held in the int range; vectors are
// three numbers narrowed to floats, numeric text included.
TEST_F(ScriptTest, ArgumentChecks) {
    write(
        "local function try(f, ...) local ok, v = pcall(f, ...); return v end\n"
        "probe = {\n"
        "  t = try(Test_flag, true), f = try(Test_flag, false), n = try(Test_flag, 1),\n"
        "  s = try(Test_flag, 'true'), z = try(Test_flag, nil),\n"
        "  w1 = try(Test_whole, 2.9), w2 = try(Test_whole, -2.9), w3 = try(Test_whole, 1e20),\n"
        "  w4 = try(Test_whole, -1e20), w5 = try(Test_whole, 0/0), w6 = try(Test_whole, '7.5'),\n"
        "  w7 = try(Test_whole, 'seven'),\n"
        "  long = try(Test_whole, string.rep(' ', 4095) .. '7'), over = try(Test_whole, string.rep(' ', 4096) .. '7'),\n"
        "  third = try(Test_vector, 0, 1, string.rep(' ', 4096) .. '2', 3) }\n"
        "Test_vector(0, 0.1, '2', -3)\n");
    Script script(Script::MISSION, "t.lua", nullptr, true);
    auto probe = collect(script);
    struct Case {
        const char* key;
        const char* value;  // exact, or a part of the error message
    } cases[] = {
        {"t", "1.000000"},
        {"f", "0.000000"},
        {"n", "bad argument #1 to '?' (boolean expected, got number)"},
        {"s", "boolean expected, got string"},
        {"z", "boolean expected, got nil"},
        {"w1", "2.000000"},
        {"w2", "-2.000000"},
        {"w3", "2147483647.000000"},
        {"w4", "-2147483648.000000"},
        {"w5", "0.000000"},
        {"w6", "7.000000"},
        {"w7", "number expected, got string"},
        // No text longer than 4 KiB reaches a host function, whichever
        // argument it is.
        {"long", "7.000000"},
        {"over", "bad argument #1 to '?' (text longer than 4096 bytes)"},
        {"third", "bad argument #3 to '?' (text longer than 4096 bytes)"},
    };
    for (const Case& c : cases) {
        const std::string got = probe[c.key].getValue();
        if (std::string(c.value).find("bad argument") != std::string::npos ||
            std::string(c.value).find("expected") != std::string::npos)
            EXPECT_NE(got.find(c.value), std::string::npos) << c.key << ": " << got;
        else
            EXPECT_EQ(got, c.value) << c.key;
    }
    EXPECT_EQ(scripttest::lastVector(), Vec3(0.1f, 2, -3));
}

TEST(TruncateToIntTest, TowardZeroWithinTheIntRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double in;
        int out;
    } cases[] = {{2.9, 2},           {-2.9, -2},          {0.5, 0},        {1e20, INT_MAX},   {-1e20, INT_MIN},
                 {2147483647.5, INT_MAX}, {-2147483648.9, INT_MIN}, {nan, 0}, {inf, INT_MAX}, {-inf, INT_MIN}};
    for (const Case& c : cases) EXPECT_EQ(truncateToInt(c.in), c.out) << c.in;
}

// What the state's panic function does with the error on top of the stack.
TEST_F(ScriptTest, PanicPrintsTheErrorAndEndsTheGame) {
    lua_State* L = luaL_newstate();
    lua_pushliteral(L, "PANIC: %s %d");
    testing::internal::CaptureStdout();
    EXPECT_EQ(Script::panic(L), 0);
    lua_newtable(L);
    Script::panic(L);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "PANIC: %s %d(error object is not a string)");
    EXPECT_EQ(exits(), (std::vector<int>{1, 1}));
    lua_close(L);
}

}  // namespace

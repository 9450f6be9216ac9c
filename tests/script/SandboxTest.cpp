// What a script may reach and how long and how large it may grow: the
// doors to the machine are shut, the console and the clock stay open, and
// a script that never ends or never stops growing gets a script error.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <lua.hpp>

#include "mission/script/ScriptBudget.h"
#include "tests/script/ScriptTestSupport.h"

namespace {

using scripttest::ScriptTest;

class SandboxTest : public ScriptTest {
protected:
    void TearDown() override {
        ScriptBudget::setLimits(SCRIPT_TIME_BUDGET_MS, SCRIPT_MEMORY_BUDGET);
        ScriptTest::TearDown();
    }

    // The names in the working folder.
    std::set<std::string> folder() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    // Runs the script's function as the game runs a hook; what it printed.
    std::string callPrinting(Script& script, const std::string& function) {
        testing::internal::CaptureStdout();
        script.call(function);
        return testing::internal::GetCapturedStdout();
    }

    // Runs the file as the game does first; what went to standard error.
    std::string runReporting(Script& script) {
        testing::internal::CaptureStderr();
        script.run();
        return testing::internal::GetCapturedStderr();
    }

    // A call under test, with what must be in place before it: top-level
    // code of the file's first run, which has the game's own budget.
    struct Timed {
        Timed(const char* call) : call(call) {}
        Timed(const char* setUp, const char* call) : setUp(setUp), call(call) {}
        std::string setUp;
        std::string call;
    };

    // The script of fine(), the set-up at its top level and f() with this
    // body, its file run within the game's own budget.
    std::unique_ptr<Script> makeScript(const std::string& setUp, const std::string& body) {
        write(std::string(FINE) + setUp + "\nfunction f()\n" + body + "\nend\n");
        exits().clear();
        ScriptBudget::setTimeLimit(SCRIPT_TIME_BUDGET_MS);
        return std::make_unique<Script>(Script::MISSION, "t.lua", nullptr, true);
    }

    // What f() printed when the game ran it as a hook with only that
    // budget, and how long it took.
    struct HookRun {
        std::string printed;
        std::chrono::steady_clock::duration took;
    };
    HookRun runHook(Script& script, uint32_t budget) {
        ScriptBudget::setTimeLimit(budget);
        const auto start = std::chrono::steady_clock::now();
        std::string printed = callPrinting(script, "f");
        return HookRun{std::move(printed), std::chrono::steady_clock::now() - start};
    }

    // A script with this body in f() after the set-up: the call, with only
    // that budget, prints the error (after positions in t.lua, if any) and
    // ends the game; the script still answers. How long the failing call
    // took.
    std::chrono::steady_clock::duration expectHookFails(const std::string& body, const std::string& error,
                                                        const std::string& setUp = "",
                                                        uint32_t budget = SCRIPT_TIME_BUDGET_MS) {
        const std::unique_ptr<Script> script = makeScript(setUp, body);
        const HookRun run = runHook(*script, budget);
        EXPECT_TRUE(std::regex_match(run.printed, std::regex("(t\\.lua:[0-9]+: )*" + error))) << run.printed;
        EXPECT_EQ(exits(), std::vector<int>{1});
        expectStillAnswers(*script);
        return run.took;
    }

    // With a time budget of this many milliseconds for the call under test,
    // each body in a hook fails with "script ran too long" once the budget
    // has passed, and within a second of it.
    void expectEachRunsTooLong(uint32_t budget, std::initializer_list<Timed> rows) {
        for (const Timed& row : rows) {
            SCOPED_TRACE(row.setUp + row.call);
            const auto took = expectHookFails(row.call, "script ran too long", row.setUp, budget);
            expectEndedSoonAfter(took, budget);
        }
    }

    // The budget's clock counts whole milliseconds.
    static void expectEndedSoonAfter(std::chrono::steady_clock::duration took, uint32_t budget) {
        EXPECT_GE(took, std::chrono::milliseconds(budget - 1));
        EXPECT_LT(took, std::chrono::milliseconds(budget + 1000));
        std::printf("  ended after %lld ms\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    }

    // The script still answers: fine() runs and ends nothing.
    void expectStillAnswers(Script& script) {
        exits().clear();
        script.call("fine");
        EXPECT_EQ(collect(script)["fine"].getValue(), "true");
        EXPECT_TRUE(exits().empty());
    }

    // With the body at the top level of the file (line 2), the first run
    // reports this on standard error, the game goes on and the script
    // still answers.
    void expectFirstRunReports(const std::string& body, const std::string& reported) {
        write(std::string(FINE) + body + "\n");
        exits().clear();
        Script script(Script::MISSION, "t.lua", nullptr, false);
        EXPECT_EQ(runReporting(script), reported);
        EXPECT_TRUE(exits().empty());
        expectStillAnswers(script);
    }

    static constexpr const char* FINE = "function fine() probe = { fine = true } end\n";
};

// Each door out of the game, from a hook and from the file's first run:
// a Lua error that names what was refused, reported as any script error (a
// hook ends the game, a first run goes on), and the folder is as it was.
TEST_F(SandboxTest, EveryDoorToTheMachineIsAScriptError) {
    testsupport::writeFile("victim.txt", "keep me");
    testsupport::writeFile("other.lua", "reached = true\n");
    const std::string dump = "string.dump(function() reached = true end)";
    struct Door {
        std::string lua;
        const char* named;
    } doors[] = {
        {"os.execute('touch executed')", "field 'execute'"},
        {"io.open('opened', 'w')", "field 'open'"},
        {"io.popen('touch popened')", "field 'popen'"},
        {"os.remove('victim.txt')", "field 'remove'"},
        {"os.rename('victim.txt', 'moved.txt')", "field 'rename'"},
        {"os.exit(3)", "field 'exit'"},
        {"io.stdout:close()", "method 'close'"},
        {"dofile('other.lua')", "global 'dofile'"},
        {"loadfile('other.lua')()", "global 'loadfile'"},
        {"require('other')", "global 'require'"},
        {"newproxy(true)", "global 'newproxy'"},
        {"assert(loadstring(" + dump + "))()", "attempt to load a binary chunk"},
        {"local s = " + dump + "\nassert(load(function() local p = s; s = nil; return p end))()",
         "attempt to load a binary chunk"},
    };
    const std::set<std::string> before = {"t.lua", "victim.txt", "other.lua"};
    for (const Door& d : doors) {
        SCOPED_TRACE(d.lua);
        write("function check() probe = { reached = tostring(reached) } end\n"
              "function door()\n" + d.lua + "\nend\n" + d.lua + "\n");
        exits().clear();
        Script script(Script::MISSION, "t.lua", nullptr, false);
        const std::string firstRun = runReporting(script);
        EXPECT_NE(firstRun.find(d.named), std::string::npos) << firstRun;
        EXPECT_TRUE(exits().empty());

        const std::string hook = callPrinting(script, "door");
        EXPECT_NE(hook.find(d.named), std::string::npos) << hook;
        EXPECT_EQ(exits(), std::vector<int>{1});

        script.call("check");
        EXPECT_EQ(collect(script)["reached"].getValue(), "nil");
        EXPECT_EQ(folder(), before);
        EXPECT_EQ(testsupport::readFile("victim.txt"), "keep me");
    }
}

// A script's own file compiles as the library's loader has it, in pieces:
// a first line starting with '#' is left out but counts for the line
// numbers; a precompiled file is refused as load refuses one (Lua 5.1 does
// not verify such code) and play goes on.
TEST_F(SandboxTest, AScriptFileCompilesAsTheLibraryHasIt) {
    write(std::string("#!/usr/bin/lua\n") + FINE + "error('here')\n");
    {
        Script script(Script::MISSION, "t.lua", nullptr, false);
        EXPECT_EQ(runReporting(script), "t.lua:3: here\n");
        expectStillAnswers(script);
    }
    lua_State* stock = luaL_newstate();
    luaL_openlibs(stock);
    ASSERT_EQ(luaL_dostring(stock, "return string.dump(function() probe = { reached = true } end)"), 0);
    size_t length = 0;
    const char* dumped = lua_tolstring(stock, -1, &length);
    testsupport::writeFile("t.lua", std::string(dumped, length));
    lua_close(stock);
    Script script(Script::MISSION, "t.lua", nullptr, false);
    EXPECT_EQ(runReporting(script), "attempt to load a binary chunk\n");
    EXPECT_EQ(collect(script)["reached"].getValue(), "");
    EXPECT_TRUE(exits().empty());
}

// The console, the clock and loading source text stay as scripts know them.
TEST_F(SandboxTest, ConsoleClockAndSourceTextStay) {
    write(
        "io.write('w', 1.5, ' ', 2, '\\n')\n"
        "io.stdout:write('s', 3, '\\n')\n"
        "print('printed')\n"
        "local function keys(t) local k = {} for n in pairs(t) do k[#k + 1] = n end table.sort(k)\n"
        "  return table.concat(k, ' ') end\n"
        "local piece = 'return 6 * 7'\n"
        "probe = {\n"
        "  wrote = io.write(''), written = io.stdout:write(''), flushed = io.stdout:flush(),\n"
        "  os = keys(os), io = keys(io), stdout = keys(getmetatable(io.stdout).__index),\n"
        "  now = type(os.time()), clock = type(os.clock()), date = os.date('!%Y-%m-%d %H', 86400 + 3600),\n"
        "  diff = os.difftime(10, 4), text = loadstring('return 40 + 2')(),\n"
        "  pieces = load(function() local p = piece; piece = nil; return p end)(),\n"
        "  broken = select(2, loadstring('return +')) ~= nil,\n"
        "  handled = select(2, xpcall(function() error('x', 0) end, function(m) return 'handled ' .. m end)),\n"
        "  passed = select(2, xpcall(function() return 7 end, print)),\n"
        "  co = coroutine.wrap(function() coroutine.yield(5) end)() }\n");
    testing::internal::CaptureStdout();
    Script script(Script::MISSION, "t.lua", nullptr, true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "w1.5 2\ns3\nprinted\n");
    auto probe = collect(script);
    const std::map<std::string, std::string> expected = {
        {"wrote", "true"},       {"written", "true"},
        {"flushed", "true"},     {"os", "clock date difftime time"},
        {"io", "stdout write"},  {"stdout", "flush write"},
        {"now", "number"},       {"clock", "number"},
        {"date", "1970-01-02 01"}, {"diff", "6.000000"},
        {"text", "42.000000"},   {"pieces", "42.000000"},
        {"broken", "true"},      {"co", "5.000000"},
        {"handled", "handled x"}, {"passed", "7.000000"},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(probe[key].getValue(), value) << key;
    EXPECT_TRUE(exits().empty());
}

// A script that never ends gets "script ran too long" once the budget has
// passed, however it hides from the error (its own pcall, xpcall with a
// looping handler, coroutines); from the file's first run the game goes on.
// The next call has a budget of its own.
TEST_F(SandboxTest, AScriptThatNeverEndsRunsTooLong) {
    expectEachRunsTooLong(200, {
        "while true do end",
        "while true do pcall(function() while true do end end) end",
        "local spin = function() while true do end end\nwhile true do xpcall(spin, spin) end",
        "xpcall(function() error('x') end, function() while true do end end)",
        "coroutine.wrap(function() while true do end end)()",
        "while true do coroutine.resume(coroutine.create(function() while true do end end)) end",
    });
    expectFirstRunReports("while true do end", "t.lua:2: script ran too long\n");
}

// The string pattern functions run without Lua instructions, so only their
// own count of steps can stop them: a pattern that backtracks for ages
// (however the script hides from the error), a replacement text, a
// balance or a set that takes long at each of many positions, all get
// "script ran too long" from the budget; so does a loop of string.rep
// calls, each long enough that the hook's looks would come hours apart. A
// pattern of half a million items, which overflows the C stack in the
// library's matcher, answers; its backtracking needs memory, so past the
// memory budget it gets "not enough memory".
TEST_F(SandboxTest, RunawayStringFunctionsRunTooLong) {
    expectEachRunsTooLong(200, {
        "string.find(string.rep('a', 40), string.rep('a*', 40) .. 'b')",
        // The choices of a pattern of 1e5 items take some megabytes
        // however fast the match runs: it ends on its time.
        "string.find(string.rep('a', 1e5), string.rep('a?', 1e5) .. 'b')",
        "while true do pcall(string.match, string.rep('a', 40), string.rep('a-', 40) .. 'b') end",
        "for _ in ('a'):rep(40):gmatch(('a*'):rep(40) .. 'b') do end",
        "string.gsub(string.rep('a', 40), string.rep('(a*)', 20) .. 'b', '')",
        "string.gsub(string.rep('y', 1e5), '(x*)', string.rep('%1', 1e6))",
        "string.find(string.rep('(', 1e5), '%b()')",
        "string.find(string.rep('a', 1e5), '[' .. string.rep('b', 1e6) .. 'a]*c')",
        "while true do string.rep('', 2^31 - 1) end",
        "while true do local s = string.rep('x', 2e6) end",
    });
    expectFirstRunReports("string.find(string.rep('a', 40), string.rep('a*', 40) .. 'b')",
                          "t.lua:2: script ran too long\n");

    ScriptBudget::setLimits(SCRIPT_TIME_BUDGET_MS, SCRIPT_MEMORY_BUDGET);
    write("probe = { deep = select(2, string.find(string.rep('a', 5e5), string.rep('a?', 5e5))) }\n");
    Script deep(Script::MISSION, "t.lua", nullptr, true);
    EXPECT_EQ(collect(deep)["deep"].getValue(), "500000.000000");

    ScriptBudget::setLimits(SCRIPT_TIME_BUDGET_MS, std::size_t{4} << 20);
    expectHookFails("string.find(string.rep('a', 3e5), string.rep('a?', 3e5))", "not enough memory");
}

// A library call can run long without a Lua instruction, so a loop of them
// would run on for long between two looks of the hook, and a single sort or
// insert for hours: the alarm stops the running coroutine at its next
// instruction once the time is spent, and the game's own sort and insert
// count their steps. Each ends within a second of the budget. No row holds
// more than a third of the memory budget, whatever the machine's speed
// (string.rep of 2^25 bytes, whose pieces take twice that on their way,
// met the memory budget before the time one on a fast machine).
TEST_F(SandboxTest, LongLibraryCallsRunTooLong) {
    expectEachRunsTooLong(500, {
        {"t = {} for i = 1, 2^17 do t[i] = (i * 7919) % 2^17 end", "while true do table.sort(t) end"},
        {"t = {} for i = 1, 2^17 do t[i] = i end",
         "while true do pcall(table.sort, t, function(a, b) return a > b end) end"},
        {"t = {} for i = 1, 2^20 do t[i] = i end", "while true do table.maxn(t) end"},
        {"t = {} for i = 1, 2^20 do t[i] = i end", "while true do table.insert(t, 1, 0) table.remove(t, 1) end"},
        {"t = {} for i = 1, 2^19 do t[i] = { i } end", "while true do collectgarbage() end"},
        {"s = string.rep(' ', 2^23)", "while true do tonumber(s) end"},
        {"big = string.rep('x', 2^23) t = {} for i = 1, 1000 do t[i] = big end", "table.sort(t)"},
        {"big = string.rep('x', 2^23) t = {} for i = 1, 1000 do t[i] = big end",
         "table.sort(t, function(a, b) return a < b end)"},
        "table.insert({}, -2^31 + 2, 'x')",
        {"t = {} for i = 1, 2^20 do t[i] = i end", "coroutine.wrap(function() while true do table.maxn(t) end end)()"},
        {"t = {} for i = 1, 2^20 do t[i] = i end",
         "while true do coroutine.resume(coroutine.create(function() while true do table.maxn(t) end end)) end"},
    });
}

// The ways around the budget found after the alarm came, each closed for
// its whole kind: the compiler is fed in pieces that ask the budget (a long
// chain of "and" costs the square of its length), a function called many
// times from C (gmatch's iterator as load's reader, a C function handed to
// table.foreachi over a border of 2^29) looks at the alarm at every step,
// a lazy item over a long set is charged at every retry, and a coroutine
// at the deepest nesting that Lua allows is stopped too.
TEST_F(SandboxTest, TheRoutesAroundTheBudgetRunTooLong) {
    const char* const chain = "src = ('b=1 '):rep(2^17 + 8) .. 'local a local x = a' .. (' and a'):rep(2^17 - 64)";
    expectEachRunsTooLong(500, {
        {chain, "loadstring(src)"},
        {chain, "load(function() local s = src src = nil return s end)"},
        {"spaces, set = (' '):rep(2^18), '[' .. ('a'):rep(130000) .. ' ]'", "load(string.gmatch(spaces, set))"},
        {"bs, set = ('b'):rep(3000), '[^' .. ('a'):rep(2^23) .. ']-x'", "string.find(bs, set)"},
        {"t = {} for k = 29, 0, -1 do t[2^k] = true end", "table.foreachi(t, getmetatable)"},
        "local function nest(n) if n > 0 then coroutine.resume(coroutine.create(nest), n - 1) end while true do end end\n"
        "nest(1000)",
        "local function nest(n) if n > 0 then pcall(coroutine.wrap(nest), n - 1) end while true do end end\n"
        "nest(1000)",
    });
    // The same chain as a script's own file, before its first run.
    ScriptBudget::setLimits(500, SCRIPT_MEMORY_BUDGET);
    write(std::string(FINE) + "b=1 " + [] {
        std::string text;
        for (int i = 0; i < (1 << 17) + 8; ++i) text += "b=1 ";
        text += "local a local x = a";
        for (int i = 0; i < (1 << 17) - 64; ++i) text += " and a";
        return text;
    }() + "\n");
    Script script(Script::MISSION, "t.lua", nullptr, false);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(runReporting(script), "script ran too long\n");
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(499));
    EXPECT_LT(took, std::chrono::milliseconds(1500));
    EXPECT_TRUE(exits().empty());
}

// Every route by which C calls a function the script handed it, with no
// Lua instruction in between: the loops of foreach, foreachi, sort (the
// comparator, or the __lt of the values), gsub (a replacement function, or
// the __index of a replacement table), print (tostring), load (the reader),
// the handlers of stacked xpcalls and the fields os.time reads (__index).
// Each with a Lua function, a host function that takes time (the game's own
// work, which the backstop leaves alone) and a C function of the script's
// that takes time (as collectgarbage over a large heap, which it does not),
// and collectgarbage itself where it fits. Every call after the budget is
// refused, so each ends within a second of it with "script ran too long",
// the backstop never ends the game (the test's process would end) and the
// next call works. The set-up runs within the game's budget.
TEST_F(SandboxTest, EveryCallFromCAfterTheBudgetIsRefused) {
    const std::string setUp =
        "list = {} for i = 1, 3000 do list[i] = i end\n"
        "order = {} objects = {} for i = 1, 3000 do objects[i] = setmetatable({}, order) end\n"
        "text = ('collect'):rep(3000)\n"
        "args = {} for i = 1, 3000 do args[i] = 'collect' end\n"
        "heap = {} for i = 1, 2^16 do heap[i] = { i } end\n"
        "function stack(n, handler) if n > 0 then xpcall(function() stack(n - 1, handler) end, handler) end\n"
        "  while true do end end\n"
        "function spin(a) for _ = 1, 2e5 do end\n"
        "  if a == nil then return ' ' elseif type(a) == 'string' then return a end end\n";
    struct Route {
        const char* call;  // CALLEE stands for the function handed over
        double calleeMs;   // what Test_slow and Test_busy take
    };
    const Route routes[] = {
        {"table.foreach(list, CALLEE)", 2},
        {"table.foreachi(list, CALLEE)", 2},
        {"table.sort(list, CALLEE)", 2},
        {"order.__lt = CALLEE table.sort(objects)", 2},
        {"string.gsub(text, 'collect', CALLEE)", 5},
        {"string.gsub(text, 'collect', setmetatable({}, { __index = CALLEE }))", 5},
        {"tostring = CALLEE print(unpack(args))", 2},
        {"load(CALLEE)", 2},
        {"stack(180, CALLEE)", 20},
        {"while true do pcall(os.time, setmetatable({}, { __index = CALLEE })) end", 400},
    };
    const uint32_t budget = 200;
    auto expectRefused = [&](const std::string& call, double calleeMs) {
        SCOPED_TRACE(call);
        scripttest::calleeCostMs() = calleeMs;
        const std::unique_ptr<Script> script = makeScript(setUp, call);
        const HookRun run = runHook(*script, budget);
        // What print wrote before it was stopped comes first.
        const size_t from = std::min(run.printed.find("t.lua:"), run.printed.find(SCRIPT_RAN_TOO_LONG));
        const std::string error = from == std::string::npos ? run.printed : run.printed.substr(from);
        EXPECT_TRUE(std::regex_match(error, std::regex("(t\\.lua:[0-9]+: )*script ran too long"))) << error;
        EXPECT_EQ(exits(), std::vector<int>{1});
        expectEndedSoonAfter(run.took, budget);
        expectStillAnswers(*script);
    };
    for (const Route& route : routes) {
        for (const char* callee : {"spin", "Test_slow", "Test_busy"}) {
            std::string call = route.call;
            call.replace(call.find("CALLEE"), 6, callee);
            expectRefused(call, route.calleeMs);
        }
    }
    for (const char* call : {"string.gsub(text, 'collect', collectgarbage)",
                             "tostring = collectgarbage print(unpack(args))", "load(collectgarbage)"})
        expectRefused(call, 0);
    scripttest::calleeCostMs() = 20;
}

// Coroutines nest only as deep as Lua's count of C calls allows, as the
// library's resume and wrap have it: deeper nesting is Lua's own error, not
// a crash, and the script still answers. Calls back into the script from a
// host function count too: 150 coroutines, a call back, 49 more and a call
// back once more make 200, and that call fails as a hook does.
TEST_F(SandboxTest, DeepCoroutinesAreLuasOwnError) {
    for (const char* body : {
             "local function nest() assert(coroutine.resume(coroutine.create(nest))) end nest()",
             "local function nest() coroutine.wrap(nest)() end nest()",
             "local function nest(n, name)\n"
             "  if n > 0 then coroutine.resume(coroutine.create(nest), n - 1, name) else Test_callHook(name) end\n"
             "end\n"
             "function last() end function inner() nest(49, 'last') end\n"
             "nest(150, 'inner')",
         }) {
        SCOPED_TRACE(body);
        expectHookFails(body, "C stack overflow");
    }
}

// Coroutines nested on both sides of a call back into the script from a
// host function (as making a ship runs its hook) count as one nesting: no
// crash, and the thread that runs, wherever the nesting ends, is stopped
// at once when the time is spent, though its loop takes long between two
// looks of the count hook (a comparison of two 4 MiB strings); then each
// thread it goes back to. The script answers again.
TEST_F(SandboxTest, NestingThroughHostFunctionsIsCountedAndStopped) {
    write(std::string(FINE) + "s = string.rep('x', 2^22)\n" +
          "local function nest(n, last) if n > 0 then coroutine.resume(coroutine.create(nest), n - 1, last)\n"
          "  elseif not last then Test_callHook('inner') end while not (s < s) do end end\n"
          "function inner() nest(150, true) end\n"
          "function f() nest(150, false) end\n");
    Script script(Script::MISSION, "t.lua", nullptr, true);
    ScriptBudget::setTimeLimit(500);
    const auto start = std::chrono::steady_clock::now();
    const std::string printed = callPrinting(script, "f");
    const auto took = std::chrono::steady_clock::now() - start;
    // The inner call and then the outer one fail.
    EXPECT_TRUE(std::regex_match(printed, std::regex("(t\\.lua:[0-9]+: script ran too long){2}"))) << printed;
    EXPECT_EQ(exits(), (std::vector<int>{1, 1}));
    EXPECT_GE(took, std::chrono::milliseconds(499));
    EXPECT_LT(took, std::chrono::milliseconds(1500));
    expectStillAnswers(script);
}

// Once the time is spent the collector rests until the call is over: the
// error's way out of 180 stacked pcalls (or coroutines) makes some garbage
// at each, which the script's collector settings (a pause of 0 and a step
// of 2^30) would have pay for a whole cycle over its heap each time.
TEST_F(SandboxTest, TheWayOutAfterTheBudgetCostsNoCollection) {
    write(std::string(FINE) +
          "heap = {} for i = 1, 2^17 do heap[i] = { i } end\n"
          "collectgarbage('setpause', 0) collectgarbage('setstepmul', 2^30) collectgarbage()\n"
          "local function stack(n) if n > 0 then pcall(stack, n - 1) end while true do end end\n"
          "local function wrapped(n) if n > 0 then pcall(coroutine.wrap(wrapped), n - 1) end while true do end end\n"
          "function f() stack(180) end\n"
          "function g() wrapped(180) end\n");
    Script script(Script::MISSION, "t.lua", nullptr, false);
    ASSERT_EQ(runReporting(script), "");
    ScriptBudget::setTimeLimit(1000);
    for (const char* function : {"f", "g"}) {
        SCOPED_TRACE(function);
        exits().clear();
        const auto start = std::chrono::steady_clock::now();
        const std::string printed = callPrinting(script, function);
        const auto took = std::chrono::steady_clock::now() - start;
        std::printf("  ended after %lld ms\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
        EXPECT_TRUE(std::regex_match(printed, std::regex("(t\\.lua:[0-9]+: )*script ran too long"))) << printed;
        EXPECT_GE(took, std::chrono::milliseconds(999));
        EXPECT_LT(took, std::chrono::milliseconds(2000));
        expectStillAnswers(script);
    }
}

// The alarm is not cleared when a call ends, so it may ring in a later call
// with time left: that call still gets its whole budget, and no more, after
// a quick call, after a pause, and after a call that ran too long.
TEST_F(SandboxTest, EachCallGetsItsWholeBudgetWhateverCameBefore) {
    write(std::string(FINE) + "t = {} for i = 1, 2^20 do t[i] = i end\n" +
          "function f()\nwhile true do table.maxn(t) end\nend\n");
    Script script(Script::MISSION, "t.lua", nullptr, false);
    ASSERT_EQ(runReporting(script), "");
    ScriptBudget::setTimeLimit(1000);
    for (const int pauseMs : {500, 0, 20, 990}) {
        SCOPED_TRACE(pauseMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        exits().clear();
        const auto start = std::chrono::steady_clock::now();
        const std::string printed = callPrinting(script, "f");
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_TRUE(std::regex_match(printed, std::regex("(t\\.lua:[0-9]+: )*script ran too long"))) << printed;
        EXPECT_GE(took, std::chrono::milliseconds(999));
        EXPECT_LT(took, std::chrono::milliseconds(2000));
        script.call("fine");
    }
}

// No value a script reaches carries a metatable it can change, so a script
// cannot leave a finalizer behind: Lua would run it with the hooks off,
// from a collection or as the state closes, out of the budgets' reach. The
// script walks everything it can reach from its globals, and on every
// userdata it finds sets a __gc on what getmetatable gives and tries
// setmetatable; then drops them all and collects, from its first run and
// from a hook. Nothing of the finalizer runs, then or as the state closes.
TEST_F(SandboxTest, NoScriptFinalizerEverRuns) {
    ScriptBudget::setLimits(500, SCRIPT_MEMORY_BUDGET);
    const std::string plant =
        "function finalizer() io.write('<finalizer ran>') local s = 'x' for _ = 1, 24 do s = s .. s end end\n"
        "function plant()\n"
        "  local seen, found = {}, 0\n"
        "  local function visit(v)\n"
        "    if v == nil or seen[v] then return end\n"
        "    seen[v] = true\n"
        "    if type(v) == 'userdata' then\n"
        "      found = found + 1\n"
        "      local mt = getmetatable(v)\n"
        "      if type(mt) == 'table' then mt.__gc = finalizer end\n"
        "      pcall(setmetatable, v, { __gc = finalizer })\n"
        "    end\n"
        "    visit(getmetatable(v))\n"
        "    if type(v) == 'table' then for k, x in pairs(v) do visit(k) visit(x) end end\n"
        "  end\n"
        "  visit(_G) visit('') visit(1) visit(true) visit(print) visit(coroutine.create(function() end))\n"
        "  io.stdout = nil\n"
        "  return found\n"
        "end\n"
        "function fine() probe = { fine = true } end\n"
        "function hook() probe = { found = plant() } collectgarbage() end\n";
    for (const bool fromHook : {false, true}) {
        SCOPED_TRACE(fromHook ? "from a hook" : "from the first run");
        write(plant + (fromHook ? "" : "probe = { found = plant() } collectgarbage()\n"));
        testing::internal::CaptureStdout();
        const auto start = std::chrono::steady_clock::now();
        {
            Script script(Script::MISSION, "t.lua", nullptr, true);
            if (fromHook) script.call("hook");
            // The console's userdata at least was found.
            EXPECT_EQ(collect(script)["found"].getValue(), "1.000000");
            expectStillAnswers(script);
        }
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(exits().empty());
        EXPECT_LT(took, std::chrono::milliseconds(1500));
    }
}

// One instruction or library call on a large string can take milliseconds,
// so looks at the clock thousands of instructions apart would let a loop of
// them run on for long past the budget (a round that finds its results
// among the strings the state holds makes no new memory for the allocator
// to refuse: with looks every thousand instructions, a few dozen rounds ran
// on, with looks every ten thousand some five hundred). The alarm stops
// each round at once after the budget's end, however the script hides from
// the error. The rounds are counted on the script's own processor clock,
// which runs no faster than the budget's.
TEST_F(SandboxTest, LargeStringWorkRunsTooLongSoonAfterTheBudget) {
    ScriptBudget::setLimits(SCRIPT_TIME_BUDGET_MS, std::size_t{512} << 20);
    struct Row {
        const char* round;
        int lateRounds;  // fewer than this after the budget's end
    };
    const Row rows[] = {
        {"s = s:sub(2) .. probe.late", 3},
        {"s = table.concat({s, probe.late}):sub(2)", 3},
        {"pcall(function() s = s:lower() .. probe.late end)", 3},
        {"s = s:sub(2) .. 'x'", 3},
        {"s = s:upper()", 3},
    };
    for (const Row& row : rows) {
        const char* round = row.round;
        SCOPED_TRACE(round);
        write(std::string(FINE) + "probe = { late = 0 }\ns = 'x' for _ = 1, 23 do s = s .. s end\n" +
              "function f()\nlocal start = os.clock()\nwhile true do\n" + round +
              "\nif os.clock() - start > 1 then probe.late = probe.late + 1 end\nend\nend\n");
        exits().clear();
        ScriptBudget::setTimeLimit(SCRIPT_TIME_BUDGET_MS);
        Script script(Script::MISSION, "t.lua", nullptr, true);
        ScriptBudget::setTimeLimit(1000);
        const std::string printed = callPrinting(script, "f");
        EXPECT_TRUE(std::regex_match(printed, std::regex("(t\\.lua:[0-9]+: )*script ran too long"))) << printed;
        EXPECT_EQ(exits(), std::vector<int>{1});
        const double late = std::stod(collect(script)["late"].getValue());
        std::printf("  %.0f rounds after the budget\n", late);
        EXPECT_LT(late, row.lateRounds);
        expectStillAnswers(script);
    }
}

// Every function the sandbox keeps, at the arguments that break C code:
// counts and positions near 2^31 and at 2^53, negative, zero and reversed
// ranges, NaN and infinity, texts of 4 MiB, a table whose border is 2^29,
// 7000 arguments. Each call is made under pcall; none crashes the game, each
// row finishes or ends with "script ran too long" (rows on 4 MiB texts or
// that grow to the memory budget may meet the budget on a slow machine),
// within a second of the budget, and the script answers again. The row
// marked to run long must end at the budget. What each call gave is
// printed.
TEST_F(SandboxTest, EveryKeptFunctionAtExtremeArguments) {
    const std::string setUp =
        "big, blanks = ('x'):rep(2^12):rep(2^10), (' '):rep(2^12):rep(2^10)\n"
        "t29 = {} for k = 29, 0, -1 do t29[2^k] = true end\n"
        "many = {} for i = 1, 7000 do many[i] = 65 end\n"
        "huge, nan, imax, imin, p53 = 1/0, 0/0, 2^31 - 1, -2^31, 2^53\n"
        "function try(...)\n"
        "  local ok, e = pcall(...)\n"
        "  results[#results + 1] = ok and 'ok' or (tostring(e):gsub('^[^:]*:%d+: ', ''):sub(1, 60))\n"
        "end\n";
    struct Row {
        const char* function;
        std::vector<const char*> arguments;
        bool runsTooLong = false;
    };
    const Row rows[] = {
        {"assert", {"false, big", "nil, nil"}},
        {"collectgarbage", {"'step', imax", "'step', imin", "'setpause', p53", "'setstepmul', imin", "'collect'",
                            "'setpause', 200", "'setstepmul', 200", "'count'", "'bogus'", "nan"}},
        {"error", {"big, imax", "nil, imin", "{}, nan"}},
        {"gcinfo", {""}},
        {"getfenv", {"imax", "imin", "nan", "p53", "0"}},
        {"setfenv", {"imax, {}", "imin, {}", "p53, {}", "print, {}"}},
        {"getmetatable", {"big", "io.stdout", "nan"}},
        {"setmetatable", {"{}, { __gc = collectgarbage, __mode = 'kv' }", "io.stdout, {}", "{}, 1"}},
        {"select(1, ipairs({}))", {"{}, imax", "{}, imin", "{}, nan", "{}, p53"}},
        {"next", {"{}, nan", "{}, p53", "t29, 2^30", "_G, big"}},
        {"pairs", {"nil", "t29"}},
        {"pcall", {"string.rep, 'x', imax", "pcall, pcall, pcall, error"}},
        {"print", {"nan, huge, -huge, imin, p53", "unpack(many)"}},
        {"rawequal", {"nan, nan"}},
        {"rawget", {"t29, nan", "t29, p53"}},
        {"rawset", {"{}, nan, 1", "{}, nil, 1", "{}, p53, 1"}},
        {"select", {"imin, 1", "imax, 1", "p53, 1", "nan, 1", "-1", "'#', unpack(many)"}},
        {"tonumber", {"blanks", "big, 36", "'7fffffff', 16", "'1', 37", "nan, 10", "'1', imax"}},
        {"tostring", {"nan", "-0", "p53", "huge", "big"}},
        {"type", {"nil"}},
        {"unpack", {"{}, 0, imax", "{}, imin, imax", "{}, imin + 1, imax", "{}, imin, 0", "{}, 1, imax",
                    "{}, imax, imax", "{}, p53, nan", "many"}},
        {"xpcall", {"error, error", "error, print", "unpack(many)"}},
        {"loadstring", {"big", "blanks, big", "'\\27Lua'", "nan"}},
        {"load", {"function() return nil end", "string.gmatch(big, ('.'):rep(2^16))"}},
        {"coroutine.create", {"print", "nil"}},
        {"coroutine.resume", {"nil", "coroutine.create(function(...) return select('#', ...) end), unpack(many)"}},
        {"coroutine.status", {"nil", "coroutine.create(function() end)"}},
        {"coroutine.wrap", {"print"}},
        {"coroutine.yield", {""}},
        {"coroutine.running", {""}},
        {"string.byte", {"big, imin, imax", "big, 1, 7000", "'abc', p53, nan", "'abc', -imax"}},
        {"string.char", {"256", "-1", "nan", "unpack(many)"}},
        {"string.dump", {"print", "function() end"}},
        {"string.find", {"big, big, imin", "'abc', '', p53", "big, 'y', -1, true", "'abc', ('%a'):rep(1e5)"}},
        {"string.format", {"'%099999d', 1", "'%99.99f', 2^1023", "'%d', 2^63", "'%d', nan", "'%c', imax",
                           "'%s', big", "'%q', big", "'%5'", "'%', 1", "('%s'):rep(1000)", "'%.99s', big"}},
        {"string.gmatch", {"big, '.'", "'', ''", "big"}},
        {"string.gsub", {"'abc', '', 'x', imin", "'abc', '', 'x', imax", "'abc', '', 'x', nan", "big, 'x', '%0%0'"}},
        {"string.len", {"big"}},
        {"string.lower", {"big"}},
        {"string.upper", {"big"}},
        {"string.reverse", {"big"}},
        {"string.match", {"big, '^(x*)$'", "'abc', '()', imin", "'abc', '()', p53"}},
        {"string.rep", {"'', imax", "'x', nan", "'x', -imax", "'x', p53", "'x', imax", "big, imax"}},
        {"string.sub", {"big, imin, imax", "'abc', p53, nan", "'abc', -p53"}},
        {"table.concat", {"{}, big, imin, imax", "{'a', 'b'}, big", "many, '', 1, imax", "{}, '', imax, imin"}},
        {"table.getn", {"t29"}},
        {"table.maxn", {"t29"}},
        {"table.insert", {"{}, imax, 'x'", "{}, p53, 'x'", "{}, nan, 'x'", "{}, imin, 'x', 'y'"}},
        {"table.remove", {"{}, imax", "{}, imin", "{}, nan", "t29"}},
        {"table.remove", {"t29, 1"}, true},
        {"table.setn", {"{}, 1"}},
        {"table.sort", {"{1, 'x'}", "{nan, nan, 1, nan, 2}", "{}, 1"}},
        {"table.foreach", {"t29, nil", "{}, print"}},
        {"table.foreachi", {"{}, print", "{1, 2}, nil"}},
        {"math.random", {"imin, imax", "0", "p53", "nan", "imax, imin", "1, imax"}},
        {"math.randomseed", {"nan", "p53"}},
        {"math.ldexp", {"1, imax", "1, nan", "1, imin"}},
        {"math.fmod", {"1, 0", "imin, -1", "nan, huge"}},
        {"math.mod", {"imin, -1"}},
        {"math.max", {"", "nan, 1", "unpack(many)"}},
        {"math.min", {"unpack(many)"}},
        // Every other math function with the same arguments.
        {"function(...) for _, f in pairs(math) do if type(f) == 'function' then f(...) end end end",
         {"nan, huge", "imin, p53", "-huge, -0"}},
        {"os.clock", {""}},
        {"os.date", {"'%c', 2^63", "'*t', -2^63", "'!*t', nan", "('%c'):rep(1000)", "'%'", "big", "'%Ez', huge"}},
        {"os.time", {"{ year = imax, month = imax, day = imin }", "{ year = nan, month = 1, day = 1 }",
                     "{ year = p53, month = 1, day = 1, hour = imin }", "{}"}},
        {"os.difftime", {"nan, huge"}},
        {"io.write", {"big", "nan, huge, imin", "{}"}},
        {"io.stdout.write", {"io.stdout, nan, p53", "'x'"}},
        {"io.stdout.flush", {"io.stdout", "nil"}},
    };
    const uint32_t budget = 300;
    for (const Row& row : rows) {
        std::string call = "results = {}\n";
        for (const char* arguments : row.arguments)
            call += std::string("try(") + row.function + (*arguments ? ", " : "") + arguments + ")\n";
        call += "probe = { results = table.concat(results, ' | ') }";
        SCOPED_TRACE(call);
        const std::unique_ptr<Script> script = makeScript(setUp, call);
        const HookRun run = runHook(*script, budget);
        const std::string& printed = run.printed;
        if (row.runsTooLong || !exits().empty()) {
            EXPECT_EQ(exits(), std::vector<int>{1});
            EXPECT_NE(printed.find(SCRIPT_RAN_TOO_LONG), std::string::npos)
                << printed.substr(printed.size() > 300 ? printed.size() - 300 : 0);
            expectEndedSoonAfter(run.took, budget);
        } else {
            EXPECT_LT(run.took, std::chrono::milliseconds(budget + 1000));
        }
        std::printf("  %s (%lld ms): %s\n", row.function,
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(run.took).count()),
                    collect(*script)["results"].getValue().c_str());
        expectStillAnswers(*script);
    }
}

// A script that keeps growing gets Lua's "not enough memory" at the cap;
// after the failed call its garbage is gone and the next call works. The
// game's own results are not refused, even past the cap.
TEST_F(SandboxTest, AScriptThatKeepsGrowingRunsOutOfMemory) {
    ScriptBudget::setLimits(SCRIPT_TIME_BUDGET_MS, std::size_t{4} << 20);
    const char* const growths[] = {
        "local t = {} while true do t[#t + 1] = {} end",
        "local s = 'x' while true do s = s .. s end",
        "local s = string.rep('x', 100000000)",
    };
    for (const char* growth : growths) {
        SCOPED_TRACE(growth);
        expectHookFails(growth, "not enough memory");
    }
    expectFirstRunReports(growths[0], "not enough memory\n");

    write("probe = { n = 0 }\nfunction big() probe.n = #Test_bigString(8000000) end\n");
    Script host(Script::MISSION, "t.lua", nullptr, true);
    host.call("big");
    EXPECT_TRUE(exits().empty());
    EXPECT_EQ(collect(host)["n"].getValue(), "8000000.000000");
}

}  // namespace

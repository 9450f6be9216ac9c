#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "mission/script/ScriptBudget.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::ProgramRun;

class ScriptProcessTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;

    ProgramRun probe(const std::string& script, const std::vector<std::string>& ops) {
        if (!script.empty()) testsupport::writeFile(dir.file("t.lua"), script);
        std::vector<std::string> args = {SCRIPT_PROBE_PROGRAM, "t.lua"};
        args.insert(args.end(), ops.begin(), ops.end());
        return testsupport::runInFolder(args, dir.path());
    }
};

// One run of the probe, how long the process took, and how long each of its
// operations took by the probe's own clock ("op-times"), from the start of
// the operation to its return or to the end of the game it brought about:
// the process's start and end (a sanitizer's leak check over the script's
// heap among them) are not the script's.
// The last operation's time up to the process's end, by the clock the
// probe and this process share ("op-starts"), for an end that runs none of
// the probe's code.
struct TimedRun {
    ProgramRun run;
    long long ms;
    std::vector<long long> opMs;
    long long lastOpToEndMs;
};

// The numbers of the file's "OP NUMBER" lines.
std::vector<long long> opNumbers(const std::string& file) {
    std::vector<long long> numbers;
    std::istringstream lines(testsupport::readFile(file));
    std::string op;
    long long number = 0;
    while (lines >> op >> number) numbers.push_back(number);
    return numbers;
}

// Runs the probe once per job, side by side, each in a folder of its own
// holding the job's script as "t.lua"; args follow the program's name. The
// runs in the jobs' order.
std::vector<TimedRun> probeSideBySide(const std::vector<std::pair<std::string, std::vector<std::string>>>& jobs) {
    using Clock = std::chrono::steady_clock;
    std::vector<std::future<TimedRun>> runs;
    for (const auto& job : jobs) {
        runs.push_back(std::async(std::launch::async, [&job] {
            testsupport::TempDir folder;
            testsupport::writeFile(folder.file("t.lua"), job.first);
            std::vector<std::string> args = {SCRIPT_PROBE_PROGRAM};
            args.insert(args.end(), job.second.begin(), job.second.end());
            const auto start = Clock::now();
            ProgramRun r = testsupport::runInFolder(args, folder.path());
            const auto end = Clock::now();
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(end - start);
            const std::vector<long long> starts = opNumbers(folder.file("op-starts"));
            const long long endNs =
                std::chrono::duration_cast<std::chrono::nanoseconds>(end.time_since_epoch()).count();
            const long long lastOpToEndMs = starts.empty() ? -1 : (endNs - starts.back()) / 1000000;
            return TimedRun{r, static_cast<long long>(took.count()), opNumbers(folder.file("op-times")),
                            lastOpToEndMs};
        }));
    }
    std::vector<TimedRun> done;
    for (auto& run : runs) done.push_back(run.get());
    return done;
}

// A function the script lacks ends the game: the library's message as it
// is, status 1, nothing after it.
TEST_F(ScriptProcessTest, CallingAMissingFunctionEndsTheGame) {
    ProgramRun r = probe("function here() end\n", {"run", "call:here", "call:nothere", "call:here"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "after run\nafter call:here\nattempt to call a nil value");
    EXPECT_EQ(r.err, "");
}

// A hook that fails while the file's first run makes a ship ends the game
// too, instead of jumping back into the run and playing on.
TEST_F(ScriptProcessTest, AHookFailingInsideTheFirstRunEndsTheGame) {
    ProgramRun r = probe(
        "function made() error('no ship') end\n"
        "Test_callHook('made')\n"
        "print('played on')\n",
        {"run"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "t.lua:1: no ship");
}

// An error while the file runs is reported once and play goes on: on
// standard error, or to the script's own _ALERT. What the file defined
// before the error stays.
TEST_F(ScriptProcessTest, RunErrorsAreReportedAndPlayGoesOn) {
    struct Case {
        const char* script;
        std::vector<std::string> ops;
        const char* out;
        const char* err;
    } cases[] = {
        {"x = = 1\n", {"run", "callstr:print:still here"}, "after run\nstill here\nafter callstr:print:still here\n",
         "t.lua:1: unexpected symbol near '='\n"},
        {"function f() print('f runs') end\nerror('late')\n", {"run", "call:f"}, "after run\nf runs\nafter call:f\n",
         "t.lua:2: late\n"},
        {"function _ALERT(m) print('ALERT ' .. m) end\nerror('boom')\n", {"run"}, "ALERT t.lua:2: boom\nafter run\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ProgramRun r = probe(c.script, c.ops);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

// With the game's own budgets, a hook that never ends and one that never
// stops growing end the game like any failing hook, and take neither the
// machine's time nor its memory. The growing one grows a single table, few
// steps for each byte, so it meets the memory budget well before the time
// one on a busy machine.
TEST_F(ScriptProcessTest, TheGamesBudgetsEndARunawayHook) {
    struct Case {
        const char* script;
        const char* out;
    } cases[] = {
        {"function f() while true do end end\n", "after run\nt.lua:1: script ran too long"},
        {"function f() local t, n = {}, 0 while true do n = n + 1 t[n] = n end end\n", "after run\nnot enough memory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ProgramRun r = probe(c.script, {"run", "call:f", "call:f"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, c.out);
    }
}

// A script run side by side with others at the game's own budgets, and
// what must come of it.
struct BudgetCase {
    std::string script;
    std::vector<std::string> ops;
    int status;
    std::string out;  // regular expressions
    std::string err;
    // The operation (its index in ops) that ends at the budget, within a
    // second, or kNoneAtTheBudget; every other operation ends within a
    // second.
    int atTheBudget;
};

constexpr int kNoneAtTheBudget = -1;

void expectEachEndsAsItShould(const std::vector<BudgetCase>& cases) {
    std::vector<std::pair<std::string, std::vector<std::string>>> jobs;
    for (const BudgetCase& c : cases) {
        std::vector<std::string> args = {"t.lua"};
        args.insert(args.end(), c.ops.begin(), c.ops.end());
        jobs.emplace_back(c.script, args);
    }
    const std::vector<TimedRun> runs = probeSideBySide(jobs);
    for (size_t i = 0; i < runs.size(); ++i) {
        const BudgetCase& c = cases[i];
        SCOPED_TRACE(c.script.substr(0, 120));
        const TimedRun& o = runs[i];
        std::printf("  process ended after %lld ms; operations", o.ms);
        for (long long ms : o.opMs) std::printf(" %lld", ms);
        std::printf(" ms\n");
        EXPECT_EQ(o.run.status, c.status);
        EXPECT_TRUE(std::regex_match(o.run.out, std::regex(c.out))) << o.run.out;
        EXPECT_TRUE(std::regex_match(o.run.err, std::regex(c.err))) << o.run.err;
        // Every operation ran: a game that ends, ends at the last.
        ASSERT_EQ(o.opMs.size(), c.ops.size());
        for (size_t op = 0; op < o.opMs.size(); ++op) {
            if (static_cast<int>(op) == c.atTheBudget) {
                // The budget's clock and the probe's may tick a millisecond
                // apart.
                EXPECT_GE(o.opMs[op], static_cast<long long>(SCRIPT_TIME_BUDGET_MS) - 1) << c.ops[op];
                EXPECT_LT(o.opMs[op], static_cast<long long>(SCRIPT_TIME_BUDGET_MS) + 1000) << c.ops[op];
            } else {
                EXPECT_LT(o.opMs[op], 1000) << c.ops[op];
            }
        }
    }
}

// The ways around the budget found after the alarm came, at the game's own
// budgets (5 s, 64 MiB), side by side: each ends with the script error
// within a second of the budget, and nesting without end is Lua's own
// error, not a crash. The last row's heap is built with the collector
// stopped, well inside the budget on a busy machine, so the time runs out
// in the stacked loops and nowhere before them.
TEST_F(ScriptProcessTest, TheRoutesAroundTheBudgetEndAtTheGamesOwnBudget) {
    const std::string chain = "('b=1 '):rep(2^17 + 8) .. 'local a local x = a' .. (' and a'):rep(2^17 - 64)";
    std::string chainFile;
    for (int i = 0; i < (1 << 17) + 8; ++i) chainFile += "b=1 ";
    chainFile += "local a local x = a";
    for (int i = 0; i < (1 << 17) - 64; ++i) chainFile += " and a";
    expectEachEndsAsItShould({
        {"function f() local function nest() coroutine.resume(coroutine.create(nest)) end nest() end\n",
         {"run", "call:f", "call:f"}, 0, "after run\nafter call:f\nafter call:f\n", "", kNoneAtTheBudget},
        {"function f() local function nest() coroutine.wrap(nest)() end nest() end\n", {"run", "call:f"}, 1,
         "after run\n(t\\.lua:1: )+C stack overflow", "", kNoneAtTheBudget},
        {"function f() loadstring(" + chain + ") end\n", {"run", "call:f"}, 1,
         "after run\nt\\.lua:1: script ran too long", "", 1},
        {chainFile + "\n", {"run"}, 0, "after run\n", "script ran too long\n", 0},
        {"function f() load(string.gmatch((' '):rep(2^18), '[' .. ('a'):rep(130000) .. ' ]')) end\n",
         {"run", "call:f"}, 1, "after run\nt\\.lua:1: script ran too long", "", 1},
        {"function f() string.find(('b'):rep(3000), '[^' .. ('a'):rep(2^23) .. ']-x') end\n", {"run", "call:f"},
         1, "after run\nt\\.lua:1: script ran too long", "", 1},
        {"function f() local t = {} for k = 29, 0, -1 do t[2^k] = true end table.foreachi(t, getmetatable) end\n",
         {"run", "call:f"}, 1, "after run\n(t\\.lua:1: )?script ran too long", "", 1},
        {"heap = {}\n"
         "local function stack(n) if n > 0 then pcall(stack, n - 1) end while true do end end\n"
         "function f()\n"
         "  collectgarbage('stop') for i = 1, 3e5 do heap[i] = {} end\n"
         "  collectgarbage('setpause', 0) collectgarbage('setstepmul', 2^30) collectgarbage()\n"
         "  stack(180)\n"
         "end\n",
         {"run", "call:f"}, 1, "after run\nt\\.lua:2: script ran too long", "", 1},
    });
}

// A costly library function that C calls in a loop for the script
// (collectgarbage over a heap of 26 MiB, each call a full collection, from
// gsub and from print) is never called again once the time is spent: the
// call ends with the script error at the game's budget, not by the
// backstop, and at the file's first run play goes on. Each heap is built
// with the collector stopped, well inside the budget on a busy machine, so
// the time runs out in the loop under test and nowhere before it.
TEST_F(ScriptProcessTest, ACostlyLibraryFunctionCalledFromCEndsAtTheGamesOwnBudget) {
    expectEachEndsAsItShould({
        {"heap = {}\n"
         "function f()\n"
         "  collectgarbage('stop') for i = 1, 3e5 do heap[i] = {} end\n"
         "  string.gsub(('collect'):rep(1e5), 'collect', collectgarbage)\n"
         "end\n",
         {"run", "call:f"}, 1, "after run\n(t\\.lua:4: )?script ran too long", "", 1},
        {"heap, args = {}, {}\n"
         "function f()\n"
         "  collectgarbage('stop') for i = 1, 3e5 do heap[i] = {} end\n"
         "  for i = 1, 7000 do args[i] = 'collect' end\n"
         "  tostring = collectgarbage print(unpack(args))\n"
         "end\n",
         {"run", "call:f"}, 1, "after run\n(0(\t0)*)?(t\\.lua:5: )?script ran too long", "", 1},
        {"function f() print('played on') end\n"
         "heap = {} collectgarbage('stop') for i = 1, 3e5 do heap[i] = {} end\n"
         "string.gsub(('collect'):rep(1e5), 'collect', collectgarbage)\n",
         {"run", "call:f"}, 0, "after run\nplayed on\nafter call:f\n", "(t\\.lua:3: )?script ran too long\n", 0},
    });
}

// The backstop, with a budget of 300 ms: C work of the script's that would
// not stop (a library function that counts no steps) ends the game a grace
// after the budget, with a line naming the script on standard error and
// status 1: from a hook, inside a coroutine, and from the file's first run,
// where a script error would let play go on. The same work as a host
// function's, the game's own, runs to its end, and the script's next
// instruction gets the usual error. The runs go side by side, each in a
// folder of its own.
TEST_F(ScriptProcessTest, WorkThatWouldNotStopEndsTheGameAGraceAfterTheBudget) {
    const long long budget = 300;
    const long long stopsBy = budget + SCRIPT_STOP_GRACE_MS;
    // The game's own work: past the budget and the grace.
    const long long hostMs = stopsBy + 300;
    const std::string budgetArg = "budget:" + std::to_string(budget);
    struct Case {
        std::string script;
        std::vector<std::string> ops;
        bool ends;  // by the backstop
    } cases[] = {
        {"function f() Test_spin(10000) end\n", {"run", "call:f"}, true},
        {"function f() coroutine.wrap(function() Test_spin(10000) end)() end\n", {"run", "call:f"}, true},
        {"Test_spin(10000)\n", {"run"}, true},
        {"function f() Test_spinHost(" + std::to_string(hostMs) + ") print('spun') end\n", {"run", "call:f"}, false},
    };
    std::vector<std::pair<std::string, std::vector<std::string>>> jobs;
    for (const Case& c : cases) {
        std::vector<std::string> args = {budgetArg, "t.lua"};
        args.insert(args.end(), c.ops.begin(), c.ops.end());
        jobs.emplace_back(c.script, args);
    }
    const std::vector<TimedRun> runs = probeSideBySide(jobs);
    for (size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.script);
        const TimedRun& o = runs[i];
        // From the start of the call under test to the end of the process.
        const long long ms = o.lastOpToEndMs;
        std::printf("  process ended after %lld ms, %lld ms after its last operation began\n", o.ms, ms);
        EXPECT_EQ(o.run.status, 1);
        if (c.ends) {
            EXPECT_EQ(o.run.err, "Script t.lua would not stop when its time ran out\n");
            EXPECT_EQ(o.run.out.find("after " + c.ops.back()), std::string::npos) << o.run.out;
            EXPECT_GE(ms, stopsBy);
            EXPECT_LT(ms, stopsBy + 1000);
        } else {
            EXPECT_EQ(o.run.out, "after run\nt.lua:1: script ran too long");
            EXPECT_EQ(o.run.err, "");
            EXPECT_GE(ms, hostMs);
            EXPECT_LT(ms, hostMs + 1000);
        }
    }
}

// A missing file says so once; everything later does nothing.
TEST_F(ScriptProcessTest, AMissingFileSaysSoOnce) {
    ProgramRun r = probe("", {"run", "call:f", "callstr:f:x"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Script file t.lua not found\nafter run\nafter call:f\nafter callstr:f:x\n");
    EXPECT_EQ(r.err, "");
}

}  // namespace

#include <gtest/gtest.h>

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
// machine's time nor its memory.
TEST_F(ScriptProcessTest, TheGamesBudgetsEndARunawayHook) {
    struct Case {
        const char* script;
        const char* out;
    } cases[] = {
        {"function f() while true do end end\n", "after run\nt.lua:1: script ran too long"},
        {"function f() local t = {} while true do t[#t + 1] = {} end end\n", "after run\nnot enough memory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ProgramRun r = probe(c.script, {"run", "call:f", "call:f"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, c.out);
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

/*
 * These tests check how a Script passes saved variables into a Lua script and reads them back. A
 * list given to the constructor shows up in the script as the table savedvars, with each entry
 * converted by its declared type. collectSavedVars turns a named Lua table back into a list of
 * typed text values. LIST_SAVEDVARS copies what the script sees into probe as "type:value"
 * strings, and collect reads probe back.
 */
#include <gtest/gtest.h>

#include "tests/script/ScriptTestSupport.h"

namespace {

using scripttest::ScriptTest;

// Lists each entry of savedvars as "type:value" in probe.
const char* const LIST_SAVEDVARS =
    "probe = { kind = type(savedvars) }\n"
    "if type(savedvars) == 'table' then\n"
    "  for k, v in pairs(savedvars) do probe['v_' .. k] = type(v) .. ':' .. tostring(v) end\n"
    "end\n";

// Each text is converted by its declared type. Only an exact "true" becomes true, so "True" and
// "1" become false. A number takes its leading numeric part, or 0 if there is none: "12abc" gives
// 12, "abc" gives 0 and "  3.5" gives 3.5. The entry with unknown type 3 does not appear, and the
// repeated name keeps its last value.
TEST_F(ScriptTest, RestoredVariables) {
    write(LIST_SAVEDVARS);
    const std::vector<Variable> vars = {
        {"yes", "true", Variable::BOOLEAN}, {"capital", "True", Variable::BOOLEAN}, {"one", "1", Variable::BOOLEAN},
        {"lead", "12abc", Variable::NUMBER}, {"none", "abc", Variable::NUMBER},    {"blank", "  3.5", Variable::NUMBER},
        {"text", "hello", Variable::STRING}, {"odd", "x", 3},                     {"twice", "first", Variable::STRING},
        {"twice", "second", Variable::STRING},
    };
    Script script(Script::MISSION, "t.lua", &vars, true);
    const std::map<std::string, std::string> expected = {
        {"kind", "table"},
        {"v_yes", "boolean:true"},
        {"v_capital", "boolean:false"},
        {"v_one", "boolean:false"},
        {"v_lead", "number:12"},
        {"v_none", "number:0"},
        {"v_blank", "number:3.5"},
        {"v_text", "string:hello"},
        {"v_twice", "string:second"},
    };
    std::map<std::string, std::string> got;
    for (const auto& [name, v] : collect(script)) got[name] = v.getValue();
    EXPECT_EQ(got, expected);
}

// A null list leaves savedvars nil, while an empty list still makes a table, so probe holds
// nothing but kind.
TEST_F(ScriptTest, ANullListMakesNoTableAndAnEmptyListAnEmptyOne) {
    write(LIST_SAVEDVARS);
    const std::vector<Variable> empty;
    Script without(Script::BRIEFING, "t.lua", nullptr, true);
    Script with(Script::MISSION, "t.lua", &empty, true);
    EXPECT_EQ(collect(without)["kind"].getValue(), "nil");
    auto probe = collect(with);
    EXPECT_EQ(probe["kind"].getValue(), "table");
    EXPECT_EQ(probe.size(), 1u);
}

// Numbers are collected as "%lf" text with six decimals, while strings and booleans keep their
// text. Each entry is named by its key as text, so keys 1 to 50 become "1" to "50" and 1.5 becomes
// "1.5". Tables, functions and keys that are neither strings nor numbers are skipped.
TEST_F(ScriptTest, CollectedVariables) {
    write(
        "savedvars = { count = 3, seven = '7', flag = false, on = true, text = 'hi', sub = {}, fn = print,\n"
        "  big = 1e300, neg = -2.5, [true] = 'no text form', [{}] = 'nor this',\n"
        "  code = '007', hex = ' 0x1F ', nan = 'Nan', inf = 'inf', exp = '1e5' }\n"
        "for i = 1, 50 do savedvars[i] = i * 2 end\n"
        "savedvars[1.5] = 'half'\n");
    Script script(Script::MISSION, "t.lua", nullptr, true);
    auto got = collect(script, "savedvars");
    struct Case {
        const char* name;
        int type;
        const char* value;
    } cases[] = {
        {"count", Variable::NUMBER, "3.000000"},
        // Texts stay texts, byte for byte, whatever number they read as.
        {"seven", Variable::STRING, "7"},        {"code", Variable::STRING, "007"},
        {"hex", Variable::STRING, " 0x1F "},     {"nan", Variable::STRING, "Nan"},
        {"inf", Variable::STRING, "inf"},        {"exp", Variable::STRING, "1e5"},
        {"flag", Variable::BOOLEAN, "false"},    {"on", Variable::BOOLEAN, "true"},
        {"text", Variable::STRING, "hi"},        {"neg", Variable::NUMBER, "-2.500000"},
        {"1.5", Variable::STRING, "half"},       {"50", Variable::NUMBER, "100.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(got.count(c.name), 1u);
        EXPECT_EQ(got[c.name].getType(), c.type);
        EXPECT_EQ(got[c.name].getValue(), c.value);
    }
    for (int i = 1; i <= 50; ++i) EXPECT_EQ(got.count(std::to_string(i)), 1u) << i;
    // "%lf" of 1e300, whole: 301 digits and six decimals.
    const std::string big = got["big"].getValue();
    EXPECT_EQ(big.size(), 308u);
    // The double nearest 1e300 is not exactly a power of ten, so the digits after the leading 1
    // are not all zeros.
    EXPECT_EQ(big.substr(0, 20), "10000000000000000525");
    EXPECT_EQ(big.substr(301), ".000000");
    // count, seven, flag, on, text, neg, big, code, hex, nan, inf, exp, 1.5
    // and 1..50; not the table, the function or the keys without a text form.
    EXPECT_EQ(got.size(), 63u);
}

// If the named table is nil, not a table, or never set, the list ends up empty instead of keeping
// what it held before the call.
TEST_F(ScriptTest, NoTableCollectsNothing) {
    struct Case {
        const char* script;
        const char* table;
    } cases[] = {
        {"savedvars = nil\n", "savedvars"},
        {"savedvars = 5\n", "savedvars"},
        {"x = 1\n", "never"},
    };
    const std::vector<Variable> start = {{"keep", "1", Variable::NUMBER}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        write(c.script);
        Script script(Script::MISSION, "t.lua", &start, true);
        std::vector<Variable> list = start;
        script.collectSavedVars(c.table, list);
        EXPECT_TRUE(list.empty());
    }
}

// A script whose file is missing says so once and leaves everything alone.
TEST_F(ScriptTest, AMissingFileIsUnusable) {
    const std::vector<Variable> vars = {{"keep", "1", Variable::NUMBER}};
    // Stdout is captured across every call below, so the check shows the "not found" message is
    // printed only once and no later call adds output.
    testing::internal::CaptureStdout();
    Script script(Script::MISSION, "absent.lua", &vars, true);
    script.run();
    script.call("f");
    script.callWithString("f", "x");
    script.restoreSavedVars("savedvars", &vars);
    std::vector<Variable> list = vars;
    script.collectSavedVars("savedvars", list);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Script file absent.lua not found\n");
    EXPECT_FALSE(script.isUsable());
    // With no file found, the script also reports an empty path.
    EXPECT_EQ(script.getPath(), "");
    // The list handed to collectSavedVars keeps its entry here, unlike the empty result when a
    // file runs without the table.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].getName(), "keep");
    EXPECT_TRUE(exits().empty());
}

}  // namespace

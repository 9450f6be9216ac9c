// The scripts' string pattern functions (and rep), their table.sort,
// table.insert, foreach and foreachi, unpack, loadstring and load answer as
// Lua 5.1's own do: the same Lua code runs in a
// state with the library's functions and in a script's state, and both must
// print the same results and errors.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdio>
#include <random>
#include <string>

#include "mission/script/ScriptBudget.h"
#include "mission/script/ScriptSandbox.h"

namespace {

// Helpers both states get: show prints values with their types, each
// every result of a gmatch loop.
const char* const PRELUDE = R"(
function show(...)
  local out = {}
  for i = 1, select('#', ...) do
    local v = select(i, ...)
    if type(v) == 'string' then out[i] = string.format('%q', v)
    else out[i] = type(v) .. ' ' .. tostring(v) end
  end
  return table.concat(out, ', ')
end
local function pack(...) return select('#', ...), {...} end
function each(s, p, name)
  local next = string[name or 'gmatch'](s, p)
  local out = {}
  for i = 1, 40 do
    local n, r = pack(next())
    if r[1] == nil then break end
    out[#out + 1] = show(unpack(r, 1, n))
  end
  return table.concat(out, ' | ')
end
ALL = {}
for i = 0, 255 do ALL[#ALL + 1] = string.char(i) end
ALL = table.concat(ALL)
)";

// Each test gets two Lua states. stock_ has only the standard base, string and table libraries,
// and script_ is made by the budget and given the script libraries. Both run PRELUDE, so the same
// helpers and ALL exist in each.
class PatternTest : public ::testing::Test {
protected:
    void SetUp() override {
        stock_ = luaL_newstate();
        // In Lua 5.1 the luaopen functions must be called through Lua, hence the push and lua_call
        // instead of a direct call.
        for (lua_CFunction open : {luaopen_base, luaopen_string, luaopen_table}) {
            lua_pushcfunction(stock_, open);
            lua_call(stock_, 0, 0);
        }
        // budget_ is constructed with the fixture, before SetUp, so its newState can be used here.
        script_ = budget_.newState();
        openScriptLibraries(script_);
        // A failing PRELUDE stops the test and shows the error left on that state's stack.
        for (lua_State* L : {stock_, script_}) ASSERT_EQ(luaL_dostring(L, PRELUDE), 0) << lua_tostring(L, -1);
    }
    void TearDown() override {
        lua_close(stock_);
        lua_close(script_);
    }

    // What the chunk answers (its values shown, or its error), in state L.
    static std::string answer(lua_State* L, const std::string& chunk) {
        const std::string code = "return show(pcall(function()\n" + chunk + "\nend))";
        // The "=" prefix makes "case" the chunk name exactly as written. A syntax error in the
        // chunk, or an error raised by show itself, comes here.
        if (luaL_loadbuffer(L, code.data(), code.size(), "=case") != 0 || lua_pcall(L, 0, 1, 0) != 0) {
            // The marker lets callers tell a chunk that never ran from one that raised an error,
            // which answer shows like any other result.
            std::string error = std::string("(chunk failed) ") + lua_tostring(L, -1);
            lua_pop(L, 1);
            return error;
        }
        // Copied into a std::string before the pop, because the pointer from lua_tostring refers
        // to a string on the stack.
        std::string shown = lua_tostring(L, -1);
        lua_pop(L, 1);
        return shown;
    }

    // The chunk answers the same with the library's functions and with the
    // script's.
    void expectSame(const std::string& chunk) {
        // The stock answer is worked out first and taken as the expected one; any failure message
        // carries the chunk text.
        const std::string expected = answer(stock_, chunk);
        EXPECT_EQ(answerInScript(chunk), expected) << chunk;
    }

    // As a script's call runs it: within the time budget.
    std::string answerInScript(const std::string& chunk) {
        // The Call covers the whole run of the chunk and ends when this function returns.
        ScriptBudget::Call call(budget_, script_);
        return answer(script_, chunk);
    }

    // Only the script state is tied to a budget; the stock state runs without one.
    lua_State* stock_ = nullptr;
    ScriptBudget budget_;
    lua_State* script_ = nullptr;
};

// Every feature of the patterns and every argument of the four functions
// and rep, their errors included.
TEST_F(PatternTest, AnswersAsTheLibraryDoes) {
    const char* const chunks[] = {
        // find: plain text, init from either end and past it, the plain flag
        "return string.find('hello world', 'o w')",
        "return string.find('hello world', 'o', 6)",
        "return string.find('hello world', 'o', -3)",
        "return string.find('hello world', 'o', -30)",
        "return string.find('hello', 'l', 0)",
        "return string.find('hello', '', 10)",
        "return string.find('hello', '', 6)",
        "return string.find('hello', 'lo', 10)",
        "return string.find('', '')",
        "return string.find('a.b', '.', 1, true)",
        "return string.find('a+b', '+', 1, 1)",
        "return string.find('a)b', 'a)')",
        "return string.find('x(y', '(', 1, true)",
        "return string.find(12345, 34)",
        "return string.find('12.5', 2.5)",
        "return string.find('abc', 'b', '2')",
        "return string.find('abc', 'b', 1.9)",
        // classes on every byte, and their complements
        "return string.gsub(ALL, '%a', '')", "return string.gsub(ALL, '%A', '')",
        "return string.gsub(ALL, '%c', '')", "return string.gsub(ALL, '%C', '')",
        "return string.gsub(ALL, '%d', '')", "return string.gsub(ALL, '%D', '')",
        "return string.gsub(ALL, '%l', '')", "return string.gsub(ALL, '%L', '')",
        "return string.gsub(ALL, '%p', '')", "return string.gsub(ALL, '%P', '')",
        "return string.gsub(ALL, '%s', '')", "return string.gsub(ALL, '%S', '')",
        "return string.gsub(ALL, '%u', '')", "return string.gsub(ALL, '%U', '')",
        "return string.gsub(ALL, '%w', '')", "return string.gsub(ALL, '%W', '')",
        "return string.gsub(ALL, '%x', '')", "return string.gsub(ALL, '%X', '')",
        "return string.gsub(ALL, '%z', '')", "return string.gsub(ALL, '%Z', '')",
        "return string.gsub(ALL, '.', 'x')", "return string.gsub(ALL, '%.', '')",
        "return string.gsub(ALL, '%%', '')", "return string.gsub(ALL, '%]', '')",
        "return string.gsub(ALL, '%q', '')",
        // sets: ranges, classes, complements, ']' and '-' as members
        "return string.gsub(ALL, '[a-f%d_]', '')", "return string.gsub(ALL, '[^a-f%d_]', '')",
        "return string.gsub(ALL, '[]]', '')", "return string.gsub(ALL, '[^]]', '')",
        "return string.gsub(ALL, '[a-]', '')", "return string.gsub(ALL, '[-a]', '')",
        "return string.gsub(ALL, '[%a-z]', '')", "return string.gsub(ALL, '[%]x]', '')",
        "return string.gsub(ALL, '[z-a]', '')", "return string.gsub(ALL, '[%z]', '')",
        "return string.gsub(ALL, '[\\200-\\255]', '')", "return string.gsub(ALL, '[^%S ]', '')",
        "return string.gsub(ALL, '[.]', '')", "return string.gsub(ALL, '[%%-]', '')",
        "return string.gsub(ALL, '[a-%]', '')", "return string.gsub(ALL, '[^]', '')",
        // quantifiers, greedy and lazy, and anchors
        "return string.match('aaab', 'a*')", "return string.match('aaab', 'a-b')",
        "return string.match('aaab', 'a-')", "return string.match('xab', 'a-b')", "return string.match('aaab', 'a+b')",
        "return string.match('b', 'a+b')", "return string.match('ab', 'a?b')",
        "return string.match('b', 'a?b')", "return string.match('aab', 'a?a?a?b')",
        "return string.match('<a><b>', '<(.*)>')", "return string.match('<a><b>', '<(.-)>')",
        "return string.match('  trim  ', '^%s*(.-)%s*$')", "return string.find('abc', '^b')",
        "return string.find('abc', '^a')", "return string.find('abc', 'c$')",
        "return string.find('abc', 'b$')", "return string.find('a$c', 'a$c')",
        "return string.find('a^c', 'a^c')", "return string.find('abc', '$')",
        "return string.find('abc', '^$')", "return string.find('', '^$')",
        "return string.find('aaa', 'a*', 2)", "return string.match('abc', '^b', 2)",
        "return string.match('abc', '.-$', -2)", "return string.match('**', '%*+')",
        "return string.match('a*', 'a*$')", "return string.match('a', 'a-$')",
        // captures, position captures, back references, %b, %f
        "return string.match('key = value', '(%w+)%s*=%s*(%w+)')",
        "return string.find('key = value', '(%w+)%s*=%s*(%w+)')",
        "return string.match('hello', '()ll()')", "return string.find('hello', '()')",
        "return string.match('abc', '((a)(b)(c))')", "return string.match('abab', '(ab)%1')",
        "return string.match('abac', '(ab)%1')", "return string.match('xyyx', '(.)(.)%2%1')",
        "return string.match('aa', '()a%1')", "return string.match('say \"hi\" now', '([\"\\'])(.-)%1')",
        "return string.match('f(a(b)c)d', '%b()')", "return string.match('f(a(b)c', '%b()')",
        "return string.match('||x|', '%b||')", "return string.match('[[x]]', '%b[]+')",
        "return string.gsub('THE (quick) fox', '%f[%a]%a+', 'w')",
        "return string.gsub('hello world', '%f[%w]', '<')", "return string.gsub('hello world', '%f[%W]', '>')",
        "return string.find('x', '%f[%z]')", "return string.find('\\0x', '%f[x]')",
        "return string.match('ab', '(a)(b)()()(a?)')",
        // gmatch: captures, empty matches, '^' as a plain character, no init
        "return each('one two  three', '%a+')", "return each('k1=v1, k2=v2', '(%w+)=(%w+)')",
        "return each('abc', 'a*')", "return each('abc', '')", "return each('abc', '()')",
        "return each('a^b^', '^.')", "return each('', '.*')", "return each('xax', 'a-')",
        "return each('abc', 'b', 'gfind')", "return each(123, 2)",
        "local f = string.gmatch('ab', '.') f() f() return f(), f()",
        // gsub: texts with %0-%9, %% and other escapes, tables, functions, counts
        "return string.gsub('hello world', '(o)', '[%1]')",
        "return string.gsub('hello world', 'o', '[%0%0]')",
        "return string.gsub('hello world', '(l)(l)', '%2%1%%')",
        "return string.gsub('hello', 'l', '%x')",
        "return string.gsub('hello', 'l', '%')",
        "return string.gsub('hello', 'l', '%1')",
        "return string.gsub('hello', '()l', '%1')",
        "return string.gsub('hello', 'l', 7)",
        "return string.gsub('abc', '%w', '%0%0', 2)",
        "return string.gsub('abc', '%w', 'x', 0)",
        "return string.gsub('abc', '%w', 'x', -1)",
        "return string.gsub('abc', '%w', 'x', 2.7)",
        "return string.gsub('abc', '', '-')",
        "return string.gsub('abc', '^', '-')",
        "return string.gsub('abc', '^.', '-')",
        "return string.gsub('abc', 'x*', '-')",
        "return string.gsub('abc', '$', '-')",
        "return string.gsub('', '', 'x')",
        "return string.gsub('$name and $other', '%$(%w+)', { name = 'Vera', other = false })",
        "return string.gsub('a b c', '%a', { a = 1, b = true })",
        "return string.gsub('a b', '%a', setmetatable({}, { __index = function(_, k) return k:upper() end }))",
        "return string.gsub('abc', '()', {})",
        "return string.gsub('a-b', '(%a)-(%a)', function(x, y) return y .. x end)",
        "return string.gsub('abc', '%w', function(c) if c == 'b' then return nil end return false end)",
        "return string.gsub('abc', '()%w()', function(a, b) return a * 10 + b end)",
        "return string.gsub('abc', '%w', function() end)",
        "return string.gsub('a b', '%a+', string.upper)",
        "return string.gsub('abc', 'b', function(...) return select('#', ...) end)",
        "return ('x = 1'):gsub('%d', function(d) return d + 1 end)",
        "return string.gsub('abc', '(b', 'x')",
        // method forms through the strings' metatable
        "return ('hello'):find('l'), ('hello'):match('(h)(e)'), ('a,b'):gsub(',', ';')",
        "local s = 'x1y2' local t = {} for d in s:gmatch('%d') do t[#t + 1] = d end return unpack(t)",
        // a zero byte ends a pattern; subjects may hold them
        "return string.find('a\\0b', '\\0b')", "return string.find('xa\\0.', 'a\\0.')",
        "return string.match('a\\0b', 'a\\0b')", "return string.match('a\\0b', '(a)\\0%w')",
        "return string.gsub('a\\0b\\0', '%z', '0')", "return string.find('ab\\0', 'b%z$')",
        "return string.match('a\\0b', '.+')", "return string.find('a\\0', '[\\0]')",
        "return string.find('a\\0', 'a%\\0')",
        // malformed patterns: the error once the matcher gets there
        "return string.find('a', 'a%')", "return string.find('b', 'a%')",
        "return string.find('a', '[a')", "return string.find('a', '[a%')",
        "return string.find('a', '[^')", "return string.find('a', '[]')",
        "return string.find('a', '%f')", "return string.find('a', '%fa')",
        "return string.find('a', '%f[a')", "return string.find('a', '%b')",
        "return string.find('a', '%ba')", "return string.find('a', '%1')",
        "return string.find('a', '%0')", "return string.find('aa', '(a)%2')",
        "return string.find('aa', '(a%1)')", "return string.find('a', '(a')",
        "return string.match('a', 'a)')", "return string.find('a', '())')",
        "return string.match('a', '(a')", "return string.gsub('a', '(a', function(x) return x end)",
        "return string.gsub('a', 'a', '%2')", "return string.gsub('a', '(a)', '%2')",
        "return string.gsub('a', 'a', function() return {} end)",
        "return string.gsub('a', 'a', true)", "return string.gsub('a', 'a')",
        "return string.gsub('a', 'a', 'b', 'x')",
        "return string.find('a', string.rep('(', 33))", "return string.match('a', string.rep('()', 32))",
        "return string.find(nil, 'a')", "return string.find('a')", "return string.find('a', 'a', 'x')",
        "return string.match({}, 'a')", "return string.gmatch('a')",
        "return ('a'):find(nil)",
        // rep, which scripts get with the pattern functions
        "return string.rep('ab', 3)", "return ('x'):rep(0)", "return string.rep('', 5)",
        "return string.rep('a', -1)", "return string.rep('a', 2.9)", "return string.rep(12, 2)",
        "return #string.rep('abc', 5000)", "return string.rep('a\\0', 2)", "return string.rep('', 2^31 + 3)",
        "return string.rep(nil, 1)", "return string.rep('a')", "return string.rep('a', 'x')",
    };
    // Every chunk runs in both states; a mismatch is reported and the loop goes on.
    for (const char* chunk : chunks) expectSame(chunk);
}

// Random small patterns and subjects, with a fixed seed: find, match,
// gmatch and gsub answer as the library's do, errors included.
TEST_F(PatternTest, RandomPatternsAnswerAsTheLibraryDoes) {
    // Malformed pieces ('%', '[', '(', ')', '%1', '%2') let random patterns reach errors as well.
    // The zero byte is built with std::string(1, '\0') because a string literal would end at it.
    const std::string pieces[] = {
        "a", "b", "c", ".", "%a", "%d", "%s", "%A", "%W", "%p", "%z", "[ab]", "[^a]", "[a-c]", "[%d ]", "[%a-]",
        "%(", "%]", "]", "*", "+", "-", "?", "(", ")", "()", "%1", "%2", "%b()", "%bab", "%f[a]", "%f[%s]",
        "%f[^a]", "^", "$", "%", "[", " ", std::string(1, '\0'),
    };
    // The explicit length 11 keeps the final zero byte, which the literal alone would lose.
    const std::string subjectChars("aabbc12 ()\0", 11);
    // Each case makes five calls, each under pcall, so errors are compared like results. gsub runs
    // once with a text replacement and once with a function, capped at 3 replacements, that
    // returns its argument count.
    const char* const check = R"(
local out = {}
out[1] = show(pcall(string.find, S, P, I))
out[2] = show(pcall(string.match, S, P))
out[3] = show(pcall(each, S, P))
out[4] = show(pcall(string.gsub, S, P, '<%0>'))
out[5] = show(pcall(string.gsub, S, P, function(...) return select('#', ...) .. ';' end, 3))
return table.concat(out, '\n')
)";
    // The fixed seed gives the same cases on each run.
    std::mt19937 random(45);
    const int cases = 4000;
    // Counts the mismatching cases; the loop stops after 10 of them to keep the output short.
    int differing = 0;
    for (int i = 0; i < cases && differing < 10; ++i) {
        std::string pattern;
        // Each pattern takes 1 to 7 pieces, drawn with repeats.
        const int items = std::uniform_int_distribution<int>(1, 7)(random);
        for (int k = 0; k < items; ++k)
            pattern += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
        std::string subject;
        const int length = std::uniform_int_distribution<int>(0, 10)(random);
        for (int k = 0; k < length; ++k)
            subject += subjectChars[std::uniform_int_distribution<std::size_t>(0, subjectChars.size() - 1)(random)];
        // The range -4 to 12 covers negative starts, 0, and starts past the end of subjects of at
        // most 10 characters.
        const int init = std::uniform_int_distribution<int>(-4, 12)(random);
        for (lua_State* L : {stock_, script_}) {
            // lua_pushlstring keeps the zero bytes that a C-string push would cut off.
            lua_pushlstring(L, subject.data(), subject.size());
            lua_setglobal(L, "S");
            lua_pushlstring(L, pattern.data(), pattern.size());
            lua_setglobal(L, "P");
            lua_pushinteger(L, init);
            lua_setglobal(L, "I");
        }
        const std::string expected = answer(stock_, check);
        const std::string answered = answerInScript(check);
        if (answered != expected) ++differing;
        EXPECT_EQ(answered, expected) << "subject '" << subject << "', pattern '" << pattern << "', init " << init;
    }
    // Prints the count of cases in the test output, next to gtest's own lines.
    std::printf("  %d random patterns\n", cases);
}

// table.sort, table.insert, foreach, foreachi and unpack, which scripts get
// in the game's own form.
using TableFunctionTest = PatternTest;

// Every argument and error of sort, insert, foreach, foreachi and unpack
// (at the edges of its range), and sorts
// whose comparisons reach the table's edges.
TEST_F(TableFunctionTest, AnswersAsTheLibraryDoes) {
    // list shows t[from] to t[to] through tostring, from 1 to #t by default, so nil holes and
    // indexes outside 1..#t show too; it is placed before each chunk.
    const char* const list = "local function list(t, from, to) local out = {}\n"
                             "  for i = from or 1, to or #t do out[#out + 1] = tostring(t[i]) end\n"
                             "  return table.concat(out, ' ') end\n";
    const char* const chunks[] = {
        "local t = {} table.sort(t) return #t",
        "local t = {5} table.sort(t) return list(t)",
        "local t = {2, 1} table.sort(t) return list(t)",
        "local t = {3, 1, 2} table.sort(t) return list(t)",
        "local t = {'b', 'a', 'c', 'a'} table.sort(t) return list(t)",
        "local t = {'a\\0b', 'a\\0a', 'a'} table.sort(t) return list(t)",
        "local t = {3, 'x', 1} return table.sort(t)",
        "local t = {3, {}, 1} return table.sort(t)",
        "local t = {3, nil, 1} t[4] = 0 table.sort(t) return list(t, 1, 4)",
        "local t = {1, 2, 3, 4, 5} table.sort(t, function() return true end) return list(t)",
        "local t = {5, 4, 3, 2, 1, 0} table.sort(t, function(a, b) return a <= b end) return list(t)",
        "local t = {3, 3, 3, 3} return table.sort(t, function(a, b) return a <= b end)",
        "local t = {4, 1, 3} table.sort(t, function(a, b) error('no ' .. a) end)",
        "local t = {4, 1, 3} table.sort(t, function(a, b) return {} end) return list(t)",
        "local mt = { __lt = function(a, b) return a[1] > b[1] end }\n"
        "local t = {} for i = 1, 9 do t[i] = setmetatable({i}, mt) end table.sort(t)\n"
        "local out = {} for i = 1, 9 do out[i] = t[i][1] end return table.concat(out, ' ')",
        "table.sort()", "table.sort(nil)", "table.sort({}, 3)", "table.sort({}, {})", "table.sort({2, 1}, nil)",
        "local t = {1, 2} t.n = 9 table.sort(t) return list(t), t.n",
        "local t = {1, 2, 3} table.insert(t, 4) return list(t)",
        "local t = {1, 2, 3} table.insert(t, 1, 0) return list(t)",
        "local t = {1, 2, 3} table.insert(t, 2, 'x') return list(t)",
        "local t = {1, 2, 3} table.insert(t, 4, 'x') return list(t)",
        "local t = {1, 2, 3} table.insert(t, 7, 'x') return list(t, 1, 8), #t",
        "local t = {1, 2, 3} table.insert(t, 0, 'x') return list(t, -1, 4)",
        "local t = {1, 2, 3} table.insert(t, -3, 'x') return list(t, -4, 4)",
        "local t = {1, 2, 3} table.insert(t, 2.7, 'x') return list(t)",
        "local t = {1, 2, 3} table.insert(t, '2', 'x') return list(t)",
        "local t = {} table.insert(t, nil) return #t",
        "table.insert({})", "table.insert({}, 1, 2, 3)", "table.insert(nil, 1)", "table.insert({}, 'x', 1)",
        "table.insert('t', 1)",
        "local out = {} table.foreachi({'a', 'b', nil, 'd'}, function(i, v) out[#out + 1] = i .. v end)\n"
        "return table.concat(out, ' ')",
        "return table.foreachi({5, 6, 7}, function(i, v) if v == 6 then return 'stop', i end end)",
        "local n = 0 local r = table.foreach({x = 1, y = 2, 3}, function(k, v) n = n + v end) return n, r",
        "return table.foreach({x = 1}, function(k, v) return k, v end)",
        "return table.foreachi({1, 2}, print, 3)", "table.foreachi({}, 1)", "table.foreach(nil, print)",
        "table.foreach({}, {})", "table.foreachi({1}, function() error('in f') end)",
        "return unpack({1, 2, 3})", "return unpack({1, 2, 3}, 2)", "return unpack({1, 2, 3}, 2, 5)",
        "return unpack({1, 2, 3}, 3, 2)", "return unpack({1, 2, 3}, -1, 1)", "return unpack({1, 2}, nil, nil)",
        "return unpack({1, 2}, '2')", "return unpack({1, 2, 3}, 1.9, 2.9)", "return unpack({}, 2^53)",
        "return unpack({}, 0/0)", "return unpack({}, 2^31 - 1, 2^31 - 1)", "return unpack({}, 2^31 - 2, 2^31 - 1)",
        "return unpack({}, -2^31, -2^31)", "return unpack({}, -2^31, -2^31 + 1)", "return unpack({}, 1, 2^31 - 1)",
        "return select('#', unpack({}, 1, 7000))", "return unpack({}, 1, 8000)",
        "return unpack(setmetatable({}, { __index = function() return 'x' end }), 1, 2)",
        "unpack()", "unpack('x')", "unpack({}, 'a')", "unpack({}, 1, {})",
    };
    // Both states see the same list definition ahead of the chunk.
    for (const char* chunk : chunks) {
        const std::string code = std::string(list) + chunk;
        // The stock state must run each chunk without "(chunk failed)", so a chunk with a syntax
        // error cannot pass by failing alike in both states.
        EXPECT_EQ(answer(stock_, code).find("(chunk failed)"), std::string::npos) << chunk;
        expectSame(code);
    }
}

// The ranges whose count of values overflows an int, which crashed the
// library's unpack, get the error the library gives any count the stack
// cannot hold.
TEST_F(TableFunctionTest, UnpackRefusesRangesTheStackCannotHold) {
    // From 1 to 2^31 - 1 the count still fits an int, so the stock state answers with its refusal,
    // which becomes the expected text.
    const std::string refused = answer(stock_, "return unpack({}, 1, 2^31 - 1)");
    ASSERT_NE(refused.find("too many results to unpack"), std::string::npos) << refused;
    // Every range here holds more than 2^31 - 1 values: 0 to 2^31 - 1 holds 2^31, and -2^31 to
    // 2^31 - 1 holds 2^32. Only the script state runs them.
    for (const char* range : {"0, 2^31 - 1", "-2^31, 2^31 - 1", "-2^31 + 1, 2^31 - 1", "-2^31, 0", "-2^31, -1",
                              "-2^31, 2^31 - 2"}) {
        // For the first range this runs "return unpack({}, 0, 2^31 - 1)".
        EXPECT_EQ(answerInScript(std::string("return unpack({}, ") + range + ")"), refused) << range;
    }
}

// Seeded arrays of numbers, texts and records, sorted with the default
// order and with comparators that are orders, that are not (ties, coin
// tosses) and that fail part way: the same comparisons come in the same
// order, the same elements end in the same places, equal ones included, and
// the same errors come, at the same comparison.
TEST_F(TableFunctionTest, SeededSortsAnswerAsTheLibraryDoes) {
    // The chunk makes its own numbers with seed = seed * 16807 mod 2^31 - 1, so both states draw
    // the same sequence from SEED without math.random, which the stock state does not open. n is 0
    // to 40 elements. limit, from 1 to 5n + 1, is how many comparisons the failing comparator
    // allows before it raises its error.
    const char* const check = R"(
local seed = SEED
local function random(n) seed = (seed * 16807) % 2147483647 return seed % n end
local function list(t, n)
  local out = {}
  for i = 1, n do
    local v = t[i]
    out[i] = type(v) == 'table' and ('#' .. v.id) or tostring(v)
  end
  return table.concat(out, ' ')
end
local n = random(41)
local function numbers() local t = {} for i = 1, n do t[i] = random(12) end return t end
local function texts() local t = {} for i = 1, n do t[i] = string.rep('b', random(3)) .. string.char(97 + random(3)) end return t end
local function records() local t = {} for i = 1, n do t[i] = { key = random(5), id = i } end return t end
local calls, limit, log = 0, 1 + random(5 * n + 1), {}
local cases = {
  { numbers, nil },
  { texts, nil },
  { numbers, function(a, b) return a > b end },
  { records, function(a, b) return a.key < b.key end },
  { records, function(a, b) return a.key <= b.key end },
  { numbers, function(a, b) return random(2) == 0 end },
  { numbers, function(a, b) calls = calls + 1 if calls > limit then error('enough after ' .. calls) end return a < b end },
  { texts, function(a, b) log[#log + 1] = a .. '<' .. b return a < b end },
  { records, function(a, b) return a.id % 3 < b.id % 3 end },
}
local out = {}
for i, case in ipairs(cases) do
  local t = case[1]()
  calls = 0
  out[i] = show(pcall(table.sort, t, case[2])) .. ': ' .. list(t, n)
end
-- The comparisons, in the order they came.
out[#out + 1] = table.concat(log, ' ')
return table.concat(out, '\n')
)";
    const int seeds = 300;
    int differing = 0;
    // Seeds start at 1, because seed 0 would keep the generator at 0 forever; the loop also stops
    // after 10 differing seeds.
    for (int seed = 1; seed <= seeds && differing < 10; ++seed) {
        // Both states get the same SEED, so they build the same arrays and comparators.
        for (lua_State* L : {stock_, script_}) {
            lua_pushinteger(L, seed);
            lua_setglobal(L, "SEED");
        }
        const std::string expected = answer(stock_, check);
        // Errors inside table.sort are caught by the chunk's own pcall and shown in the result, so
        // this only trips when the chunk itself fails to run in the stock state.
        ASSERT_EQ(expected.find("(chunk failed)"), std::string::npos) << expected;
        const std::string answered = answerInScript(check);
        if (answered != expected) ++differing;
        EXPECT_EQ(answered, expected) << "seed " << seed;
    }
    std::printf("  %d seeded arrays\n", seeds);
}

// loadstring and load compile their text in pieces, but answer as the
// library's do: the same functions, chunk names, line numbers and errors,
// for tokens, long strings and errors across the pieces' ends, and for
// every way a reader function can answer.
TEST_F(PatternTest, LoadAnswersAsTheLibraryDoes) {
    // The load chunks feed their text in pieces through reader functions, including an empty
    // piece, a nil end, a non-string, a reader that raises an error, and one that returns nothing.
    const char* const chunks[] = {
        "return loadstring('return 1 + 2')()",
        "return loadstring('return ...')(4, 5)",
        "return loadstring('x = ')",
        "return loadstring('x = ', 'named')",
        "return loadstring('x = ', '=plain')",
        "return loadstring('error(\\'e\\')', '@file.lua')()",
        "return loadstring(string.rep('\\n', 300) .. 'x = = 1')",
        "local name = string.rep('v', 700) return loadstring(name .. ' = 7 return ' .. name)()",
        "return loadstring('return [[' .. string.rep('long ', 200) .. ']]')()",
        "return loadstring('return ' .. string.rep('1 + ', 500) .. '1')()",
        "return loadstring('--' .. string.rep('c', 600) .. '\\nreturn 8')()",
        "return loadstring('return \\'' .. string.rep('q', 600))",
        "return loadstring('')()", "return loadstring(12)", "return loadstring()", "return loadstring({})",
        "local parts = {'return ', '4', '0 + ', '2'} local i = 0\n"
        "return load(function() i = i + 1 return parts[i] end)()",
        "local done = false\n"
        "return load(function() if done then return nil end done = true return string.rep(' ', 600) .. 'return 9' end)()",
        "local parts = {'return 1', ''} local i = 0 return load(function() i = i + 1 return parts[i] end, 'cut')()",
        "local parts = {'x = ', '= y'} local i = 0 return load(function() i = i + 1 return parts[i] end, 'broken')",
        "return load(function() return {} end)",
        "return load(function() error('reader fails') end)",
        "local n = 5 return load(function() local p = n n = nil return p end)",
        "return load(function() end)()",
        "return load('text')", "return load()",
    };
    for (const char* chunk : chunks) {
        // As in the table test, the stock state must run each chunk without "(chunk failed)", so a
        // typo cannot pass by failing the same way in both states.
        EXPECT_EQ(answer(stock_, chunk).find("(chunk failed)"), std::string::npos) << chunk;
        expectSame(chunk);
    }
}

}  // namespace

// Lua loops heavy on the string pattern functions (and string.rep), in a
// script's state within a script call as the game runs them: with the Lua
// library's own functions (/0) and with the scripts' own, which count their
// steps for the time budget (/1).

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <string>

#include "mission/script/ScriptBudget.h"
#include "mission/script/ScriptSandbox.h"

namespace {

const char* const SETUP = R"(
text = string.rep('The quick brown fox jumps over the lazy dog; 12 + 30 = 42. ', 100)
vowels = { a = 'A', e = 'E', i = 'I', o = 'O', u = 'U' }
lines = {}
for i = 1, 200 do lines[i] = 'key' .. i .. ' = value' .. i end
)";

struct Loop {
    const char* name;
    const char* body;
};

const Loop LOOPS[] = {
    {"gsub_text", "local s, n = string.gsub(text, '%w+', '<%0>')"},
    {"gsub_function", "local s, n = string.gsub(text, '(%a)(%a*)', function(a, b) return a:upper() .. b end)"},
    {"gsub_table", "local s, n = string.gsub(text, '[aeiou]', vowels)"},
    {"gsub_trim_lines",
     "for i = 1, #lines do local s = string.gsub('  ' .. lines[i] .. '  ', '^%s*(.-)%s*$', '%1') end"},
    {"match_lines", "for i = 1, #lines do local k, v = string.match(lines[i], '^(%w+)%s*=%s*(%w+)$') end"},
    {"gmatch_words", "local n = 0 for w in string.gmatch(text, '%a+') do n = n + 1 end"},
    {"find_backtracking", "for i = 1, 20 do local a = string.find(string.rep('a', 30), 'a*a*a*b') end"},
    {"rep", "for i = 1, 20 do local s = string.rep('abc', 1000) end"},
};

void patternLoop(benchmark::State& state, const Loop& loop) {
    ScriptBudget budget;
    lua_State* L = budget.newState();
    openScriptLibraries(L);
    if (state.range(0) == 0) {
        // The library's own functions again, as scripts had them before.
        lua_pushcfunction(L, luaopen_string);
        lua_call(L, 0, 0);
    }
    const std::string code = std::string(SETUP) + "function work()\n" + loop.body + "\nend\n";
    if (luaL_dostring(L, code.c_str()) != 0) {
        state.SkipWithError(lua_tostring(L, -1));
        lua_close(L);
        return;
    }
    for (auto _ : state) {
        ScriptBudget::Call call(budget, L);
        lua_getglobal(L, "work");
        if (lua_pcall(L, 0, 0, 0) != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    lua_close(L);
}

}  // namespace

int main(int argc, char** argv) {
    for (const Loop& loop : LOOPS)
        benchmark::RegisterBenchmark(loop.name, patternLoop, loop)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

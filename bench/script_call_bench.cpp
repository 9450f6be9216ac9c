// The cost of a call into a script: a bare call into an empty function
// (the budget's Call around lua_pcall, in a script's state), Script::call
// of an empty function as the game calls a hook that does nothing, one
// that makes a single library call, and a thousand Lua calls inside the
// script, for scale. Every call runs within the script's time budget.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <lua.hpp>

#include "mission/script/Script.h"
#include "mission/script/ScriptBudget.h"
#include "mission/script/ScriptSandbox.h"

namespace {

// A script file in the system's temporary folder, for the life of the run.
class ScriptFile {
public:
    ScriptFile() : path_((std::filesystem::temp_directory_path() / "script_call_bench.lua").string()) {
        if (std::FILE* f = std::fopen(path_.c_str(), "w")) {
            std::fputs("function empty() end\n"
                       "function lua_calls() for i = 1, 1000 do empty() end end\n"
                       "function host_call() local a = type(1) end\n",
                       f);
            std::fclose(f);
        }
    }
    ~ScriptFile() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const ScriptFile& scriptFile() {
    static ScriptFile file;
    return file;
}

void bareCall(benchmark::State& state) {
    ScriptBudget budget;
    lua_State* L = budget.newState();
    openScriptLibraries(L);
    if (luaL_dostring(L, "function empty() end") != 0) {
        state.SkipWithError(lua_tostring(L, -1));
        lua_close(L);
        return;
    }
    for (auto _ : state) {
        ScriptBudget::Call call(budget, L);
        lua_getglobal(L, "empty");
        lua_pcall(L, 0, 0, 0);
    }
    lua_close(L);
}

void callEmpty(benchmark::State& state) {
    Script script(Script::MISSION, scriptFile().path(), nullptr, true);
    for (auto _ : state) script.call("empty");
}

void callWithLibraryCall(benchmark::State& state) {
    Script script(Script::MISSION, scriptFile().path(), nullptr, true);
    for (auto _ : state) script.call("host_call");
}

// 1000 calls inside the script per iteration: the figure is per 1000.
void luaCalls(benchmark::State& state) {
    Script script(Script::MISSION, scriptFile().path(), nullptr, true);
    for (auto _ : state) script.call("lua_calls");
}

}  // namespace

BENCHMARK(bareCall);
BENCHMARK(callEmpty);
BENCHMARK(callWithLibraryCall);
BENCHMARK(luaCalls)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

#include "mission/script/HostFunction.h"

#include <cstdio>
#include <cstdlib>

#include "mission/script/Script.h"
#include "mission/script/ScriptBudget.h"

namespace hostcall {

namespace {

// What runGuarded answers when work did not end normally.
constexpr int KEPT_EXCEPTION = -1;
constexpr int REFUSED = -2;

// The message of the last refusal, until run hands it to Lua.
thread_local char refusal[256];

// Runs the work; when it throws, the state's Script keeps the exception and
// KEPT_EXCEPTION is answered, or a ScriptRefusal's message is kept here and
// REFUSED answered. No Lua error may leave while the try block is open.
int runGuarded(lua_State* L, Work work, void* function) noexcept {
    // The game's work pushes results and may run hooks of the script; a
    // memory error must not leave it half-done.
    ScriptBudget::HostWork hostWork(L);
    try {
        return work(L, function);
    } catch (const ScriptRefusal& e) {
        std::snprintf(refusal, sizeof refusal, "%s", e.what());
        return REFUSED;
    } catch (...) {
        if (Script* script = Script::fromState(L)) script->keepException(std::current_exception());
        return KEPT_EXCEPTION;
    }
}

}  // namespace

int run(lua_State* L, Work work, void* function) {
    const int outcome = runGuarded(L, work, function);
    if (outcome >= 0) return outcome;
    if (outcome == REFUSED) luaL_error(L, "%s", refusal);
    lua_pushliteral(L, "a host function failed");
    lua_error(L);
    std::abort();  // lua_error does not return
}

void checkTextArguments(lua_State* L) {
    const int top = lua_gettop(L);
    for (int i = 1; i <= top; ++i) {
        if (lua_type(L, i) == LUA_TSTRING && lua_objlen(L, i) > SCRIPT_TEXT_LIMIT) {
            char message[64];
            std::snprintf(message, sizeof message, "text longer than %zu bytes", SCRIPT_TEXT_LIMIT);
            luaL_argerror(L, i, message);
        }
    }
}

}  // namespace hostcall

void HostFunctionTable::add(const std::string& name, lua_CFunction function) {
    for (Entry& e : entries_) {
        if (e.name == name) {
            e.function = function;
            return;
        }
    }
    entries_.push_back(Entry{name, function});
}

HostFunctionTable& missionHostFunctions() {
    static HostFunctionTable table;
    return table;
}

HostFunctionTable& gameflowHostFunctions() {
    static HostFunctionTable table;
    return table;
}

HostFunctionTable& briefingHostFunctions() {
    static HostFunctionTable table;
    return table;
}

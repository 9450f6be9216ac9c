#include "mission/script/HostFunction.h"

#include <cstdlib>

#include "mission/script/Script.h"
#include "mission/script/ScriptBudget.h"

namespace hostcall {

int runGuarded(lua_State* L, Work work, void* function) noexcept {
    // The game's work pushes results and may run hooks of the script; a
    // memory error must not leave it half-done.
    ScriptBudget::HostWork hostWork(L);
    try {
        return work(L, function);
    } catch (...) {
        if (Script* script = Script::fromState(L)) script->keepException(std::current_exception());
        return -1;
    }
}

void raiseKeptException(lua_State* L) {
    lua_pushliteral(L, "a host function failed");
    lua_error(L);
    std::abort();  // lua_error does not return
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

#include "mission/script/Script.h"

#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "core/Sax.h"
#include "mission/script/HostFunction.h"
#include "mission/script/ScriptSandbox.h"
#include "mission/script/ScriptSource.h"
#include "platform/StopSignals.h"

namespace {

// The registry slot that leads from a state to its Script.
char scriptKey;

Script::ExitHook exitHook = nullptr;

// A script's failure ends the game with 1, unless a stop signal came first:
// then with the signal's status, as the first ask counts.
void endGame(int status) {
    std::cout.flush();
    if (exitHook) exitHook(statusAfterStopSignals(status));
    else exitProcess(status);
}

// The error object on top of the stack as text.
std::string errorText(lua_State* L) {
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    if (!text) return "(error object is not a string)";
    return std::string(text, length);
}

void printVerbatim(const std::string& text) {
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    std::cout.flush();
}

// "%lf" of the number, however long.
std::string formatNumber(double value) {
    const int length = std::snprintf(nullptr, 0, "%lf", value);
    std::string text(static_cast<size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, "%lf", value);
    return text;
}

// Runs inside a protected call: index 1 holds a global's name, the rest the
// arguments for it. Looking the name up in here keeps errors of the lookup
// (a script's own __index on the globals) protected too.
int callGlobal(lua_State* L) {
    const int args = lua_gettop(L) - 1;
    lua_pushvalue(L, 1);
    lua_gettable(L, LUA_GLOBALSINDEX);
    lua_replace(L, 1);
    lua_call(L, args, 0);
    return 0;
}

}  // namespace

Script::Script(int kind, const std::string& path, const std::vector<Variable>* savedVars, bool runNow) {
    if (!fileExists(path.c_str())) {
        std::cout << "Script file " << path << " not found" << std::endl;
        return;
    }
    path_ = path;
    state_ = budget_.newState();
    if (!state_) {
        std::cout << "Error Initializing lua" << std::endl;
        return;
    }
    usable_ = true;
    budget_.setName(path);
    lua_atpanic(state_, &Script::panic);
    lua_pushlightuserdata(state_, &scriptKey);
    lua_pushlightuserdata(state_, this);
    lua_rawset(state_, LUA_REGISTRYINDEX);

    // The host functions first: a library function of the same name wins.
    switch (kind) {
        case MISSION: registerMission(); break;
        case GAMEFLOW: registerGameflow(); break;
        case BRIEFING: registerBriefing(); break;
        default: break;
    }
    openLibraries();
    restoreSavedVars("savedvars", savedVars);
    if (!runNow) return;
    try {
        run();
    } catch (...) {
        // No destructor runs for a half-made object: close the state here.
        lua_close(state_);
        state_ = nullptr;
        usable_ = false;
        throw;
    }
}

Script::~Script() {
    if (usable_) lua_close(state_);
}

void Script::registerMission() { registerTable(missionHostFunctions()); }
void Script::registerGameflow() { registerTable(gameflowHostFunctions()); }
void Script::registerBriefing() { registerTable(briefingHostFunctions()); }

void Script::registerTable(const HostFunctionTable& table) {
    for (const HostFunctionTable::Entry& e : table.entries()) lua_register(state_, e.name.c_str(), e.function);
}

void Script::openLibraries() { openScriptLibraries(state_); }

void Script::run() {
    if (!usable_) return;
    int status = 0;
    {
        ScriptBudget::Call call(budget_, state_);
        status = loadSourceFile(state_, path_.c_str());
        if (status == 0) status = lua_pcall(state_, 0, 0, 0);
    }
    const std::string message = takeError(status);
    rethrowKept();
    if (status != 0) reportRunError(message);
}

void Script::reportRunError(const std::string& message) {
    lua_pushliteral(state_, "_ALERT");
    lua_rawget(state_, LUA_GLOBALSINDEX);
    if (lua_isfunction(state_, -1)) {
        lua_pushlstring(state_, message.data(), message.size());
        protectedCall(1);
        return;
    }
    lua_pop(state_, 1);
    std::cerr << message << "\n";
    std::cerr.flush();
}

void Script::call(std::string name) {
    if (!usable_) return;
    lua_pushcfunction(state_, callGlobal);
    lua_pushlstring(state_, name.data(), name.size());
    protectedCall(1);
}

void Script::callWithString(std::string name, std::string argument) {
    if (!usable_) return;
    lua_pushcfunction(state_, callGlobal);
    lua_pushlstring(state_, name.data(), name.size());
    lua_pushlstring(state_, argument.data(), argument.size());
    protectedCall(2);
}

void Script::protectedCall(int args) {
    int status = 0;
    std::string message;
    if (budget_.nestedTooDeep()) {
        // Calls into the script from host functions, one inside the other
        // with coroutines between them, would run the C stack out.
        lua_pop(state_, args + 1);
        status = LUA_ERRRUN;
        message = SCRIPT_NESTED_TOO_DEEP;
    } else {
        {
            ScriptBudget::Call call(budget_, state_);
            status = lua_pcall(state_, args, 0, 0);
        }
        message = takeError(status);
    }
    rethrowKept();
    if (status != 0) {
        printVerbatim(message);
        endGame(1);
    }
}

std::string Script::takeError(int status) {
    if (status == 0) return {};
    std::string message = errorText(state_);
    lua_pop(state_, 1);
    // Memory refused because the call's time was spent.
    if (status == LUA_ERRMEM && budget_.ranOutOfTime()) message = SCRIPT_RAN_TOO_LONG;
    return message;
}

void Script::keepException(std::exception_ptr exception) {
    if (!kept_) kept_ = std::move(exception);
}

void Script::rethrowKept() {
    if (!kept_) return;
    std::exception_ptr e = std::move(kept_);
    kept_ = nullptr;
    std::rethrow_exception(e);
}

void Script::restoreSavedVars(const std::string& tableName, const std::vector<Variable>* variables) {
    if (!usable_ || !variables) return;
    lua_newtable(state_);
    for (const Variable& v : *variables) {
        const std::string& value = v.getValue();
        switch (v.getType()) {
            case Variable::STRING: lua_pushlstring(state_, value.data(), value.size()); break;
            case Variable::BOOLEAN: lua_pushboolean(state_, value == "true"); break;
            case Variable::NUMBER: lua_pushnumber(state_, std::strtod(value.c_str(), nullptr)); break;
            default: continue;
        }
        lua_pushlstring(state_, v.getName().data(), v.getName().size());
        lua_insert(state_, -2);
        lua_rawset(state_, -3);
    }
    lua_pushlstring(state_, tableName.data(), tableName.size());
    lua_insert(state_, -2);
    lua_rawset(state_, LUA_GLOBALSINDEX);
}

void Script::collectSavedVars(const std::string& tableName, std::vector<Variable>& variables) {
    if (!usable_) return;
    variables.clear();
    lua_pushlstring(state_, tableName.data(), tableName.size());
    lua_rawget(state_, LUA_GLOBALSINDEX);
    if (!lua_istable(state_, -1)) {
        lua_pop(state_, 1);
        return;
    }
    lua_pushnil(state_);
    while (lua_next(state_, -2) != 0) {
        // Key at -2, value at -1. The key is turned into text on a copy:
        // converting the key itself would lose lua_next its place.
        lua_pushvalue(state_, -2);
        size_t nameLength = 0;
        const char* name = lua_tolstring(state_, -1, &nameLength);
        if (name) {
            const std::string key(name, nameLength);
            // A string stays a string, whatever its text: "007" or "inf"
            // read as numbers would come back as 7 or infinity.
            switch (lua_type(state_, -2)) {
                case LUA_TBOOLEAN:
                    variables.emplace_back(key, lua_toboolean(state_, -2) ? "true" : "false", Variable::BOOLEAN);
                    break;
                case LUA_TNUMBER:
                    variables.emplace_back(key, formatNumber(lua_tonumber(state_, -2)), Variable::NUMBER);
                    break;
                case LUA_TSTRING: {
                    size_t length = 0;
                    const char* text = lua_tolstring(state_, -2, &length);
                    variables.emplace_back(key, std::string(text, length), Variable::STRING);
                    break;
                }
                default: break;
            }
        }
        lua_pop(state_, 2);
    }
    lua_pop(state_, 1);
}

int Script::panic(lua_State* state) {
    printVerbatim(errorText(state));
    endGame(1);
    return 0;
}

void Script::setExitHook(ExitHook hook) { exitHook = hook; }

Script* Script::fromState(lua_State* state) {
    lua_pushlightuserdata(state, &scriptKey);
    lua_rawget(state, LUA_REGISTRYINDEX);
    Script* script = static_cast<Script*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    return script;
}

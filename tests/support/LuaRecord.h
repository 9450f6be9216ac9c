#pragma once

// How the script-binding tests read what Lua saw: a script calls
// record(...) with a function's results, which keeps them in its global
// table "out", and the test reads that table back (Script::collectSavedVars)
// as one line of text.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/Variable.h"

namespace testsupport {

// Defines record(...): out.n is the number of values, out.v1, out.v2, ...
// the values, nil kept as the text "nil" (select('#', ...) tells no result
// from a nil one).
inline const char* const kLuaRecordFunction = R"(
out = {}
function record(...)
    out = {}
    local n = select('#', ...)
    out.n = n
    for i = 1, n do
        local v = select(i, ...)
        if v == nil then out['v' .. i] = 'nil' else out['v' .. i] = v end
    end
end
)";

// "n=2 v1=1.5 v2=nil": numbers as %g, booleans as true/false, texts as they
// are; n=-1 when nothing was recorded, "(missing)" for a value not there.
inline std::string recordedText(const std::vector<Variable>& table) {
    std::map<std::string, Variable> out;
    for (const Variable& v : table) out[v.getName()] = v;
    auto text = [&](const std::string& key) -> std::string {
        auto it = out.find(key);
        if (it == out.end()) return "(missing)";
        if (it->second.getType() != Variable::NUMBER) return it->second.getValue();
        char number[64];
        std::snprintf(number, sizeof number, "%g", std::stod(it->second.getValue()));
        return number;
    };
    const int n = out.count("n") ? static_cast<int>(std::stod(out["n"].getValue())) : -1;
    std::string line = "n=" + std::to_string(n);
    for (int i = 1; i <= n; ++i) line += " v" + std::to_string(i) + "=" + text("v" + std::to_string(i));
    return line;
}

}  // namespace testsupport

#pragma once

#include <string>

// A script whose global functions a scene can call by name (the mission's
// script runs a scripted cut scene this way).
class ScriptCaller {
public:
    // Calls the global function of that name without arguments; results are
    // dropped.
    virtual void call(std::string name) = 0;

protected:
    ~ScriptCaller() = default;
};

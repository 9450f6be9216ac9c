#pragma once

#include <string>

// The names of a ship's three script functions; the mission calls them when
// the ship is made, when it is destroyed and while it lives. Empty names
// call nothing.
struct ScriptHooks {
    std::string oncreate;
    std::string ondestroy;
    std::string during;
};

#pragma once

// What the mission script bindings share: the running mission and its ships
// by script id, for the work half of a host function and, guarded, for the
// argument half of those that read an argument only for a known ship.

#include <lua.hpp>

class RunningMission;
class ship;

namespace binding {

// The running mission, or null when none runs.
RunningMission* mission();
// The mission's ship of that script id; null for an unknown id or when no
// mission runs.
ship* findShip(const char* id);
// findShip for a host function's read(): an exception is kept for the
// script's caller and raised as a Lua error, never thrown through Lua.
ship* findShipInRead(lua_State* L, const char* id);

}  // namespace binding

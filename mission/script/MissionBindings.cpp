// The mission script's functions on the running mission itself, its
// navigation points and its objectives. Navigation-point indexes are
// narrowed to a float before they are truncated; indexes outside the
// mission's range change nothing.
#include "mission/script/MissionBindings.h"

#include <iostream>
#include <string>

#include "mission/Objective.h"
#include "mission/RunningMission.h"
#include "world/ship/ShipRecord.h"
#include "mission/script/BindingSupport.h"
#include "mission/script/HostFunction.h"
#include "mission/script/LuaArgs.h"
#include "mission/script/MissionScreenControl.h"
#include "world/World.h"
#include "world/ship/ShipFactory.h"

namespace {

using binding::mission;

// The running mission's operation without arguments, when one runs.
template <void (RunningMission::*operation)()>
struct MissionAction {
    void read(lua_State*) {}
    int run(lua_State*) const {
        // With no running mission the operation is skipped, so these functions do nothing outside
        // a mission instead of raising an error.
        if (RunningMission* m = mission()) (m->*operation)();
        return 0;
    }
};

// The running mission's switch of that operation.
template <void (RunningMission::*operation)(bool)>
struct MissionSwitch {
    int on;
    void read(lua_State* L) { on = luaL_checkboolean(L, 1); }
    int run(lua_State*) const {
        // The int from luaL_checkboolean becomes the bool the member function takes.
        if (RunningMission* m = mission()) (m->*operation)(on != 0);
        return 0;
    }
};

// The running mission's setter of a whole number.
template <void (RunningMission::*operation)(int)>
struct MissionWholeNumber {
    int value;
    void read(lua_State* L) { value = checkIntArg(L, 1); }
    int run(lua_State*) const {
        if (RunningMission* m = mission()) (m->*operation)(value);
        return 0;
    }
};

// Unlike checkIntArg, this rounds to float first, so large indexes lose precision before
// truncation. For example, 16777217 becomes 16777216 as a float.
int checkNavpointIndex(lua_State* L, int n) {
    return truncateToInt(static_cast<float>(luaL_checknumber(L, n)));
}

struct Mission_getElapsedTime {
    void read(lua_State*) {}
    int run(lua_State* L) const {
        RunningMission* m = mission();
        // Outside a mission this pushes 0, not nil, so a script always gets a number.
        lua_pushnumber(L, m ? m->getElapsedTime() : 0);
        return 1;
    }
};

struct Mission_addShip {
    const char* type;
    const char* comm;
    int autopilot;
    const char* pilot;
    int alignment;
    Vec3 location;
    const char* id;
    const char* oncreate;
    const char* ondestroy;
    const char* during;
    // Argument layout: 1 type, 2 comm, 4 autopilot flag, 5 pilot, 6 alignment, 7 to 9 location, 10
    // id, and 11 to 13 the names of the create, destroy and during hooks.
    void read(lua_State* L) {
        type = luaL_checkstring(L, 1);
        comm = luaL_checkstring(L, 2);
        luaL_checkstring(L, 3);  // required, not used
        autopilot = luaL_checkboolean(L, 4);
        pilot = luaL_checkstring(L, 5);
        alignment = checkIntArg(L, 6);
        // The location takes slots 7, 8 and 9, which is why the id is at 10.
        location = checkVec3Args(L, 7);
        id = luaL_checkstring(L, 10);
        oncreate = luaL_checkstring(L, 11);
        ondestroy = luaL_checkstring(L, 12);
        during = luaL_checkstring(L, 13);
    }
    int run(lua_State*) const {
        RunningMission* m = mission();
        if (!m) return 0;
        // A duplicate id is printed to standard output and the call returns normally, so the
        // script gets no error.
        if (m->getShipById(id)) {
            std::cout << "Error, attempting to create a ship with an id that already exists: " << id << std::flush;
            return 0;
        }
        // The ship factory's table is full for good until the mission ends;
        // the script hears it and the game goes on. (Without script control
        // the mission refuses the ship itself.)
        if (m->isScriptControlled() && !m->hasRoomForAddedShip())
            throw ScriptRefusal("no room for another ship: a mission holds at most " +
                                std::to_string(ShipFactory::CAPACITY) + " craft, " +
                                std::to_string(m->getOwnCraft()) + " of them kept for its own ships and a rescue");
        ShipRecord record;
        record.setAutopilot(autopilot != 0);
        record.setComm(comm);
        record.setShipType(type);
        record.setAlignment(alignment);
        // Landing is always off for a ship a script adds; the other fields all come from the
        // arguments.
        record.setLand(false);
        record.setPilot(pilot);
        record.setLocation(location);
        record.scriptId = id;
        record.hooks = ScriptHooks(oncreate, ondestroy, during);
        m->addShip(record);
        return 0;
    }
};

struct Mission_setDebugText {
    const char* text;
    void read(lua_State* L) { text = luaL_checkstring(L, 1); }
    int run(lua_State*) const {
        if (RunningMission* m = mission()) m->setDebugText(text);
        return 0;
    }
};

struct Mission_setCollisionDetectionEnabled {
    int on;
    void read(lua_State* L) { on = luaL_checkboolean(L, 1); }
    int run(lua_State*) const {
        // This acts on the world rather than the mission, so unlike its neighbours it works even
        // when no mission is running.
        World::instance()->setCollisionsEnabled(on != 0);
        return 0;
    }
};

// The end time and the player's damage are taken now; the mission screen
// ends the mission at the end of this frame, failed or accomplished.
struct Mission_exit {
    void read(lua_State*) {}
    int run(lua_State*) const {
        RunningMission* m = mission();
        if (!m) return 0;
        m->exitMission();
        // The outcome is read after exitMission has run. Anything other than a failed mission is
        // passed as 1.
        if (MissionScreenControl* screen = MissionScreenControl::get()) screen->setMissionOver(m->isFailed() ? 0 : 1);
        return 0;
    }
};

struct Mission_isPlayerTraitor {
    void read(lua_State*) {}
    int run(lua_State* L) const {
        RunningMission* m = mission();
        // Answers false outside a mission.
        lua_pushboolean(L, m && m->isPlayerTraitor());
        return 1;
    }
};

struct Mission_setOverallPercent {
    float percent;
    // No clamping happens here. For example, 150 reaches setOverallPercent as 150.0.
    void read(lua_State* L) { percent = static_cast<float>(luaL_checknumber(L, 1)); }
    int run(lua_State*) const {
        if (RunningMission* m = mission()) m->setOverallPercent(percent);
        return 0;
    }
};

struct Navpoint_setVisitable {
    int index;
    int visitable;
    void read(lua_State* L) {
        index = checkNavpointIndex(L, 1);
        visitable = luaL_checkboolean(L, 2);
    }
    int run(lua_State*) const {
        if (RunningMission* m = mission()) m->setNavpointVisitable(index, visitable != 0);
        return 0;
    }
};

struct Navpoint_setName {
    int index;
    const char* name;
    void read(lua_State* L) {
        index = checkNavpointIndex(L, 1);
        name = luaL_checkstring(L, 2);
    }
    int run(lua_State*) const {
        if (RunningMission* m = mission()) m->setNavpointName(index, name);
        return 0;
    }
};

// Answers null with no running mission, and otherwise passes on whatever getObjective answers.
// Each Objective_ function skips its work when this is null.
Objective* objective(int index) {
    RunningMission* m = mission();
    return m ? m->getObjective(index) : nullptr;
}

struct Objective_setState {
    int index;
    int state;
    void read(lua_State* L) {
        // Objective indexes go through checkIntArg, not the float rounding used for navigation
        // points.
        index = checkIntArg(L, 1);
        state = checkIntArg(L, 2);
    }
    int run(lua_State*) const {
        if (Objective* o = objective(index)) o->setState(state);
        return 0;
    }
};

struct Objective_setPercent {
    int index;
    float percent;
    void read(lua_State* L) {
        index = checkIntArg(L, 1);
        percent = static_cast<float>(luaL_checknumber(L, 2));
    }
    int run(lua_State*) const {
        if (Objective* o = objective(index)) o->setPercent(percent);
        return 0;
    }
};

struct Objective_setName {
    int index;
    const char* name;
    void read(lua_State* L) {
        index = checkIntArg(L, 1);
        name = luaL_checkstring(L, 2);
    }
    int run(lua_State*) const {
        if (Objective* o = objective(index)) o->setName(name);
        return 0;
    }
};

}  // namespace

void addMissionFunctions(HostFunctionTable& table) {
    table.add("Mission_getElapsedTime", hostFunction<Mission_getElapsedTime>);
    // This switch changes what Mission_addShip checks: with script control on, a full ship table
    // makes Mission_addShip refuse the script.
    table.add("Mission_setScriptControl", hostFunction<MissionSwitch<&RunningMission::setScriptControl>>);
    table.add("Mission_setAutopilotEnabled", hostFunction<MissionSwitch<&RunningMission::setAutopilotEnabled>>);
    table.add("Mission_setAccomplished", hostFunction<MissionAction<&RunningMission::setAccomplished>>);
    table.add("Mission_setFailed", hostFunction<MissionAction<&RunningMission::setFailed>>);
    table.add("Mission_setFriendlyEjectPickup",
              hostFunction<MissionSwitch<&RunningMission::setFriendlyEjectPickup>>);
    table.add("Mission_doLanding", hostFunction<MissionAction<&RunningMission::doLanding>>);
    table.add("Mission_setComplete", hostFunction<MissionAction<&RunningMission::setComplete>>);
    table.add("Mission_addShip", hostFunction<Mission_addShip>);
    table.add("Mission_setEnemiesAreAlive", hostFunction<MissionSwitch<&RunningMission::setEnemiesAreAlive>>);
    table.add("Mission_setFormation", hostFunction<MissionWholeNumber<&RunningMission::setFormation>>);
    table.add("Mission_setDebugText", hostFunction<Mission_setDebugText>);
    table.add("Mission_setCollisionDetectionEnabled", hostFunction<Mission_setCollisionDetectionEnabled>);
    table.add("Mission_exit", hostFunction<Mission_exit>);
    table.add("Mission_isPlayerTraitor", hostFunction<Mission_isPlayerTraitor>);
    table.add("Mission_setPlayerTraitor", hostFunction<MissionAction<&RunningMission::setPlayerTraitor>>);
    table.add("Mission_setTotalScore", hostFunction<MissionWholeNumber<&RunningMission::setTotalScore>>);
    table.add("Mission_setOverallPercent", hostFunction<Mission_setOverallPercent>);
    table.add("Navpoint_setVisitable", hostFunction<Navpoint_setVisitable>);
    table.add("Navpoint_setAllVisitable", hostFunction<MissionAction<&RunningMission::setAllNavpointsVisitable>>);
    table.add("Navpoint_setName", hostFunction<Navpoint_setName>);
    table.add("Objective_setState", hostFunction<Objective_setState>);
    table.add("Objective_setPercent", hostFunction<Objective_setPercent>);
    table.add("Objective_setName", hostFunction<Objective_setName>);
}

// Fills the mission table with the ship functions first, then the mission's own, then staging. A
// name reused by a later group would replace the earlier function. This must run before a mission
// Script is built, since a Script registers its kind's table when it is built.
void addMissionScriptFunctions() {
    HostFunctionTable& table = missionHostFunctions();
    addShipFunctions(table);
    addMissionFunctions(table);
    addCommCameraFunctions(table);
}

// The mission script's functions on ships ("Ship_"). Each names its ship by
// script id; an unknown id changes nothing and a query answers nil (unless
// it says otherwise). Arguments are all checked before the ship is looked
// up, except where a function reads one only for a known ship.
#include "mission/script/MissionBindings.h"

#include "mission/RunningMission.h"
#include "mission/script/BindingSupport.h"
#include "mission/script/HostFunction.h"
#include "mission/script/LuaArgs.h"
#include "world/ship/CapitalShip.h"
#include "world/ship/FacingGauge.h"
#include "world/ship/Ship.h"

namespace {

using binding::findShip;
using binding::findShipInRead;

constexpr int CAPITAL_SHIP = 0x20;

float checkFloatArg(lua_State* L, int n) { return static_cast<float>(luaL_checknumber(L, n)); }
bool checkFlagArg(lua_State* L, int n) { return luaL_checkboolean(L, n) != 0; }
const char* checkTextArg(lua_State* L, int n) { return luaL_checkstring(L, n); }

// The functions of a single ship id.
struct IdArg {
    const char* id;
    void read(lua_State* L) { id = luaL_checkstring(L, 1); }
};

// An id and one more argument, read by check: checkFlagArg for a flag,
// checkFloatArg for a float, checkIntArg for a whole number, checkVec3Args
// for a point, checkTextArg for a text.
template <class T, T (*check)(lua_State*, int)>
struct IdAndArg {
    const char* id;
    T value;
    void read(lua_State* L) {
        id = luaL_checkstring(L, 1);
        value = check(L, 2);
    }
};

using IdFlagArgs = IdAndArg<bool, checkFlagArg>;
using IdFloatArgs = IdAndArg<float, checkFloatArg>;
// A whole number: a side, or a facing of shields or armor.
using IdIntArgs = IdAndArg<int, checkIntArg>;
using IdPointArgs = IdAndArg<Vec3, checkVec3Args>;
using IdTextArgs = IdAndArg<const char*, checkTextArg>;

// An id and a flag read only when the id names a ship.
struct IdLazyFlagArgs {
    const char* id;
    ship* found;
    int flag;
    void read(lua_State* L) {
        id = luaL_checkstring(L, 1);
        found = findShipInRead(L, id);
        if (found) flag = luaL_checkboolean(L, 2);
    }
};

// An id, a facing and a gauge value.
struct IdFacingValueArgs {
    const char* id;
    int facing;
    int value;
    void read(lua_State* L) {
        id = luaL_checkstring(L, 1);
        facing = checkIntArg(L, 2);
        value = checkIntArg(L, 3);
    }
};

int pushNumber(lua_State* L, double value) {
    lua_pushnumber(L, value);
    return 1;
}

int pushBoolean(lua_State* L, bool value) {
    lua_pushboolean(L, value ? 1 : 0);
    return 1;
}

int pushValue(lua_State* L, bool value) { return pushBoolean(L, value); }
int pushValue(lua_State* L, double value) { return pushNumber(L, value); }

int pushNil(lua_State* L) {
    lua_pushnil(L);
    return 1;
}

// The shapes most functions share; each is given what it does to the ship.

// act(ship) on the ship of the id.
template <auto act>
struct ShipAction : IdArg {
    int run(lua_State*) const {
        if (ship* s = findShip(id)) act(s);
        return 0;
    }
};

// answer(ship), a flag or a number; nil for an unknown id.
template <auto answer>
struct ShipQuery : IdArg {
    int run(lua_State* L) const {
        ship* s = findShip(id);
        return s ? pushValue(L, answer(s)) : pushNil(L);
    }
};

// set(ship, value) with the value Args reads after the id.
template <class Args, auto set>
struct ShipSetter : Args {
    int run(lua_State*) const {
        if (ship* s = findShip(this->id)) set(s, this->value);
        return 0;
    }
};

template <auto set>
using ShipSwitch = ShipSetter<IdFlagArgs, set>;
template <auto set>
using ShipFloatSetter = ShipSetter<IdFloatArgs, set>;

// set(ship, flag), the flag read only for a known ship.
template <auto set>
struct ShipLazySwitch : IdLazyFlagArgs {
    int run(lua_State*) const {
        if (found) set(found, flag != 0);
        return 0;
    }
};

// The current or maximum value of a facing of a gauge; 0 for a facing
// outside 0 to 3, nil for an unknown id.
template <auto valueOf>
struct GaugeQuery : IdIntArgs {
    int run(lua_State* L) const {
        ship* s = findShip(id);
        return s ? pushNumber(L, valueOf(s, value)) : pushNil(L);
    }
};

// Sets a facing of gauge(ship); a facing outside 0 to 3 changes nothing.
template <auto gauge>
struct GaugeSetter : IdFacingValueArgs {
    int run(lua_State*) const {
        if (ship* s = findShip(id)) gauge(s)->set(facing, value);
        return 0;
    }
};

// An unknown id gives no result at all.
struct Ship_getIff : IdArg {
    int run(lua_State* L) const {
        ship* s = findShip(id);
        return s ? pushNumber(L, s->getIff()) : 0;
    }
};

// Three nils for an unknown id.
struct Ship_getLocation : IdArg {
    int run(lua_State* L) const {
        ship* s = findShip(id);
        if (!s) {
            lua_pushnil(L);
            lua_pushnil(L);
            lua_pushnil(L);
            return 3;
        }
        const Vec3 p = s->getPosition();
        lua_pushnumber(L, p.x);
        lua_pushnumber(L, p.y);
        lua_pushnumber(L, p.z);
        return 3;
    }
};

struct Ship_isActive : IdArg {
    int run(lua_State* L) const { return pushBoolean(L, findShip(id) != nullptr); }
};

// Yaw, pitch and roll in that order, each given to the turn of that name.
struct Ship_setOrientation {
    const char* id;
    float yaw;
    float pitch;
    float roll;
    void read(lua_State* L) {
        id = luaL_checkstring(L, 1);
        yaw = checkFloatArg(L, 2);
        pitch = checkFloatArg(L, 3);
        roll = checkFloatArg(L, 4);
    }
    int run(lua_State*) const {
        if (ship* s = findShip(id)) s->rotateBy(pitch, yaw, roll);
        return 0;
    }
};

// Strictly within: two ships exactly the range apart are not.
struct Ship_isWithinRange {
    const char* id;
    const char* otherId;
    float range;
    void read(lua_State* L) {
        id = luaL_checkstring(L, 1);
        otherId = luaL_checkstring(L, 2);
        range = checkFloatArg(L, 3);
    }
    int run(lua_State* L) const {
        ship* a = findShip(id);
        ship* b = findShip(otherId);
        if (!a || !b) return pushNil(L);
        return pushBoolean(L, range * range > a->getPosition().distanceSquared(b->getPosition()));
    }
};

struct Ship_setTarget {
    const char* id;
    const char* targetId;
    void read(lua_State* L) {
        id = luaL_checkstring(L, 1);
        targetId = luaL_checkstring(L, 2);
    }
    int run(lua_State*) const {
        ship* s = findShip(id);
        ship* target = findShip(targetId);
        if (s && target) s->setTarget(target);
        return 0;
    }
};

// A count of a capital ship's live parts; 0 for a ship that is no capital
// ship and for an unknown id.
template <auto count>
struct CapitalCount : IdArg {
    int run(lua_State* L) const {
        ship* s = findShip(id);
        const bool capital = s && s->isKind(CAPITAL_SHIP);
        return pushNumber(L, capital ? count(static_cast<CapitalShip*>(s)) : 0);
    }
};

// Only a capital ship reads the flag; it becomes the landing ship whatever
// the flag says.
struct Ship_setLandOn {
    const char* id;
    ship* found;
    int flag;
    void read(lua_State* L) {
        id = luaL_checkstring(L, 1);
        found = findShipInRead(L, id);
        if (found && !found->isKind(CAPITAL_SHIP)) found = nullptr;
        if (found) flag = luaL_checkboolean(L, 2);
    }
    int run(lua_State*) const {
        if (!found) return 0;
        static_cast<CapitalShip*>(found)->setLandOn(flag != 0);
        if (RunningMission* m = binding::mission()) m->setLandingShip(found);
        return 0;
    }
};

}  // namespace

void addShipFunctions(HostFunctionTable& table) {
    table.add("Ship_setIff", hostFunction<ShipSetter<IdIntArgs, [](ship* s, int side) { s->setIff(side); }>>);
    table.add("Ship_getIff", hostFunction<Ship_getIff>);
    table.add("Ship_destroy", hostFunction<ShipAction<[](ship* s) { s->destroy(); }>>);
    table.add("Ship_eject", hostFunction<ShipAction<[](ship* s) { s->eject(); }>>);
    table.add("Ship_replenishGuns", hostFunction<ShipAction<[](ship* s) { s->replenishGuns(); }>>);
    table.add("Ship_replenishMissiles", hostFunction<ShipAction<[](ship* s) { s->replenishMissiles(); }>>);
    table.add("Ship_getLocation", hostFunction<Ship_getLocation>);
    table.add("Ship_isActive", hostFunction<Ship_isActive>);
    table.add("Ship_getHitPoints",
              hostFunction<ShipQuery<[](ship* s) { return static_cast<double>(1.0f - s->getDamage()); }>>);
    table.add("Ship_setHitPoints", hostFunction<ShipFloatSetter<[](ship* s, float f) { s->setHitPointsFraction(f); }>>);
    table.add("Ship_setAfterburner", hostFunction<ShipSwitch<[](ship* s, bool on) { s->setAfterburner(on); }>>);
    table.add("Ship_setLocation",
              hostFunction<ShipSetter<IdPointArgs, [](ship* s, const Vec3& at) { s->setPosition(at.x, at.y, at.z); }>>);
    table.add("Ship_setDesiredVelocity", hostFunction<ShipFloatSetter<[](ship* s, float f) { s->setThrottle(f); }>>);
    // The ship moves at exactly that speed from its next update.
    table.add("Ship_setMaxVelocity", hostFunction<ShipFloatSetter<[](ship* s, float speed) {
                  s->setMaxSpeed(speed);
                  s->setDesiredToMax();
                  s->setInstantSpeed(true);
              }>>);
    table.add("Ship_setOrientation", hostFunction<Ship_setOrientation>);
    table.add("Ship_isWithinRange", hostFunction<Ship_isWithinRange>);
    table.add("Ship_setTarget", hostFunction<Ship_setTarget>);
    table.add("Ship_getNumTurrets", hostFunction<CapitalCount<[](CapitalShip* c) { return c->getLiveTurretCount(); }>>);
    table.add("Ship_getNumComponents",
              hostFunction<CapitalCount<[](CapitalShip* c) { return c->getLiveNonTurretCount(); }>>);
    table.add("Ship_getSpeed", hostFunction<ShipQuery<[](ship* s) { return static_cast<double>(s->getSpeed()); }>>);
    table.add("Ship_getRadius", hostFunction<ShipQuery<[](ship* s) { return static_cast<double>(s->getRadius()); }>>);
    table.add("Ship_setFuel", hostFunction<ShipFloatSetter<[](ship* s, float f) { s->setFuelFraction(f); }>>);
    table.add("Ship_setForceEject", hostFunction<ShipSwitch<[](ship* s, bool on) { s->setForceEject(on); }>>);
    table.add("Ship_setAutopilot", hostFunction<ShipSwitch<[](ship* s, bool on) { s->setAutopilot(on); }>>);
    table.add("Ship_setCargo",
              hostFunction<ShipSetter<IdTextArgs, [](ship* s, const char* cargo) { s->setCargo(cargo); }>>);
    table.add("Ship_setAIEnabled", hostFunction<ShipLazySwitch<[](ship* s, bool on) { s->setAIEnabled(on); }>>);
    table.add("Ship_setVisible", hostFunction<ShipLazySwitch<[](ship* s, bool on) { s->setVisible(on); }>>);
    table.add("Ship_setLandOn", hostFunction<Ship_setLandOn>);
    table.add("Ship_setScanAllowed", hostFunction<ShipLazySwitch<[](ship* s, bool on) { s->setScanAllowed(on); }>>);
    table.add("Ship_isCargoIdentified", hostFunction<ShipQuery<[](ship* s) { return s->isCargoIdentified(); }>>);
    table.add("Ship_getArmor", hostFunction<GaugeQuery<[](ship* s, int f) { return s->getArmor().get(f); }>>);
    table.add("Ship_getMaxArmor", hostFunction<GaugeQuery<[](ship* s, int f) { return s->getArmor().getMax(f); }>>);
    table.add("Ship_setArmor", hostFunction<GaugeSetter<[](ship* s) { return s->armorGauge(); }>>);
    table.add("Ship_setShields", hostFunction<GaugeSetter<[](ship* s) { return s->shieldsGauge(); }>>);
    table.add("Ship_getShields", hostFunction<GaugeQuery<[](ship* s, int f) { return s->getShields().get(f); }>>);
    table.add("Ship_getMaxShields", hostFunction<GaugeQuery<[](ship* s, int f) { return s->getShields().getMax(f); }>>);
    table.add("Ship_isAfterburning", hostFunction<ShipQuery<[](ship* s) { return s->isAfterburning(); }>>);
    table.add("Ship_jumpOut", hostFunction<ShipAction<[](ship* s) { s->jumpOut(); }>>);
    table.add("Ship_jumpIn", hostFunction<ShipAction<[](ship* s) { s->jumpIn(); }>>);
    table.add("Ship_remove", hostFunction<ShipAction<[](ship* s) { s->remove(); }>>);
}

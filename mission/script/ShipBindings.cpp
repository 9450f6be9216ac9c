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

// The functions of a single ship id.
struct IdArg {
    const char* id;
    void read(lua_State* L) { id = luaL_checkstring(L, 1); }
};

// An id and a flag.
struct IdFlagArgs {
    const char* id;
    int flag;
    void read(lua_State* L) {
        id = luaL_checkstring(L, 1);
        flag = luaL_checkboolean(L, 2);
    }
};

// An id and a number the ship takes as a float.
struct IdFloatArgs {
    const char* id;
    float value;
    void read(lua_State* L) {
        id = luaL_checkstring(L, 1);
        value = checkFloatArg(L, 2);
    }
};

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

// An id and a facing of shields or armor.
struct IdFacingArgs {
    const char* id;
    int facing;
    void read(lua_State* L) {
        id = luaL_checkstring(L, 1);
        facing = checkIntArg(L, 2);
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

int pushNil(lua_State* L) {
    lua_pushnil(L);
    return 1;
}

struct Ship_setIff {
    const char* id;
    int side;
    void read(lua_State* L) {
        id = luaL_checkstring(L, 1);
        side = checkIntArg(L, 2);
    }
    int run(lua_State*) const {
        if (ship* s = findShip(id)) s->setIff(side);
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

struct Ship_destroy : IdArg {
    int run(lua_State*) const {
        if (ship* s = findShip(id)) s->destroy();
        return 0;
    }
};

struct Ship_eject : IdArg {
    int run(lua_State*) const {
        if (ship* s = findShip(id)) s->eject();
        return 0;
    }
};

struct Ship_replenishGuns : IdArg {
    int run(lua_State*) const {
        if (ship* s = findShip(id)) s->replenishGuns();
        return 0;
    }
};

struct Ship_replenishMissiles : IdArg {
    int run(lua_State*) const {
        if (ship* s = findShip(id)) s->replenishMissiles();
        return 0;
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

struct Ship_getHitPoints : IdArg {
    int run(lua_State* L) const {
        ship* s = findShip(id);
        return s ? pushNumber(L, 1.0f - s->getDamage()) : pushNil(L);
    }
};

struct Ship_setHitPoints : IdFloatArgs {
    int run(lua_State*) const {
        if (ship* s = findShip(id)) s->setHitPointsFraction(value);
        return 0;
    }
};

struct Ship_setAfterburner : IdFlagArgs {
    int run(lua_State*) const {
        if (ship* s = findShip(id)) s->setAfterburner(flag != 0);
        return 0;
    }
};

struct Ship_setLocation {
    const char* id;
    Vec3 at;
    void read(lua_State* L) {
        id = luaL_checkstring(L, 1);
        at = checkVec3Args(L, 2);
    }
    int run(lua_State*) const {
        if (ship* s = findShip(id)) s->setPosition(at.x, at.y, at.z);
        return 0;
    }
};

struct Ship_setDesiredVelocity : IdFloatArgs {
    int run(lua_State*) const {
        if (ship* s = findShip(id)) s->setThrottle(value);
        return 0;
    }
};

struct Ship_setMaxVelocity : IdFloatArgs {
    int run(lua_State*) const {
        if (ship* s = findShip(id)) {
            s->setMaxSpeed(value);
            s->setDesiredToMax();
            s->setInstantSpeed(true);
        }
        return 0;
    }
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

CapitalShip* capitalShip(const char* id) {
    ship* s = findShip(id);
    return s && s->isKind(CAPITAL_SHIP) ? static_cast<CapitalShip*>(s) : nullptr;
}

// 0 for a ship that is no capital ship and for an unknown id.
struct Ship_getNumTurrets : IdArg {
    int run(lua_State* L) const {
        CapitalShip* c = capitalShip(id);
        return pushNumber(L, c ? c->getLiveTurretCount() : 0);
    }
};

struct Ship_getNumComponents : IdArg {
    int run(lua_State* L) const {
        CapitalShip* c = capitalShip(id);
        return pushNumber(L, c ? c->getLiveNonTurretCount() : 0);
    }
};

struct Ship_getSpeed : IdArg {
    int run(lua_State* L) const {
        ship* s = findShip(id);
        return s ? pushNumber(L, s->getSpeed()) : pushNil(L);
    }
};

struct Ship_getRadius : IdArg {
    int run(lua_State* L) const {
        ship* s = findShip(id);
        return s ? pushNumber(L, s->getRadius()) : pushNil(L);
    }
};

struct Ship_setFuel : IdFloatArgs {
    int run(lua_State*) const {
        if (ship* s = findShip(id)) s->setFuelFraction(value);
        return 0;
    }
};

struct Ship_setForceEject : IdFlagArgs {
    int run(lua_State*) const {
        if (ship* s = findShip(id)) s->setForceEject(flag != 0);
        return 0;
    }
};

struct Ship_setAutopilot : IdFlagArgs {
    int run(lua_State*) const {
        if (ship* s = findShip(id)) s->setAutopilot(flag != 0);
        return 0;
    }
};

struct Ship_setCargo {
    const char* id;
    const char* cargo;
    void read(lua_State* L) {
        id = luaL_checkstring(L, 1);
        cargo = luaL_checkstring(L, 2);
    }
    int run(lua_State*) const {
        if (ship* s = findShip(id)) s->setCargo(cargo);
        return 0;
    }
};

struct Ship_setAIEnabled : IdLazyFlagArgs {
    int run(lua_State*) const {
        if (found) found->setAIEnabled(flag != 0);
        return 0;
    }
};

struct Ship_setVisible : IdLazyFlagArgs {
    int run(lua_State*) const {
        if (found) found->setVisible(flag != 0);
        return 0;
    }
};

struct Ship_setScanAllowed : IdLazyFlagArgs {
    int run(lua_State*) const {
        if (found) found->setScanAllowed(flag != 0);
        return 0;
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

struct Ship_isCargoIdentified : IdArg {
    int run(lua_State* L) const {
        ship* s = findShip(id);
        return s ? pushBoolean(L, s->isCargoIdentified()) : pushNil(L);
    }
};

struct Ship_getArmor : IdFacingArgs {
    int run(lua_State* L) const {
        ship* s = findShip(id);
        return s ? pushNumber(L, s->getArmor().get(facing)) : pushNil(L);
    }
};

struct Ship_getMaxArmor : IdFacingArgs {
    int run(lua_State* L) const {
        ship* s = findShip(id);
        return s ? pushNumber(L, s->getArmor().getMax(facing)) : pushNil(L);
    }
};

struct Ship_getShields : IdFacingArgs {
    int run(lua_State* L) const {
        ship* s = findShip(id);
        return s ? pushNumber(L, s->getShields().get(facing)) : pushNil(L);
    }
};

struct Ship_getMaxShields : IdFacingArgs {
    int run(lua_State* L) const {
        ship* s = findShip(id);
        return s ? pushNumber(L, s->getShields().getMax(facing)) : pushNil(L);
    }
};

struct Ship_setArmor : IdFacingValueArgs {
    int run(lua_State*) const {
        if (ship* s = findShip(id)) s->armorGauge()->set(facing, value);
        return 0;
    }
};

struct Ship_setShields : IdFacingValueArgs {
    int run(lua_State*) const {
        if (ship* s = findShip(id)) s->shieldsGauge()->set(facing, value);
        return 0;
    }
};

struct Ship_isAfterburning : IdArg {
    int run(lua_State* L) const {
        ship* s = findShip(id);
        return s ? pushBoolean(L, s->isAfterburning()) : pushNil(L);
    }
};

struct Ship_jumpOut : IdArg {
    int run(lua_State*) const {
        if (ship* s = findShip(id)) s->jumpOut();
        return 0;
    }
};

struct Ship_jumpIn : IdArg {
    int run(lua_State*) const {
        if (ship* s = findShip(id)) s->jumpIn();
        return 0;
    }
};

struct Ship_remove : IdArg {
    int run(lua_State*) const {
        if (ship* s = findShip(id)) s->remove();
        return 0;
    }
};

}  // namespace

void addShipFunctions(HostFunctionTable& table) {
#define SHIP_FUNCTION(name) table.add(#name, hostFunction<name>)
    SHIP_FUNCTION(Ship_setIff);
    SHIP_FUNCTION(Ship_getIff);
    SHIP_FUNCTION(Ship_destroy);
    SHIP_FUNCTION(Ship_eject);
    SHIP_FUNCTION(Ship_replenishGuns);
    SHIP_FUNCTION(Ship_replenishMissiles);
    SHIP_FUNCTION(Ship_getLocation);
    SHIP_FUNCTION(Ship_isActive);
    SHIP_FUNCTION(Ship_getHitPoints);
    SHIP_FUNCTION(Ship_setHitPoints);
    SHIP_FUNCTION(Ship_setAfterburner);
    SHIP_FUNCTION(Ship_setLocation);
    SHIP_FUNCTION(Ship_setDesiredVelocity);
    SHIP_FUNCTION(Ship_setMaxVelocity);
    SHIP_FUNCTION(Ship_setOrientation);
    SHIP_FUNCTION(Ship_isWithinRange);
    SHIP_FUNCTION(Ship_setTarget);
    SHIP_FUNCTION(Ship_getNumTurrets);
    SHIP_FUNCTION(Ship_getNumComponents);
    SHIP_FUNCTION(Ship_getSpeed);
    SHIP_FUNCTION(Ship_getRadius);
    SHIP_FUNCTION(Ship_setFuel);
    SHIP_FUNCTION(Ship_setForceEject);
    SHIP_FUNCTION(Ship_setAutopilot);
    SHIP_FUNCTION(Ship_setCargo);
    SHIP_FUNCTION(Ship_setAIEnabled);
    SHIP_FUNCTION(Ship_setVisible);
    SHIP_FUNCTION(Ship_setLandOn);
    SHIP_FUNCTION(Ship_setScanAllowed);
    SHIP_FUNCTION(Ship_isCargoIdentified);
    SHIP_FUNCTION(Ship_getArmor);
    SHIP_FUNCTION(Ship_getMaxArmor);
    SHIP_FUNCTION(Ship_setArmor);
    SHIP_FUNCTION(Ship_setShields);
    SHIP_FUNCTION(Ship_getShields);
    SHIP_FUNCTION(Ship_getMaxShields);
    SHIP_FUNCTION(Ship_isAfterburning);
    SHIP_FUNCTION(Ship_jumpOut);
    SHIP_FUNCTION(Ship_jumpIn);
    SHIP_FUNCTION(Ship_remove);
#undef SHIP_FUNCTION
}

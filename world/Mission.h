#pragma once

#include <cstdint>
#include <string>

#include "core/Vec3.h"

class Targetable;
class ship;

// The running mission, reachable from everywhere while it exists.
//
// Engine code asks `Mission::getInstance()` whether a mission runs: it is null
// in the menus and between missions. Only the operations that engine code
// calls are declared here; the mission itself implements them.
class Mission {
public:
    Mission(const Mission&) = delete;
    Mission& operator=(const Mission&) = delete;
    // A mission destroyed while it is the running one stops being it.
    virtual ~Mission();

    // The running mission, or null while there is none.
    static Mission* getInstance();
    // Makes this mission the running one (null: none).
    static void setInstance(Mission* mission);
    // No mission runs any more; the mission object itself is not deleted.
    static void clearInstance();

    // The player's ship, null before it is made.
    virtual Targetable* getPlayer() = 0;

    // A ship is gone: destroyed (ejected false) or its pilot ejected. The
    // ship stays in the World; the caller kills it.
    virtual void shipDestroyed(ship* s, bool ejected) = 0;
    // A ship left without being destroyed (jump out, script removal).
    virtual void shipRemoved(ship* s) = 0;
    // The player fired on friends once too often: every friend turns enemy.
    virtual void setPlayerTraitor() = 0;
    // The player touched a refuelling ship; the mission decides whether the
    // refuel starts.
    virtual void startRefuel(ship* refueller) = 0;
    // The ship the player lands on, null when none.
    virtual ship* getLandingShip() = 0;
    virtual bool isScriptControlled() = 0;
    // A far point toward the next navigation point; false at the last one.
    virtual bool getNextNavDirection(Vec3& point) = 0;
    // Whether the player may engage the autopilot now.
    virtual bool canAutopilot() = 0;
    // The name of the navigation point the player flies to next.
    virtual std::string getNextNavName() = 0;
    // Whether a friendly ship other than the player's flies in the mission.
    virtual bool hasFriendlies() = 0;
    // When the mission started, as a frame-clock stamp in milliseconds.
    virtual uint32_t getStartTime() const = 0;
    // A line the cockpit shows for debugging; empty for none.
    virtual std::string getDebugText() const = 0;

    // Whether enemies are left at the current navigation point (under
    // script control: the flag the script set).
    virtual bool areEnemiesAlive() = 0;
    // Whether the mission's goal is reached (under script control: the flag
    // the script set).
    virtual bool isComplete() = 0;
    // Whether the mission has failed (under script control: the flag the
    // script set). Meaningful once isComplete holds.
    virtual bool isFailed() = 0;
    // The player touched the ship that allows landing: the landing starts.
    virtual void doLanding() = 0;
    // Whether an ejected pilot is picked up by a friendly rescue ship.
    virtual bool canEject() = 0;
    // Switches the AI of every ship of the mission off.
    virtual void disableShipAI() = 0;

    // Statistics of the player's weapons: each adds one.
    virtual void addGunShot() = 0;
    virtual void addMissileFired() = 0;
    virtual void addGunHit() = 0;
    virtual void addMissileHit() = 0;
    // A ship brought down by the player's weapons.
    virtual void addPlayerKill() = 0;

protected:
    Mission() = default;
};

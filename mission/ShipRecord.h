#pragma once

#include <string>

#include "core/Vec3.h"
#include "mission/ScriptHooks.h"

// One ship of a mission wave as the mission file (or a script) describes
// it; the ship factory turns it into a craft.
class ShipRecord {
public:
    virtual ~ShipRecord() = default;

    const std::string& getShipFile() const { return shipFile; }
    // "player" marks the player's ship.
    const std::string& getPilot() const { return pilot; }
    // 1 friend, 0 neutral, -1 enemy.
    int getAlignment() const { return alignment; }
    Vec3 getLocation() const { return location; }
    // Pitch, yaw and roll in degrees, applied to the craft's orientation.
    Vec3 getRotation() const { return rotation; }
    // Base name of the comms file of the ship's radio voice.
    const std::string& getComm() const { return comm; }
    bool getAutopilot() const { return autopilot; }
    int getLastAutopilotNav() const { return lastAutopilotNav; }
    bool getMustSurvive() const { return mustSurvive; }
    bool getLand() const { return land; }
    bool getRefueler() const { return refueler; }
    bool getJumpIn() const { return jumpIn; }

    std::string shipFile;
    std::string pilot;
    int alignment = 0;
    Vec3 location;
    Vec3 rotation;
    std::string comm;
    bool autopilot = false;
    int lastAutopilotNav = -1;
    bool mustSurvive = false;
    bool land = false;
    bool refueler = false;
    bool jumpIn = false;
    // The name by which scripts address the ship, and its script functions.
    std::string scriptId;
    ScriptHooks hooks;
};

#pragma once

#include <string>

#include "core/Vec3.h"
#include "world/ScriptHooks.h"

// One ship to be made: a "ship" element of a mission file or a ship a
// script adds. The ship factory turns it into a craft.
class ShipRecord {
public:
    ShipRecord() = default;
    virtual ~ShipRecord() = default;
    ShipRecord(const ShipRecord&) = default;
    ShipRecord& operator=(const ShipRecord&) = default;

    // "player" marks the player's own ship.
    std::string getPilot() const { return pilot_; }
    void setPilot(const std::string& pilot) { pilot_ = pilot; }
    // The ship definition file.
    std::string getShipFile() const { return shipFile_; }
    // The file of a ship type: the type name followed by ".ship.xml".
    void setShipType(const std::string& type) { shipFile_ = type + ".ship.xml"; }
    void setShipFile(const std::string& fileName) { shipFile_ = fileName; }
    // Base name of the comms file of the ship's radio voice.
    std::string getComm() const { return comm_; }
    void setComm(const std::string& comm) { comm_ = comm; }
    // 1 friend, 0 neutral, -1 enemy.
    int getAlignment() const { return alignment_; }
    void setAlignment(int alignment) { alignment_ = alignment; }
    Vec3 getLocation() const { return location_; }
    void setLocation(const Vec3& location) { location_ = location; }
    // Pitch, yaw and roll in degrees, applied after the ship is placed.
    Vec3 getRotation() const { return rotation_; }
    void setRotation(const Vec3& rotation) { rotation_ = rotation; }
    // Whether the ship follows the player through autopilot jumps.
    bool getAutopilot() const { return autopilot_; }
    void setAutopilot(bool autopilot) { autopilot_ = autopilot; }
    // The last navigation point it follows to; negative: no limit.
    int getLastAutopilotNav() const { return lastAutopilotNav_; }
    void setLastAutopilotNav(int index) { lastAutopilotNav_ = index; }
    // The capital ship the player lands on.
    bool getLand() const { return land_; }
    void setLand(bool land) { land_ = land; }
    // Losing it fails the mission.
    bool getMustSurvive() const { return mustSurvive_; }
    void setMustSurvive(bool mustSurvive) { mustSurvive_ = mustSurvive; }
    // The wave of its navigation point the ship belongs to.
    int getWave() const { return wave_; }
    void setWave(int wave) { wave_ = wave; }
    // Touching it refuels the player.
    bool getRefueler() const { return refueler_; }
    void setRefueler(bool refueler) { refueler_ = refueler; }
    // The ship arrives through a jump hole.
    bool getJumpIn() const { return jumpIn_; }
    void setJumpIn(bool jumpIn) { jumpIn_ = jumpIn; }

    // The name under which scripts find the ship (empty: none), and its
    // script functions.
    std::string scriptId;
    ScriptHooks hooks;

private:
    std::string shipFile_;
    std::string comm_;
    bool autopilot_ = false;
    int lastAutopilotNav_ = -1;
    std::string pilot_;
    int alignment_ = -1;
    Vec3 location_;
    Vec3 rotation_;
    bool land_ = false;
    bool mustSurvive_ = false;
    int wave_ = 0;
    bool refueler_ = false;
    bool jumpIn_ = false;
};

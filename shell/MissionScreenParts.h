#pragma once

#include <memory>
#include <string>

class CutScene;
class Object3d;
class ship;

// The player's head-up display, drawn over the mission view.
class CockpitDisplay {
public:
    CockpitDisplay() = default;
    CockpitDisplay(const CockpitDisplay&) = delete;
    CockpitDisplay& operator=(const CockpitDisplay&) = delete;
    virtual ~CockpitDisplay() = default;

    virtual void draw() = 0;
};

// What the mission screen takes from the cockpit and the cut scenes. The
// game's own parts give neither: no cockpit is drawn and the mission starts
// in space instead of with a take-off. Tests install recorders
// (installMissionScreenParts); the real pieces take these places as they
// come.
class MissionScreenParts {
public:
    MissionScreenParts() = default;
    MissionScreenParts(const MissionScreenParts&) = delete;
    MissionScreenParts& operator=(const MissionScreenParts&) = delete;
    virtual ~MissionScreenParts() = default;

    // The cockpit of the player's ship; null: none is drawn.
    virtual std::unique_ptr<CockpitDisplay> makeCockpit(ship* player);
    // Whether a mission can begin with a take-off; without, it begins in
    // space.
    virtual bool hasTakeOff() { return false; }
    // The take-off of the ship, made the current cut scene, not yet started.
    virtual CutScene* makeTakeOff(ship* player);
    // The comm menu back to its built-in lines (mission end).
    virtual void resetCommMenu() {}
};

// The installed parts; the game's own unless a test installed others.
MissionScreenParts& missionScreenParts();
// Null puts the game's own back. The installer keeps the parts alive.
void installMissionScreenParts(MissionScreenParts* parts);

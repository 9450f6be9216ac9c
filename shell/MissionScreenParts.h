#pragma once

#include <memory>
#include <string>

#include "mission/CommActionsView.h"

class CutScene;
class Object3d;
class ship;

// What the mission screen takes from the take-off and the comm actions.
// The game's own parts give the real take-off and comm actions; tests
// install others (installMissionScreenParts).
class MissionScreenParts {
public:
    MissionScreenParts() = default;
    MissionScreenParts(const MissionScreenParts&) = delete;
    MissionScreenParts& operator=(const MissionScreenParts&) = delete;
    virtual ~MissionScreenParts() = default;

    // Whether a mission can begin with a take-off; without, it begins in
    // space.
    virtual bool hasTakeOff() { return true; }
    // The take-off of the ship, made the current cut scene, not yet started.
    virtual CutScene* makeTakeOff(ship* player);
    // The player's comm actions.
    virtual CommActionsView& commActions();
};

// The installed parts; the game's own unless a test installed others.
MissionScreenParts& missionScreenParts();
// Null puts the game's own back. The installer keeps the parts alive.
void installMissionScreenParts(MissionScreenParts* parts);

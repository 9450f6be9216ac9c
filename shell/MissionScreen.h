#pragma once

#include <string>
#include <vector>

#include "core/Variable.h"
#include "shell/GlutHandler.h"

// What the game flow manager asks of the mission screen (GameEngine).
class MissionScreen : public GlutHandler {
public:
    // Starts the briefing map (briefing true) or the mission itself, with the
    // take-off or in space (skipTakeOff). savedVars are passed on to the
    // mission script; playerShipFile replaces the player's ship (empty: the
    // mission's own).
    virtual void startMission(bool briefing, bool skipTakeOff, const std::string& missionFile, std::string callsign,
                              const std::vector<Variable>* savedVars, const std::string& playerShipFile) = 0;
};

#pragma once

#include <string>
#include <vector>

#include "core/Variable.h"
#include "shell/GlutHandler.h"

class MissionStats;

// What the game flow manager asks of the menu screen (the menu rooms): the
// player's game between missions, and the hand-back of a mission's result.
class MenuScreen : public GlutHandler {
public:
    // Rebuilds the menu after a mission or briefing and moves the campaign
    // on. status: 0 failed, 1 accomplished, 2 aborted, 3 pilot lost, 4
    // briefing finished; the menu owns stats from now on (may be null);
    // noHooks: the mission ran without game-flow hooks; nextMission: the name
    // a game-flow script chose, or empty.
    virtual void returnFromMission(int status, MissionStats* stats, bool noHooks, std::vector<Variable> savedVars,
                                   const std::string& nextMission) = 0;
    // The movies a menu command asked for have been shown.
    virtual void onMovieDone() = 0;
    // Records a simulator result in the mission's high-score file; stats stay
    // the caller's.
    virtual void saveSimulatorScore(const std::string& missionFile, MissionStats* stats) = 0;
    // The current mission's file name up to its first '.', or empty.
    virtual std::string getMissionBase() = 0;
    virtual std::string getCallsign() = 0;
    // The campaign's saved script variables, kept by the menu.
    virtual std::vector<Variable>* getSavedVars() = 0;
};

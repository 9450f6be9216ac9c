#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mission/Objective.h"

// What the debriefing, the game-flow hooks and the simulator's high scores
// learn of a finished mission: the player's shots, hits and kills, the
// losses on the player's side, the hull damage, the time flown, the score
// and percentage the script gave, and the objectives with their final
// state. The record owns the objectives; whoever receives it deletes it.
class MissionStats {
public:
    MissionStats(int gunShots, int missilesFired, int gunHits, int missileHits, int playerKills,
                 int nonEnemyLosses, float hullDamage, std::vector<std::unique_ptr<Objective>> objectives,
                 int missionTime, const std::string& missionName, int totalScore, float overallPercent,
                 const std::string& missionFile);
    virtual ~MissionStats();
    MissionStats(const MissionStats&) = delete;
    MissionStats& operator=(const MissionStats&) = delete;

    // Damage fraction of the player's ship at the end: 0 undamaged, 1 lost.
    float getHullDamage() const { return hullDamage_; }
    int getGunShots() const { return gunShots_; }
    int getMissilesFired() const { return missilesFired_; }
    int getGunHits() const { return gunHits_; }
    int getMissileHits() const { return missileHits_; }
    int getPlayerKills() const { return playerKills_; }
    int getNonEnemyLosses() const { return nonEnemyLosses_; }
    const std::vector<std::unique_ptr<Objective>>& getObjectives() const { return objectives_; }
    // Milliseconds from the start to the end of the mission.
    int getMissionTime() const { return missionTime_; }
    std::string getMissionName() const { return missionName_; }
    int getTotalScore() const { return totalScore_; }
    // A fraction; shown as a percentage.
    float getOverallPerformance() const { return overallPercent_; }
    std::string getMissionFile() const { return missionFile_; }

    // Hits per shot, not limited to 1; 0 when nothing was fired.
    float getGunAccuracy() const;
    float getMissileAccuracy() const;

private:
    float hullDamage_;
    int gunShots_;
    int missilesFired_;
    int gunHits_;
    int missileHits_;
    int playerKills_;
    int nonEnemyLosses_;
    std::vector<std::unique_ptr<Objective>> objectives_;
    int missionTime_;
    std::string missionName_;
    int totalScore_;
    float overallPercent_;
    std::string missionFile_;
};

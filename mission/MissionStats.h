#pragma once

#include <string>
#include <vector>

class Objective;

// What a mission hands the game shell when it ends: the player's shooting
// and losses, the objectives as they ended, the time flown and the score the
// mission script gave. Whoever receives the record deletes it; the record
// owns the objectives and deletes them with itself.
class MissionStats {
public:
    // hullDamage: the player ship's damage fraction at the end (1 when it
    // is gone); missionTime in milliseconds; overallPercent a fraction.
    MissionStats(int gunShots, int missilesFired, int gunHits, int missileHits, int playerKills,
                 int nonEnemyLosses, float hullDamage, std::vector<Objective*> objectives, int missionTime,
                 const std::string& missionName, int totalScore, float overallPercent,
                 const std::string& missionFile);
    virtual ~MissionStats();
    MissionStats(const MissionStats&) = delete;
    MissionStats& operator=(const MissionStats&) = delete;

    float getHullDamage() const { return hullDamage_; }
    int getGunShots() const { return gunShots_; }
    int getMissilesFired() const { return missilesFired_; }
    int getGunHits() const { return gunHits_; }
    int getMissileHits() const { return missileHits_; }
    int getPlayerKills() const { return playerKills_; }
    int getNonEnemyLosses() const { return nonEnemyLosses_; }
    const std::vector<Objective*>& getObjectives() const { return objectives_; }
    int getMissionTime() const { return missionTime_; }
    const std::string& getMissionName() const { return missionName_; }
    int getTotalScore() const { return totalScore_; }
    float getOverallPerformance() const { return overallPercent_; }
    const std::string& getMissionFile() const { return missionFile_; }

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
    std::vector<Objective*> objectives_;
    int missionTime_;
    std::string missionName_;
    int totalScore_;
    float overallPercent_;
    std::string missionFile_;
};

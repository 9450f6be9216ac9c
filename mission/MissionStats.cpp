/*
 * Stores the end-of-mission record passed to the constructor and derives gun and missile accuracy
 * from it by dividing hits by shots.
 */
#include "mission/MissionStats.h"

#include <utility>

MissionStats::MissionStats(int gunShots, int missilesFired, int gunHits, int missileHits, int playerKills,
                           int nonEnemyLosses, float hullDamage, std::vector<std::unique_ptr<Objective>> objectives,
                           int missionTime, const std::string& missionName, int totalScore, float overallPercent,
                           const std::string& missionFile)
    : hullDamage_(hullDamage),
      gunShots_(gunShots),
      missilesFired_(missilesFired),
      gunHits_(gunHits),
      missileHits_(missileHits),
      playerKills_(playerKills),
      nonEnemyLosses_(nonEnemyLosses),
      objectives_(std::move(objectives)),
      missionTime_(missionTime),
      missionName_(missionName),
      totalScore_(totalScore),
      overallPercent_(overallPercent),
      missionFile_(missionFile) {}

MissionStats::~MissionStats() = default;

namespace {

float quotient(int hits, int fired) {
    // Without this guard, zero shots would divide 0 by 0 in float and give NaN rather than 0.
    if (fired == 0) return 0.0f;
    // Nothing clamps the result: 7 hits of 10 shots gives 0.7, and 12 hits of 10 gives 1.2.
    return static_cast<float>(hits) / static_cast<float>(fired);
}

}  // namespace

float MissionStats::getGunAccuracy() const { return quotient(gunHits_, gunShots_); }

float MissionStats::getMissileAccuracy() const { return quotient(missileHits_, missilesFired_); }

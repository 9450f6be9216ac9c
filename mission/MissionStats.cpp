#include "mission/MissionStats.h"

#include <utility>

#include "mission/Objective.h"

MissionStats::MissionStats(int gunShots, int missilesFired, int gunHits, int missileHits, int playerKills,
                           int nonEnemyLosses, float hullDamage, std::vector<Objective*> objectives,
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

MissionStats::~MissionStats() {
    for (Objective* objective : objectives_) delete objective;
}

namespace {

float quotient(int hits, int shots) { return shots == 0 ? 0.0f : static_cast<float>(hits) / static_cast<float>(shots); }

}  // namespace

float MissionStats::getGunAccuracy() const { return quotient(gunHits_, gunShots_); }

float MissionStats::getMissileAccuracy() const { return quotient(missileHits_, missilesFired_); }

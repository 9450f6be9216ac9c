#pragma once

#include <string>
#include <vector>

#include "mission/Mission.h"

namespace testsupport {

// A mission for tests: it is the running mission from construction until it
// is destroyed (or until Mission::clearInstance), answers the values a test
// configures and logs every call it receives, in order.
class RecordingMission : public Mission {
public:
    RecordingMission();
    ~RecordingMission() override;

    // Every call received so far, oldest first, one text per call.
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    // The player that getPlayer answers (null by default).
    void setPlayer(Targetable* player) { player_ = player; }
    Targetable* getPlayer() override;
    void addGunHit() override { record("addGunHit"); }
    void addMissileHit() override { record("addMissileHit"); }
    void addPlayerKill() override { record("addPlayerKill"); }

protected:
    // Each overridden operation logs itself here before it answers.
    void record(std::string call) { calls_.push_back(std::move(call)); }

private:
    std::vector<std::string> calls_;
    Targetable* player_ = nullptr;
};

}  // namespace testsupport

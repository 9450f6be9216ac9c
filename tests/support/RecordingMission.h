#pragma once

#include <string>
#include <vector>

#include "world/Mission.h"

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
    void addGunShot() override { record("addGunShot"); }
    void addMissileFired() override { record("addMissileFired"); }
    void addGunHit() override { record("addGunHit"); }
    void addMissileHit() override { record("addMissileHit"); }
    void addPlayerKill() override { record("addPlayerKill"); }

    // Ship reports are logged with the ship's address, e.g.
    // "shipDestroyed 0x1234 ejected" (see shipText).
    void shipDestroyed(ship* s, bool ejected) override;
    void shipRemoved(ship* s) override;
    void setPlayerTraitor() override;
    void startRefuel(ship* refueller) override;
    ship* getLandingShip() override;
    bool isScriptControlled() override;
    bool getNextNavDirection(Vec3& point) override;
    bool canAutopilot() override;
    std::string getNextNavName() override;
    bool hasFriendlies() override;
    uint32_t getStartTime() const override { return startTime_; }
    std::string getDebugText() const override { return debugText_; }

    bool areEnemiesAlive() override;
    bool isComplete() override;
    bool isFailed() override;
    void doLanding() override { record("doLanding"); }
    bool canEject() override;
    void disableShipAI() override { record("disableShipAI"); }
    // No pick-up unless set.
    void setCanEject(bool on) { canEject_ = on; }

    void setLandingShip(ship* s) { landingShip_ = s; }
    // Enemies are alive and the mission is not complete unless set.
    void setEnemiesAlive(bool on) { enemiesAlive_ = on; }
    void setComplete(bool on) { complete_ = on; }
    // Not failed unless set.
    void setFailed(bool on) { failed_ = on; }
    void setScriptControlled(bool on) { scriptControlled_ = on; }
    // No next point unless one is set.
    void setNextNav(bool visible, Vec3 point) {
        nextNavVisible_ = visible;
        nextNav_ = point;
    }
    // No autopilot, no name, no friendlies, start at 0 and no debug text
    // unless set.
    void setCanAutopilot(bool on) { canAutopilot_ = on; }
    void setNextNavName(const std::string& name) { nextNavName_ = name; }
    void setHasFriendlies(bool on) { hasFriendlies_ = on; }
    void setStartTime(uint32_t ms) { startTime_ = ms; }
    void setDebugText(const std::string& text) { debugText_ = text; }
    // How a ship appears in the log.
    static std::string shipText(const void* s);

protected:
    // Each overridden operation logs itself here before it answers.
    void record(std::string call) { calls_.push_back(std::move(call)); }

private:
    std::vector<std::string> calls_;
    Targetable* player_ = nullptr;
    ship* landingShip_ = nullptr;
    bool scriptControlled_ = false;
    bool enemiesAlive_ = true;
    bool complete_ = false;
    bool failed_ = false;
    bool canEject_ = false;
    bool nextNavVisible_ = false;
    Vec3 nextNav_;
    bool canAutopilot_ = false;
    std::string nextNavName_;
    bool hasFriendlies_ = false;
    uint32_t startTime_ = 0;
    std::string debugText_;
};

}  // namespace testsupport

/*
 * Test doubles for the combat AI tests. RecordingCombat and RecordingComms each install themselves
 * as the global service when constructed and log each request as a short text that tests compare
 * or count. RecordingCombat also keeps just enough state to answer its own "is playing" queries,
 * so a sound started through it reports as playing until it is stopped. makeCapital builds a
 * capital ship from plain components and ball-socket turrets with no meshes.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mission/CommsManager.h"
#include "tests/ship/ShipTestSupport.h"
#include "world/ship/CapitalShip.h"
#include "world/CombatServices.h"
#include "world/ship/Component.h"

namespace aitest {

// Combat services that log every request, one text per call; the charge
// and pre-lock sounds "play" until a test ends them.
class RecordingCombat : public CombatServices {
public:
    // Installing in the constructor and clearing in the destructor ties the global combat service
    // to this object's lifetime, so a fixture member of this type covers exactly one test.
    RecordingCombat() { CombatServices::install(this); }
    ~RecordingCombat() override { CombatServices::install(nullptr); }

    void playChargeSound(int index) override {
        calls.push_back("charge " + std::to_string(index));
        chargePlaying = index;
    }
    void stopChargeSound(int index) override {
        calls.push_back("stop charge " + std::to_string(index));
        // Stopping a different index still logs the call but leaves the current sound playing; for
        // example, charge 2 followed by stop charge 1 keeps chargePlaying at 2.
        if (chargePlaying == index) chargePlaying = -1;
    }
    bool isChargeSoundPlaying(int index) override { return chargePlaying == index; }
    bool isPreLockPlaying() override { return preLockPlaying; }
    void startPreLockLoop() override {
        calls.push_back("prelock");
        preLockPlaying = true;
    }
    void stopPreLock() override {
        calls.push_back("stop prelock");
        preLockPlaying = false;
    }
    void playLockSound() override { calls.push_back("lock"); }
    void launchDecoy(Vec3 at) override {
        calls.push_back("decoy");
        decoys.push_back(at);
    }
    void playMissileForce() override { calls.push_back("missile force"); }
    void addShockwave(Vec3, Vec3, Vec3, Vec3, float growth, float duration) override {
        calls.push_back("shockwave");
        shockwaveGrowth = growth;
        shockwaveDuration = duration;
    }
    void playExplosionSound() override { calls.push_back("explosion sound"); }

    // Only exact matches count, so count("charge") is 0 after a call logged as "charge 3".
    int count(const std::string& text) const {
        int n = 0;
        for (const std::string& c : calls) n += c == text ? 1 : 0;
        return n;
    }

    std::vector<std::string> calls;
    std::vector<Vec3> decoys;
    // -1 means no charge sound is playing; only one index is held at a time, since each play call
    // overwrites it.
    int chargePlaying = -1;
    bool preLockPlaying = false;
    // Only the last shockwave's growth and duration are kept; its four vector arguments are
    // discarded.
    float shockwaveGrowth = 0.0f;
    float shockwaveDuration = 0.0f;
};

// A comms service whose voices log their lines; it keeps the voices.
class RecordingComms : public CommsManager {
public:
    // Registers itself but does not unregister, so a test resets the instance with
    // setInstance(nullptr) before this object is destroyed.
    RecordingComms() { CommsManager::setInstance(this); }
    ShipVoice* createPlayerVoice(const std::string& commName) override {
        made.push_back("player " + commName);
        // Each voice is owned here and handed out as a raw pointer that stays valid while this
        // object lives; unique_ptr keeps the voice's address even when the vector grows.
        voices.push_back(std::make_unique<shiptest::RecordingVoice>());
        return voices.back().get();
    }
    ShipVoice* createShipVoice(const std::string& commName, const std::string& pilot, int side,
                               ship*) override {
        // The log text joins kind, comm name, pilot and side with spaces, e.g. "ship wing Ace -1";
        // the ship pointer is not recorded.
        made.push_back("ship " + commName + " " + pilot + " " + std::to_string(side));
        voices.push_back(std::make_unique<shiptest::RecordingVoice>());
        return voices.back().get();
    }
    ShipVoice* createWingmanVoice(const std::string& commName, const std::string& pilot,
                                  ship*) override {
        made.push_back("wingman " + commName + " " + pilot);
        voices.push_back(std::make_unique<shiptest::RecordingVoice>());
        return voices.back().get();
    }
    ShipVoice* createLandingVoice(const std::string& commName, const std::string& pilot,
                                  ship*) override {
        made.push_back("landing " + commName + " " + pilot);
        voices.push_back(std::make_unique<shiptest::RecordingVoice>());
        return voices.back().get();
    }
    std::vector<std::string> made;
    std::vector<std::unique_ptr<shiptest::RecordingVoice>> voices;
};

// A capital ship without meshes: plain components of the given hit points,
// each at its own place, and turrets of 10 hit points. Its parts are its
// own; its AI is off as every capital ship's.
inline std::unique_ptr<CapitalShip> makeCapital(const std::vector<int>& componentHitPoints,
                                                int turretCount = 0) {
    // Component i sits at x = 10*(i+1), so three parts land at x 10, 20 and 30, all at y 0 and z
    // 5; the raw pointers pass to the ship.
    std::vector<Component*> parts;
    for (std::size_t i = 0; i < componentHitPoints.size(); ++i) {
        auto* c = new Component("Part" + std::to_string(i), nullptr, nullptr, componentHitPoints[i]);
        c->setPosition(Vec3(static_cast<float>(10 * (i + 1)), 0.0f, 5.0f));
        parts.push_back(c);
    }
    std::vector<Turret*> turrets;
    // Turret i sits at y = 5*(i+1), so two turrets give y 5 and 10.
    for (int i = 0; i < turretCount; ++i) {
        turrets.push_back(new TurretBallSocket(
            "Gun", nullptr, nullptr, nullptr, 10, Vec3(0, 5.0f * static_cast<float>(i + 1), 0),
            Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1),
            Vec3(0, 1, 0), Vec3(1, 0, 0), {}, 90.0f, 0));
    }
    return std::make_unique<CapitalShip>(
        nullptr, std::vector<Mount*>{}, Vec3(), FacingGauge(0, 0, 0, 0), FacingGauge(0, 0, 0, 0),
        10.0f, 5.0f, 5.0f, 5.0f, 1.0f, 10.0f, 20.0f, 2.0f, 100.0f, std::vector<Thruster*>{},
        nullptr, "Carrier", 100, 10, 1000.0f, turrets, std::vector<Vec3>{}, parts,
        std::vector<Vec3>{Vec3(0, 0, 40), Vec3(0, 0, -40)});
}

}  // namespace aitest

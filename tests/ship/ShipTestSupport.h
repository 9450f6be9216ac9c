#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Vec3.h"
#include "mission/ShipVoice.h"
#include "tests/support/TestSupport.h"
#include "world/ship/Ship.h"
#include "world/ship/ShipServices.h"

namespace shiptest {

// Services that log every request, one text per call, in order.
class RecordingServices : public ShipServices {
public:
    struct Explosion {
        Vec3 at;
        float size;
    };
    struct Frame {
        Vec3 at, forward, up, right, size;
    };
    struct Pod {
        std::string name;
        Vec3 at, forward, up, right;
    };
    struct Force {
        ShipServices::Force force;
        int direction;
    };

    RecordingServices() { ShipServices::install(this); }
    ~RecordingServices() override;

    void playSound(Sound sound, Vec3 at) override;
    SoundSource* startAfterburnerSound(Vec3 at) override;
    void stopAfterburnerSound(SoundSource* sound) override;
    void playCargoIdSound() override;
    void stopCockpitAlerts() override;
    bool hasForceFeedback() override { return forceFeedback; }
    void playForce(ShipServices::Force force, int direction) override;
    void addExplosion(Vec3 at, float size) override;
    void addShockwave(Vec3 at, Vec3 forward, Vec3 up, Vec3 right) override;
    void addJumpHole(Vec3 at, Vec3 right, Vec3 up, Vec3 forward, Vec3 size) override;
    void releaseDebris(Object3d* piece) override;
    void addEjectPod(const std::string& name, Vec3 at, Vec3 forward, Vec3 up,
                     Vec3 right) override;

    // How many logged calls start with this text.
    int count(const std::string& prefix) const;

    bool forceFeedback = false;
    std::vector<std::string> calls;
    std::vector<Explosion> explosions;
    std::vector<Frame> shockwaves;
    std::vector<Frame> jumpHoles;
    std::vector<Pod> pods;
    std::vector<Force> forces;
    // Released debris pieces, deleted with the recorder.
    std::vector<Object3d*> debris;
};

// A voice that logs its lines.
class RecordingVoice : public ShipVoice {
public:
    void sayDead() override { lines.push_back("dead"); }
    void sayEject() override { lines.push_back("eject"); }
    void sayWatchIt() override { lines.push_back("watchit"); }
    void sayTraitor() override { lines.push_back("traitor"); }
    void setSide(int side) override { lines.push_back("side " + std::to_string(side)); }
    std::string getName() override { return "Voice"; }
    std::vector<std::string> lines;
};

// The frame clock under test control, starting at 1000 ms: each step ticks
// the Timer. Frame time is the interval before the latest tick, so after
// two equal steps it equals the step. Sets the time factor to seconds and
// the angle and distance factors to 1.
class FakeClock {
public:
    FakeClock();
    ~FakeClock();
    // Moves the clock to t ms and ticks.
    void at(uint32_t t);
    void advance(uint32_t ms) { at(now_ + ms); }
    uint32_t now() const { return now_; }

private:
    uint32_t now_ = 1000;
};

// The values of a ship file, with plain defaults.
struct ShipValues {
    Mesh* mesh = nullptr;
    std::vector<Vec3> mountPoints;
    std::vector<int> mountWeapons;
    // Ammunition per mount; a mount without an entry, or with -1, has no limit.
    std::vector<int> mountAmmo;
    Vec3 eyePoint{0.0f, 1.0f, 2.0f};
    FacingGauge shields{100, 100, 100, 100};
    FacingGauge armor{50, 50, 50, 50};
    float velocity = 100.0f;
    float roll = 90.0f, pitch = 60.0f, yaw = 45.0f;
    float acceleration = 20.0f;
    float angularAcceleration = 400.0f;
    float afterburnerVelocity = 200.0f;
    float afterburnerAcceleration = 40.0f;
    float fuel = 30.0f;
    std::vector<Thruster*> thrusters;
    // The status picture; not owned by the ship.
    ScreenImage* image = nullptr;
    std::string name = "Kestrel";
    int energy = 100;
    int recharge = 10;
    float mass = 10.0f;
    std::string cockpit = "co_tig.mesh.bin";
    int decoys = 4;
    std::vector<Turret*> turrets;
    std::vector<Vec3> enginePoints;
    int hitPoints = 100;
    Sparks sparks;
    std::vector<MeshPoint*> hullParts;
    std::vector<Debris*>* debris = nullptr;
};

std::unique_ptr<ship> makeShip(ShipValues v);

// A weapons file with the given kinds in id order: 'g' gun, 'm' missile.
std::string weaponsXml(const std::string& kinds);

}  // namespace shiptest

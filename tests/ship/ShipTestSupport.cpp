/*
 * Provides the fakes and builders the ship tests share. RecordingServices turns each ShipServices
 * request into one text in calls, plus a typed record for jump holes, explosions, forces and
 * similar requests. FakeClock drives the Timer through the test support clock hooks. makeShip
 * turns ShipValues into a ship, and weaponsXml writes a small weapons file. Both FakeClock and
 * makeShip build the sqrt tables first, once per process.
 */
#include "tests/ship/ShipTestSupport.h"

#include "core/Constants.h"
#include "core/Timer.h"
#include "tests/support/FakeClock.h"
#include "world/weapons/Mount.h"
#include "world/Object3d.h"

namespace shiptest {

namespace {

std::string soundName(ShipServices::Sound s) {
    switch (s) {
    case ShipServices::Sound::ShieldHit: return "shieldhit";
    case ShipServices::Sound::ArmorHit: return "armorhit";
    case ShipServices::Sound::Explosion: return "explosion";
    case ShipServices::Sound::Jump: return "jump";
    }
    // An enum value outside the listed cases logs as "?".
    return "?";
}

void ensureSqrtTables() {
    // The static flag keeps the tables from being rebuilt by every clock and ship.
    static bool built = false;
    if (!built) buildSqrtTables();
    built = true;
}

}  // namespace

void RecordingServices::playSound(Sound sound, Vec3) { calls.push_back("sound " + soundName(sound)); }
RecordingServices::~RecordingServices() {
    // Uninstalling first keeps the installed pointer from outliving the recorder. Then the debris
    // pieces the ship handed over are deleted.
    ShipServices::install(nullptr);
    for (Object3d* o : debris) delete o;
}

SoundSource* RecordingServices::startAfterburnerSound(Vec3) {
    calls.push_back("afterburner on");
    // The null handle is what the ship later passes to stopAfterburnerSound.
    return nullptr;
}

void RecordingServices::stopAfterburnerSound(SoundSource*) { calls.push_back("afterburner off"); }
void RecordingServices::playCargoIdSound() { calls.push_back("cargoid"); }
void RecordingServices::stopCockpitAlerts() { calls.push_back("stop alerts"); }

void RecordingServices::playForce(ShipServices::Force force, int direction) {
    calls.push_back("force");
    forces.push_back({force, direction});
}

void RecordingServices::addExplosion(Vec3 at, float size) {
    calls.push_back("explosion " + std::to_string(static_cast<int>(size)));
    explosions.push_back({at, size});
}

void RecordingServices::addShockwave(Vec3 at, Vec3 forward, Vec3 up, Vec3 right) {
    calls.push_back("shockwave");
    // A shockwave has no size, so that slot is left zero.
    shockwaves.push_back({at, forward, up, right, Vec3()});
}

void RecordingServices::addJumpHole(Vec3 at, Vec3 right, Vec3 up, Vec3 forward, Vec3 size) {
    calls.push_back("jumphole");
    // The hole's parameters arrive as right, up, forward but are stored in Frame's forward, up,
    // right order.
    jumpHoles.push_back({at, forward, up, right, size});
}

void RecordingServices::releaseDebris(Object3d* piece) {
    calls.push_back("debris");
    debris.push_back(piece);
}

void RecordingServices::addEjectPod(const std::string& name, Vec3 at, Vec3 forward, Vec3 up,
                                    Vec3 right) {
    calls.push_back("pod " + name);
    pods.push_back({name, at, forward, up, right});
}

int RecordingServices::count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& c : calls) {
        // An rfind at position 0 succeeds only when the call text starts with the prefix.
        if (c.rfind(prefix, 0) == 0) ++n;
    }
    return n;
}

FakeClock::FakeClock() {
    ensureSqrtTables();
    // A time factor of 0.001 turns millisecond ticks into seconds.
    timeFactor = 0.001f;
    angleFactor = 1.0f;
    distanceFactor = 1.0f;
    // The fake clock is switched in before Timer::init, and the first tick is at the 1000 ms
    // start.
    testsupport::useFakeClock();
    Timer::init();
    testsupport::tickAt(now_);
}

FakeClock::~FakeClock() { testsupport::restoreClock(); }

void FakeClock::at(uint32_t t) {
    now_ = t;
    testsupport::tickAt(t);
}

std::unique_ptr<ship> makeShip(ShipValues v) {
    ensureSqrtTables();
    std::vector<Mount*> mounts;
    for (std::size_t i = 0; i < v.mountWeapons.size(); ++i) {
        // A mount without a matching point sits at the origin. A missing or -1 ammo entry uses the
        // constructor without an ammo limit.
        Vec3 p = i < v.mountPoints.size() ? v.mountPoints[i] : Vec3();
        const int ammo = i < v.mountAmmo.size() ? v.mountAmmo[i] : -1;
        mounts.push_back(ammo < 0 ? new Mount(p, v.mountWeapons[i]) : new Mount(p, v.mountWeapons[i], ammo));
    }
    auto s = std::make_unique<ship>(
        v.mesh, mounts, v.eyePoint, v.shields, v.armor, v.velocity, v.roll, v.pitch, v.yaw,
        v.acceleration, v.angularAcceleration, v.afterburnerVelocity, v.afterburnerAcceleration,
        v.fuel, v.thrusters, v.image, v.name, v.energy, v.recharge, v.mass, v.cockpit, v.decoys,
        v.turrets, v.enginePoints, v.hitPoints, v.sparks, v.hullParts, v.debris);
    for (Mount* m : mounts) delete m;
    return s;
}

std::string weaponsXml(const std::string& kinds) {
    // numweapons is the length of kinds. Each position i becomes M<i> with damage 30 for 'm', or
    // G<i> with damage 5 for any other character. For example, "gm" gives G0 and M1.
    std::string xml = "<?xml version=\"1.0\"?>\n<weaponsfile numweapons=\"" +
                      std::to_string(kinds.size()) + "\">\n";
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        std::string n = std::to_string(i);
        if (kinds[i] == 'm') {
            xml += "  <missile name=\"M" + n + "\" damage=\"30\"/>\n";
        } else {
            xml += "  <gun name=\"G" + n + "\" damage=\"5\"/>\n";
        }
    }
    return xml + "</weaponsfile>\n";
}

}  // namespace shiptest

/*
 * Tests the Missile weapon object: its kinds and values, which objects it may hit, what a contact
 * does to the target, to the mission's statistics and to the explosion maker, decoy spoofing,
 * homing, aim points, the end of its flight by lifetime or by range, its engine sound and glow,
 * and how the cameras and the World let it go. The fixture pins the game clock, starts the audio
 * service from a sounds.xml written into a temporary working folder, and installs a
 * CountingExplosions to record each explosion. launch builds every missile with the same geometry,
 * speed, damage and name, varying only the fields of Options.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/SoundFactory.h"
#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "core/Constants.h"
#include "core/GameRandom.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/RecordingMission.h"
#include "tests/support/TestSupport.h"
#include "tests/weapons/WeaponClock.h"
#include "tests/weapons/WeaponDoubles.h"
#include "world/effects/Billboard.h"
#include "world/weapons/Missile.h"
#include "world/World.h"

namespace {

using namespace weapontest;
using Calls = std::vector<std::string>;

// Records the explosions asked for; the test keeps them.
class CountingExplosions : public ExplosionMaker {
public:
    // Records the position and size asked for and hands back a fresh Thing that this object keeps
    // in owned, so the returned pointer stays valid for the whole test even after the World takes
    // it.
    Object3d* makeExplosion(const Vec3& position, float size) override {
        made.push_back({position, size});
        owned.push_back(std::make_unique<Thing>(0x201));
        return owned.back().get();
    }
    struct Made {
        Vec3 position;
        float size;
    };
    std::vector<Made> made;
    std::vector<std::unique_ptr<Thing>> owned;
};

// Per-launch settings. The defaults give a tracking missile that may hit neither capital ships nor
// turrets, is never spoofed, and has range 1000 and lifetime 5000. With the fixture's clock, that
// lifetime ends the flight at 105000.
struct Options {
    bool tracking = true;
    bool capships = false;
    bool turrets = false;
    float spoof = 0.0f;
    float range = 1000.0f;
    int lifetime = 5000;
};

class MissileTest : public testing::Test {
protected:
    // Clock 100000 with step 100. A lifetime of 5000 then ends at 105000, and at speed 50 each
    // update moves a missile 5 units, as RangeEndsTheFlight traces.
    void SetUp() override {
        distanceFactor = 1.0f;
        angleFactor = 1.0f;
        setClock(100000, 100);
        testsupport::writeFile(dir.file("sounds.xml"), audiotest::soundsXml());
        audiotest::setAudioSettings(false, false);
        audio = SoundFactory::getInstance();
        ExplosionMaker::install(&explosions);
    }
    // Undoes SetUp and empties the shared World and the cameras, so no object from one test is
    // reached from the next.
    void TearDown() override {
        ExplosionMaker::install(nullptr);
        World::instance()->clear();
        World::instance()->freeDropped();
        Camera::setTarget(nullptr);
        Camera::setCurrent(nullptr);
        SoundFactory::destroyInstance();
        restoreClock();
    }

    // At the origin flying along +z, 50 units a second, turning 90 degrees a
    // second, damage 25.
    static Missile* launch(const Options& o, FakeSound** sound = nullptr) {
        // The missile is given this fake sound. The optional out parameter only lets a test reach
        // it afterwards. The caller owns the returned missile, either through a unique_ptr or by
        // handing it to the World.
        auto* s = new FakeSound();
        if (sound) *sound = s;
        return new Missile(nullptr, Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0),
                           FacingGauge(3, 3, 3, 3), 50.0f, 90.0f, 90.0f, 90.0f, 10.0f, nullptr,
                           "Dart", 25, o.range, o.tracking, o.capships, o.turrets, s, nullptr,
                           nullptr, o.spoof, o.lifetime);
    }

    // inside is declared after dir because it is built from dir.path(). Members are destroyed in
    // reverse order, so the working directory is restored before the temporary folder goes.
    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir inside{dir.path()};
    SoundFactory* audio = nullptr;
    CountingExplosions explosions;
};

// End time is the launch clock plus the lifetime: 100000 + 5000 = 105000. The armor is the
// FacingGauge(3, 3, 3, 3) given at launch, and a hit of 100 leaves it at 3.
TEST_F(MissileTest, KindsNamesAndValues) {
    std::unique_ptr<Missile> m(launch({}));
    EXPECT_TRUE(m->isKind(0x4));
    EXPECT_TRUE(m->isKind(0x2));
    EXPECT_TRUE(m->isKind(0x1));
    EXPECT_FALSE(m->isKind(0x8 | 0x10 | 0x200));
    EXPECT_TRUE(m->isA("Missile"));
    EXPECT_TRUE(m->isA("Targetable"));
    EXPECT_TRUE(m->isA("Object3d"));
    EXPECT_EQ(m->getIff(), -1);
    Color c = m->getIffColor(nullptr);
    EXPECT_FLOAT_EQ(c.r, 0.9f);
    EXPECT_FLOAT_EQ(c.g, 0.9f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_FALSE(m->getShields().hasAny());
    EXPECT_EQ(m->getArmor().get(FacingGauge::LEFT), 3);
    EXPECT_FLOAT_EQ(m->getSpeed(), 50.0f);
    EXPECT_EQ(m->getEndTime(), 105000u);
    EXPECT_EQ(m->getName(), "Dart");
    // Hits on a missile do nothing.
    m->damage(100, Vec3(), true);
    EXPECT_EQ(m->getArmor().get(FacingGauge::FRONT), 3);
}

// flags indexes expected: bit 2 sets capships and bit 1 sets turrets, so flags 3 allows both.
// Turrets are hit with either flag, components only with capships, and capital hulls and plain
// debris never. Unlike a gun shot, a missile still hits a dying ship.
TEST_F(MissileTest, CanHitTable) {
    const HitCase cases[] = {
        {"turret", TURRET, false, {false, true, true, true}},
        {"component", COMPONENT, false, {false, false, true, true}},
        {"debris", PLAIN, false, {false, false, false, false}},
        {"capital hull", CAPITAL, false, {false, false, false, false}},
        {"ship", SHIP, false, {true, true, true, true}},
        {"dying ship", SHIP, true, {true, true, true, true}},
        {"eject pod", TARGETABLE, false, {true, true, true, true}},
    };
    for (const HitCase& c : cases) {
        for (int flags = 0; flags < 4; ++flags) {
            Options o;
            o.capships = flags & 2;
            o.turrets = flags & 1;
            std::unique_ptr<Missile> m(launch(o));
            std::unique_ptr<Object3d> other = makeStandIn(c.kind, c.dying);
            EXPECT_EQ(m->canHit(other.get()), c.expected[flags])
                << c.what << " capships " << o.capships << " turrets " << o.turrets;
        }
    }
    // Missiles can hit one another.
    std::unique_ptr<Missile> m(launch({}));
    std::unique_ptr<Missile> other(launch({}));
    EXPECT_TRUE(m->canHit(other.get()));
}

// Every contact spends the missile and makes one explosion of size 12 at its position, whether or
// not the target took damage. Damage 25 against hull 20 brings the ship down, so addPlayerKill is
// logged before addMissileHit, and only for a missile the player fired. Each contact also adds one
// entry to the audio service's tracked count.
TEST_F(MissileTest, EveryContactExplodes) {
    testsupport::RecordingMission mission;
    struct Case {
        const char* what;
        int kind;
        int hull;
        bool player;
        size_t hits;
        Calls calls;
    };
    const Case cases[] = {
        {"ship survives", SHIP, 100, true, 1, {"addMissileHit"}},
        {"ship goes down", SHIP, 20, true, 1, {"addPlayerKill", "addMissileHit"}},
        {"not the player's", SHIP, 20, false, 1, {}},
        {"capital hull", CAPITAL, 20, true, 0, {}},
        {"eject pod", TARGETABLE, 20, true, 1, {"addMissileHit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mission.clearCalls();
        explosions.made.clear();
        size_t tracked = audio->trackedCount();
        std::unique_ptr<Missile> m(launch({}));
        m->setPosition(Vec3(4, 5, 6));
        if (c.player) m->setFiredByPlayer();
        Dummy other(c.kind, c.hull);
        m->collide(&other);
        ASSERT_EQ(other.hits.size(), c.hits);
        if (c.hits) {
            EXPECT_EQ(other.hits[0].amount, 25);
            EXPECT_EQ(other.hits[0].point, Vec3(4, 5, 6));
            EXPECT_EQ(other.hits[0].byPlayer, c.player);
        }
        EXPECT_EQ(mission.calls(), c.calls);
        ASSERT_EQ(explosions.made.size(), 1u);
        EXPECT_EQ(explosions.made[0].position, Vec3(4, 5, 6));
        EXPECT_FLOAT_EQ(explosions.made[0].size, 12.0f);
        EXPECT_EQ(audio->trackedCount(), tracked + 1);
        EXPECT_TRUE(m->isDead());
    }
    // The explosions went to the World's effects.
    EXPECT_EQ(World::instance()->effects().size(), 5u);
}

// A dying ship is still hit, but only the hit that brought it down is a kill.
TEST_F(MissileTest, MissileAlsoHitsADyingShipButCountsOneKillPerShip) {
    // Hull 40 and damage 25: the first hit leaves 15 and the second brings the ship down and logs
    // the kill. The third still hits the dying ship but logs only addMissileHit.
    testsupport::RecordingMission mission;
    Dummy ship(SHIP, 40);  // the second hit brings it down
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<Missile> m(launch({}));
        m->setFiredByPlayer();
        m->collide(&ship);
    }
    ASSERT_EQ(ship.hits.size(), 3u);
    EXPECT_TRUE(ship.dying);
    EXPECT_EQ(mission.calls(), (Calls{"addMissileHit", "addPlayerKill", "addMissileHit", "addMissileHit"}));
}

// Only ownership is checked: setOwner marks one object, and isOwnedBy answers false for any other.
TEST_F(MissileTest, OwnerIsNeverHit) {
    std::unique_ptr<Missile> m(launch({}));
    Dummy owner(SHIP);
    Dummy other(SHIP);
    m->setOwner(&owner);
    EXPECT_TRUE(m->isOwnedBy(&owner));
    EXPECT_FALSE(m->isOwnedBy(&other));
}

// A decoy gets one chance when the missile or the decoy enters the World.
TEST_F(MissileTest, SpoofTable) {
    struct Case {
        const char* what;
        float spoof;
        Vec3 decoy;
        int draw;  // scripted gameRand value, -1 for none
        bool lost;
    };
    // A decoy at z 1000 lies exactly at the range of 1000 and still works, but one at 1000.5 does
    // not. With spoof 1, draw 0 spoofs but 32767 does not. With spoof 0.5 the line falls between
    // 16383 and 16384.
    const Case cases[] = {
        {"never spoofed", 0.0f, Vec3(0, 0, 10), 0, false},
        {"sure in range", 1.0f, Vec3(0, 0, 10), 0, true},
        {"sure but the top draw", 1.0f, Vec3(0, 0, 10), 32767, false},
        {"sure at the range", 1.0f, Vec3(0, 0, 1000), 0, true},
        {"out of range", 1.0f, Vec3(0, 0, 1000.5f), 0, false},
        {"half, low draw", 0.5f, Vec3(0, 10, 0), 16383, true},
        {"half, high draw", 0.5f, Vec3(0, 10, 0), 16384, false},
    };
    World* world = World::instance();
    // Runs the table twice, adding the decoy first and then the missile first, so both ways the
    // World can meet the pair are checked.
    for (int order = 0; order < 2; ++order) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (order ? ", decoy later" : ", missile later"));
            Options o;
            o.spoof = c.spoof;
            // Left raw because the World owns it after addMissile; clear followed by freeDropped
            // frees it at the end of each case.
            Missile* m = launch(o);
            Dummy target(SHIP);
            m->setTarget(&target);
            Thing decoy(0x201);
            decoy.setPosition(c.decoy);
            // The scripted draw comes first, then 12345 as a marker: if gameRand returns 12345
            // afterwards, the first value was used by the launch.
            scriptGameRand({c.draw, 12345});
            if (order == 0) {
                world->addDecoy(&decoy);
                world->addMissile(m);
            } else {
                world->addMissile(m);
                world->addDecoy(&decoy);
            }
            EXPECT_EQ(m->getTarget() == nullptr, c.lost);
            // The draw is taken only when the decoy could work.
            bool drawn = gameRand() == 12345;
            EXPECT_EQ(drawn, c.spoof > 0.0f && c.decoy.z <= 1000.0f);
            world->clear();
            world->freeDropped();
        }
    }
}

// The target at (100, 0, 100) lies ahead and to the right. Three updates of a tracking missile
// with a target turn its forward past x 0.1. Without tracking or without a target, it stays on +z.
TEST_F(MissileTest, HomesOnlyWhenTrackingWithATarget) {
    Dummy target(SHIP);
    target.setPosition(Vec3(100, 0, 100));  // ahead and to the right
    struct Case {
        const char* what;
        bool tracking;
        bool hasTarget;
        bool turns;
    };
    const Case cases[] = {
        {"tracking with target", true, true, true},
        {"not tracking", false, true, false},
        {"tracking without target", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Options o;
        o.tracking = c.tracking;
        std::unique_ptr<Missile> m(launch(o));
        if (c.hasTarget) m->setTarget(&target);
        for (int i = 0; i < 3; ++i) m->update();
        Vec3 f = m->getForward();
        if (c.turns) {
            EXPECT_GT(f.x, 0.1f);
        } else {
            EXPECT_NEAR(f.x, 0.0f, 1e-5f);
            EXPECT_NEAR(f.y, 0.0f, 1e-5f);
        }
        // It spins about its long axis all the time.
        EXPECT_GT(m->getRoll(), 0.0f);
    }
}

// A capital ship's parts are used only when the subtarget index falls within them. An index of -1,
// or one past the end, aims at the ship's own position, and so does any index on an ordinary ship.
TEST_F(MissileTest, AimPointOfACapitalShipTarget) {
    Dummy capital(CAPITAL);
    capital.setPosition(Vec3(0, 0, 500));
    capital.parts = {Vec3(10, 0, 500), Vec3(-10, 0, 500)};
    Dummy ship(SHIP);
    ship.setPosition(Vec3(0, 50, 0));
    ship.parts = {Vec3(1, 1, 1)};
    struct Case {
        Dummy* target;
        int part;
        Vec3 aim;
    };
    const Case cases[] = {
        {&capital, 0, Vec3(10, 0, 500)},
        {&capital, 1, Vec3(-10, 0, 500)},
        {&capital, -1, Vec3(0, 0, 500)},  // no part chosen
        {&capital, 2, Vec3(0, 0, 500)},   // a part index gone stale
        {&ship, 0, Vec3(0, 50, 0)},       // only capital ships have parts
    };
    for (const Case& c : cases) {
        std::unique_ptr<Missile> m(launch({}));
        m->setTarget(c.target);
        m->setSubTarget(c.part);
        EXPECT_EQ(m->getAimPoint(), c.aim) << "part " << c.part;
        m->update();  // never throws, whatever the index
    }
}

// With the end at 105000, an update at 104999 or exactly at 105000 keeps the missile, and the
// first update after 105000 ends it. The step here is 10 instead of 100.
TEST_F(MissileTest, LifetimeEndsOnTheFirstUpdateAfterIt) {
    std::unique_ptr<Missile> m(launch({}));  // ends at 105000
    setClock(104999, 10);
    m->update();
    EXPECT_FALSE(m->isDead());
    setClock(105000, 10);
    m->update();
    EXPECT_FALSE(m->isDead());
    setClock(105001, 10);
    m->update();
    EXPECT_TRUE(m->isDead());
    // Well within its range.
    EXPECT_LT(m->getPosition().z, 5.0f);
}

// Range 12 at 5 units an update: after 5 and 10 the missile is still within range, and the third
// update reaches 15 and ends the flight.
TEST_F(MissileTest, RangeEndsTheFlight) {
    Options o;
    o.range = 12.0f;
    std::unique_ptr<Missile> m(launch(o));
    m->update();
    m->update();
    EXPECT_FALSE(m->isDead());
    m->update();  // 15 travelled
    EXPECT_TRUE(m->isDead());
}

// An update moves the engine sound to the missile and applies it once. Once the sound stops, the
// next update releases it, and the live count of fake sounds returns to where it started.
TEST_F(MissileTest, EngineSoundFollowsAndIsReleased) {
    int live = FakeSound::live();
    FakeSound* sound = nullptr;
    std::unique_ptr<Missile> m(launch({}, &sound));
    m->update();
    EXPECT_EQ(sound->position(), m->getPosition());
    EXPECT_EQ(sound->applied, 1);
    sound->playing = false;
    m->update();
    EXPECT_EQ(m->getEngineSound(), nullptr);
    EXPECT_EQ(FakeSound::live(), live);

    // Still playing when the missile goes: the audio service takes it.
    size_t tracked = audio->trackedCount();
    // Destroying a missile whose sound still plays hands the sound to the audio service, which
    // keeps it alive until reapFinished finds it stopped.
    std::unique_ptr<Missile> loud(launch({}, &sound));
    loud.reset();
    EXPECT_EQ(audio->trackedCount(), tracked + 1);
    EXPECT_EQ(FakeSound::live(), live + 1);
    sound->playing = false;
    audio->reapFinished();
    EXPECT_EQ(FakeSound::live(), live);
}

// Without a mesh, the glow sits 0.1 behind the position along -z, the missile's back at launch.
// Its axis is the missile's up vector, it does not turn to face the camera, and no exhaust is
// made.
TEST_F(MissileTest, EngineGlowSitsBehindTheTailAlongUp) {
    std::unique_ptr<Missile> m(launch({}));
    m->update();
    // Without a mesh the tail is the position.
    Vec3 p = m->getPosition();
    Vec3 glow = m->getEngineGlow()->getPosition();
    EXPECT_NEAR(glow.z, p.z - 0.1f, 1e-5f);
    Vec3 axis = m->getEngineGlow()->getAxis();
    EXPECT_NEAR(axis.dot(m->getUp()), 1.0f, 1e-5f);
    EXPECT_FALSE(m->getEngineGlow()->isFaceCamera());
    EXPECT_EQ(m->getExhaust(), nullptr);
}

// Killing the missile the cameras follow moves their target to the mission's player, or to null
// when there is no player or no mission, and switches from the chase camera to the cockpit camera.
TEST_F(MissileTest, CamerasLeaveADyingMissile) {
    struct Case {
        const char* what;
        bool mission;
        bool player;
    };
    const Case cases[] = {
        {"back to the player", true, true},
        {"no player", true, false},
        {"no mission", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dummy player(SHIP);
        std::unique_ptr<testsupport::RecordingMission> mission;
        if (c.mission) {
            mission = std::make_unique<testsupport::RecordingMission>();
            if (c.player) mission->setPlayer(&player);
        }
        std::unique_ptr<Missile> m(launch({}));
        Camera::setTarget(m.get());
        Camera::setCurrent(ChaseCamera::getInstance());
        m->kill();
        EXPECT_EQ(Camera::getTarget(), c.player ? &player : nullptr);
        EXPECT_EQ(Camera::getCurrent(), CockpitCamera::getInstance());
    }
    // A missile the cameras do not follow leaves them alone.
    Dummy other(SHIP);
    Camera::setTarget(&other);
    Camera::setCurrent(ChaseCamera::getInstance());
    std::unique_ptr<Missile> m(launch({}));
    m->kill();
    EXPECT_EQ(Camera::getTarget(), &other);
    EXPECT_EQ(Camera::getCurrent(), ChaseCamera::getInstance());
}

// After freeDropped, neither the camera target nor the World's target list refers to the missile.
TEST_F(MissileTest, FreedMissileLeavesNoCameraOnIt) {
    Missile* m = launch({});
    World::instance()->addMissile(m);
    Camera::setTarget(m);
    World::instance()->freeDropped();
    EXPECT_EQ(Camera::getTarget(), nullptr);
    EXPECT_TRUE(World::instance()->targets().empty());
}

// A missile whose destruction the test can count.
class CountedMissile : public Missile {
public:
    // Lifetime 500 from the fixture clock of 100000, so the flight ends at 100500. The constructor
    // and destructor keep alive equal to the number of live instances.
    CountedMissile()
        : Missile(nullptr, Vec3(), Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0), FacingGauge(), 50,
                  90, 90, 90, 10, nullptr, "Dart", 25, 1000, true, false, false, new FakeSound(),
                  nullptr, nullptr, 0.5f, 500) {
        ++alive();
    }
    ~CountedMissile() override { --alive(); }
    // A function-local static, so the count belongs to no instance and starts at zero.
    static int& alive() {
        static int n = 0;
        return n;
    }
};

// Collisions are off so the hunter and the missile do not meet. Once the lifetime has passed, one
// World update marks the missile dead, removes it from objects and targets, and clears the
// hunter's target. The object itself lives until freeDropped, and a second freeDropped must not
// delete it again.
TEST_F(MissileTest, WorldLetsADeadMissileGoAndFreesItOnce) {
    World* world = World::instance();
    world->setCollisionsEnabled(false);
    Dummy hunter(SHIP);
    Dummy prey(SHIP);
    prey.setPosition(Vec3(0, 0, 900));
    world->add(&hunter);
    auto* missile = new CountedMissile();  // lives until 100500
    world->addMissile(missile);
    missile->setTarget(&prey);
    hunter.setTarget(missile);
    world->update();
    EXPECT_FALSE(missile->isDead());
    setClock(100501, 100);
    world->update();
    EXPECT_TRUE(missile->isDead());
    EXPECT_EQ(world->objects().size(), 1u);
    EXPECT_EQ(world->targetCount(), 1);
    EXPECT_EQ(hunter.getTarget(), nullptr);
    EXPECT_EQ(CountedMissile::alive(), 1);  // only unlinked
    world->freeDropped();
    EXPECT_EQ(CountedMissile::alive(), 0);
    world->freeDropped();
    EXPECT_EQ(CountedMissile::alive(), 0);
    // The World is one shared instance, so collisions are turned back on for later tests.
    world->setCollisionsEnabled(true);
}

}  // namespace

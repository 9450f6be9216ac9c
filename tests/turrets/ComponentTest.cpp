/*
 * Checks the rules of ship parts that need no drawing: hit points, the damage counter,
 * destruction, copies, which weapons may hit which parts, kind bits and the base transform. The
 * fixture writes a sound list into a temporary folder it makes the working directory, turns sound
 * on, and installs a backend that records where each 3D sound starts, so tests can check that hits
 * sound at the part's world position. SoundFactory is created in SetUp with its console output
 * captured and thrown away, and destroyed in TearDown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/SoundFactory.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TestSupport.h"
#include "core/Constants.h"
#include "tests/turrets/TurretFixtures.h"
#include "world/ship/Component.h"
#include "world/weapons/Missile.h"
#include "world/weapons/Weapon.h"
#include "world/weapons/WeaponDef.h"

namespace {

using audiotest::CountingBackend;
using audiotest::ScopedBackend;
using testsupport::ScopedWorkingDir;
using testsupport::TempDir;
using testsupport::writeFile;

// Remembers where each 3D sound starts.
class PlaceRecordingBackend : public CountingBackend {
public:
    // Start positions of 3D sounds, in call order.
    std::vector<Vec3> started;
    ChannelHandle playSample3d(SampleHandle sample, Vec3f position, Vec3f velocity, int volume,
                               bool loop) override {
        started.push_back(Vec3(position.x, position.y, position.z));
        // Forwarding keeps the base class's counting and returns a real channel handle.
        return CountingBackend::playSample3d(sample, position, velocity, volume, loop);
    }
};

// Sound on with 3D in a folder holding "sounds.xml".
class ComponentTest : public testing::Test {
protected:
    void SetUp() override {
        writeFile(dir.file("sounds.xml"), audiotest::soundsXml());
        audiotest::setAudioSettings(true, false);
        // The sound factory's loading output is captured and discarded so it does not mix with the
        // test output.
        testing::internal::CaptureStdout();
        SoundFactory::getInstance();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override { SoundFactory::destroyInstance(); }

    // Members are built in this order and destroyed in reverse: the folder exists before inside
    // enters it and outlives it, and backend exists before use installs it and is removed after
    // use lets it go.
    TempDir dir;
    ScopedWorkingDir inside{dir.path()};
    PlaceRecordingBackend backend;
    ScopedBackend use{&backend};
};

// Trace with 100 hit points: 30 by the player leaves 70 and counts 30; 20 by someone else leaves
// 50 and the count stays 30; 45 by the player leaves 5 and counts 75. Each hit sounds at the
// part's world position (7, -8, 9), not at the hit point (1000, 1000, 1000).
TEST_F(ComponentTest, HitsCostHitPointsAndSoundWhereThePartIs) {
    struct Hit {
        int amount;
        bool byPlayer;
        int hitPoints;
        int counter;
    };
    // 100 hit points: hits by others cost hit points but are not counted.
    const Hit hits[] = {{30, true, 70, 30}, {20, false, 50, 30}, {45, true, 5, 75}};
    Component part("bridge", nullptr, nullptr, 100);
    part.setWorldPosition(7, -8, 9);
    for (const Hit& h : hits) {
        part.damage(h.amount, Vec3(1000, 1000, 1000), h.byPlayer);
        EXPECT_EQ(part.getHitPoints(), h.hitPoints);
        EXPECT_EQ(part.getDamageCounter(), h.counter);
        EXPECT_FALSE(part.isDestroyed());
    }
    ASSERT_EQ(backend.started.size(), 3u);
    for (const Vec3& p : backend.started) EXPECT_EQ(p, Vec3(7, -8, 9));
    // 5 of 100 hit points gives 0.05.
    EXPECT_FLOAT_EQ(part.getHealthFraction(), 0.05f);
    part.resetDamageCounter();
    EXPECT_EQ(part.getDamageCounter(), 0);
}

// 50 damage on 40 hit points leaves -10, a fraction of -10 / 40 = -0.25. After that a destroyed
// part ignores hits: hit points and counter stay put, no sound starts and the factory tracks no
// new one.
TEST_F(ComponentTest, OverkillDestroysAndLaterHitsChangeNothing) {
    Component part("engine", nullptr, nullptr, 40);
    part.damage(50, Vec3(), true);
    EXPECT_TRUE(part.isDestroyed());
    EXPECT_EQ(part.getHitPoints(), -10);
    EXPECT_FLOAT_EQ(part.getHealthFraction(), -0.25f);
    size_t sounds = backend.started.size();
    size_t tracked = SoundFactory::getInstance()->trackedCount();

    part.damage(30, Vec3(), true);
    EXPECT_EQ(part.getHitPoints(), -10);
    EXPECT_EQ(part.getDamageCounter(), 50);
    EXPECT_EQ(backend.started.size(), sounds);
    EXPECT_EQ(SoundFactory::getInstance()->trackedCount(), tracked);
}

// With no hit points at all the fraction is 0 rather than a division by zero, and the part counts
// as destroyed from the start.
TEST(ComponentPlainTest, HealthOfAPartWithoutHitPointsIsZero) {
    Component none("decal", nullptr, nullptr, 0);
    EXPECT_EQ(none.getHealthFraction(), 0.0f);
    EXPECT_TRUE(none.isDestroyed());
    Component full("bridge", nullptr, nullptr, 8);
    EXPECT_EQ(full.getHealthFraction(), 1.0f);
}

// A copy keeps name and local position but starts at full hit points, with counter 0, not
// reported, world position zero and an identity transform; the original keeps its reported flag.
TEST_F(ComponentTest, ACopyStartsIntactAndUncounted) {
    Component part("shield generator", nullptr, nullptr, 60);
    part.setPosition(1, 2, 3);
    part.setWorldPosition(4, 5, 6);
    const float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 9, 9, 9, 1};
    part.setTransform(moved);
    part.damage(70, Vec3(), true);
    part.setReported();

    Component copy(part);
    EXPECT_EQ(copy.getHitPoints(), 60);
    EXPECT_EQ(copy.getMaxHitPoints(), 60);
    EXPECT_EQ(copy.getDamageCounter(), 0);
    EXPECT_FALSE(copy.isReported());
    EXPECT_EQ(copy.getPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(copy.getWorldPosition(), Vec3());
    EXPECT_EQ(copy.getName(), "shield generator");
    float m[16];
    copy.getTransform(m);
    // Entries 0, 5, 10 and 15 are the diagonal of a 4x4 matrix, so only they are 1 in an identity
    // matrix.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f);
    EXPECT_TRUE(part.isReported());
}

// Shots and missiles hit parts by their weapon's flags: turrets when it
// damages turrets, other parts when it damages capital ships.
TEST_F(ComponentTest, WeaponsDamagePartsByTheirFlags) {
    struct Case {
        const char* what;
        bool turret;
        bool expected[4];  // flags (capships, turrets): ff, ft, tf, tt
    };
    const Case cases[] = {
        {"turret", true, {false, true, true, true}},
        {"component", false, {false, false, true, true}},
    };
    for (const Case& c : cases) {
        for (int flags = 0; flags < 4; ++flags) {
            SCOPED_TRACE(testing::Message() << c.what << " flags " << flags);
            // Bit 1 of flags is the capital-ship flag and bit 0 the turret flag, which is the
            // order of the expected table. Per that table, flags 2 (capital ships only) hit both
            // kinds, while flags 1 (turrets only) hit only the turret.
            const bool capships = flags & 2, turrets = flags & 1;
            std::unique_ptr<Component> part;
            if (c.turret) {
                part = turrettest::makeJointed();
            } else {
                part = std::make_unique<Component>("engine", nullptr, nullptr, 100);
            }
            const int before = part->getHitPoints();
            GunDef gun(100.0f, 10, "", 50.0f, 0, 0, 0, "Laser", 1, 100, 0, "", 1, 1, "", capships,
                       turrets, Color(1, 1, 1), 0);
            weapon shot(&gun, Vec3(), Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0),
                        new SilentSoundSource());
            // Shots by the player count on the damage counter, so the counter checks below see the
            // 10 hit points.
            shot.setFiredByPlayer();
            EXPECT_EQ(shot.canDamage(part.get()), c.expected[flags]);
            shot.collide(part.get());
            EXPECT_EQ(part->getHitPoints(), before - (c.expected[flags] ? 10 : 0));
            EXPECT_EQ(part->getDamageCounter(), c.expected[flags] ? 10 : 0);

            Missile missile(nullptr, Vec3(), Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0),
                            FacingGauge(1, 1, 1, 1), 50.0f, 90.0f, 90.0f, 90.0f, 10.0f, nullptr,
                            "Dart", 25, 1000.0f, true, capships, turrets, new SilentSoundSource(),
                            nullptr, nullptr, 0.0f, 5000);
            // The missile carries the same two flags; only whether it may hit is checked, no
            // damage.
            EXPECT_EQ(missile.canHit(part.get()), c.expected[flags]);
        }
    }
}

TEST(ComponentPlainTest, KindsNamesAndBaseTransform) {
    Component part("bridge", nullptr, nullptr, 10);
    // isKind returns the asked bits that the part has, so a mix of bits it lacks gives 0.
    EXPECT_EQ(part.isKind(0x80), 0x80);
    EXPECT_EQ(part.isKind(0x1), 0x1);
    EXPECT_EQ(part.isKind(0x100 | 0x2), 0);
    EXPECT_TRUE(part.isA("Component"));
    EXPECT_TRUE(part.isA("Object3d"));
    EXPECT_FALSE(part.isA("Turret"));
    // A part built without a mesh reports the no-mesh radius.
    EXPECT_EQ(part.getRadius(), Object3d::NO_MESH_RADIUS);

    part.setPosition(3, 4, 5);
    MatrixStack stack;
    stack.translate(10, 0, 0);
    // The stack's translation of 10 on x comes first and the part's place (3, 4, 5) is added after
    // it, so the origin lands at (13, 4, 5).
    part.applyBaseTransform(stack);
    EXPECT_EQ(Vec3().transform(stack.current()), Vec3(13, 4, 5));
}

}  // namespace

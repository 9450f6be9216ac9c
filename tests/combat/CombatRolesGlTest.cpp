// Explosions, components and turrets where the World and the weapons meet
// them: a missile's hit leaves a real explosion, and the collision pass
// tests a real turret by its placement, state and models.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/SoundFactory.h"
#include "core/Constants.h"
#include "graphics/LightManager.h"
#include "graphics/Mesh.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/combat/EffectFixtures.h"
#include "tests/combat/EffectSceneSupport.h"
#include "tests/world/WorldDoubles.h"
#include "world/effects/Billboard.h"
#include "world/weapons/Decoy.h"
#include "world/effects/Explosion.h"
#include "world/weapons/Missile.h"
#include "world/ship/Turret.h"
#include "world/ship/TurretMatrices.h"
#include "world/World.h"

namespace {

using combattest::clockAt;

// Sound switched off, with a "sounds.xml" in the working folder.
class CombatRolesTest : public combattest::EffectGlTest {
protected:
    void SetUp() override {
        EffectGlTest::SetUp();
        testsupport::writeFile("sounds.xml", audiotest::soundsXml());
        audiotest::setAudioSettings(false, false);
    }
    // The SoundFactory singleton is destroyed before the base tear-down, so the next test builds a
    // fresh one with its own settings.
    void TearDown() override {
        SoundFactory::destroyInstance();
        EffectGlTest::TearDown();
    }
};

TEST_F(CombatRolesTest, AMissileHitLeavesAnExplosionThatTheWorldEnds) {
    // The missile's hit goes through the installed ExplosionMaker, so the test first checks that
    // it is the one that makes Explosions.
    ASSERT_EQ(ExplosionMaker::installed(), Explosion::maker());
    World* world = World::instance();
    world->clear();
    Missile* missile = new Missile(nullptr, Vec3(4, 5, 6), Vec3(0, 0, 1), Vec3(0, 1, 0),
                                   Vec3(1, 0, 0), FacingGauge(1, 1, 1, 1), 50.0f, 90.0f, 90.0f,
                                   90.0f, 10.0f, nullptr, "Dart", 25, 1000.0f, true, false, false,
                                   new SilentSoundSource(), nullptr, nullptr, 0.0f, 5000);
    worldtest::Thing victim("victim", worldtest::SHIP, Vec3(4, 5, 7));
    // The hit adds exactly one effect to the World, placed at the missile's own position (4, 5, 6)
    // rather than the victim's, together with one local light.
    missile->collide(&victim);
    ASSERT_EQ(world->effects().size(), 1u);
    Object3d* blast = world->effects()[0];
    ASSERT_TRUE(blast->isA("Explosion"));
    auto* explosion = static_cast<Explosion*>(blast);
    EXPECT_EQ(explosion->getOrigin(), Vec3(4, 5, 6));
    EXPECT_FLOAT_EQ(explosion->getBillboard()->getWidth(), 12.0f);
    EXPECT_EQ(LightManager::getInstance().getLocalLights().size(), 1u);
    // The missile is deleted here, but its explosion remains owned by the World until an update
    // ends it.
    delete missile;

    clockAt(6000);
    world->update();
    // The World's update at 6000 ms removes both the explosion and its light.
    EXPECT_TRUE(world->effects().empty());
    EXPECT_TRUE(LightManager::getInstance().getLocalLights().empty());
}

TEST_F(CombatRolesTest, MissilesMeetDecoysOnlyWhileTheyLive) {
    std::vector<std::string> log;
    World world;
    // Missiles are recorded as dropped: the World's freeDropped deletes them.
    world.addMissile(new worldtest::Thing("missile", worldtest::MISSILE, Vec3(), 1.0f, &log));
    auto* old = new Decoy();
    old->setPosition(1, 2, 3);
    // Adding a decoy offers it at once to each listed missile, and the log records the decoy's
    // position.
    world.addDecoy(old);  // offered to the listed missile
    EXPECT_EQ(log.back(), "decoy missile " + worldtest::bits(Vec3(1, 2, 3)));

    clockAt(2000);
    auto* fresh = new Decoy();
    fresh->setPosition(5, 6, 7);
    world.addDecoy(fresh);
    clockAt(2667);  // the first decoy's end has passed, the second lives on
    world.update();
    // Only the fresh decoy is still listed after the update.
    EXPECT_EQ(world.decoys(), std::vector<Object3d*>{fresh});
    auto* late = new worldtest::Thing("late", worldtest::MISSILE, Vec3(), 1.0f, &log);
    log.clear();
    world.addMissile(late);
    // A missile added later is offered each living decoy once, so the expired decoy is not
    // offered.
    EXPECT_EQ(log, std::vector<std::string>{"decoy late " + worldtest::bits(Vec3(5, 6, 7))});
    EXPECT_EQ(late->decoyChecks, 1);

    clockAt(4667);
    // 4667 ms is 2667 ms after the second decoy was added at 2000, and by then it has ended too.
    world.update();
    EXPECT_TRUE(world.decoys().empty());
    EXPECT_TRUE(world.effects().empty());
    world.freeDropped();
    // A count of 0 shows that freeDropped deleted both recorded missiles.
    EXPECT_EQ(worldtest::Thing::alive(), 0);
}

// A capital ship with a real turret on top; a missile crosses the turret.
class TurretCollisionTest : public CombatRolesTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        CombatRolesTest::SetUp();
        // The parameter chooses between the indexed collision pass and the all-pairs pass, so the
        // same rules are checked in both forms.
        world.setIndexed(GetParam());
        world.setCollisionsEnabled(true);
        cube = new Mesh("cube.obj", false);
        cap = std::make_unique<worldtest::Thing>("cap", worldtest::CAPITAL, Vec3(), 40.0f, &log);
        cap->model = hull.get();
        // At y 30.9 the missile overlaps a turret mounted at (0, 30, 0) on top of the hull.
        missile = std::make_unique<worldtest::Thing>("missile", worldtest::MISSILE, Vec3(0, 30.9f, 0),
                                                     2.0f, &log);
        missile->model = tiny.get();
        world.add(cap.get());
        world.add(missile.get());
    }
    void TearDown() override {
        world.clear();
        CombatRolesTest::TearDown();
    }

    std::unique_ptr<TurretJointed> turret(Mesh* damaged) {
        // damaged is the model left after destruction. With nullptr a destroyed turret has nothing
        // left to collide with.
        return std::make_unique<TurretJointed>("gun", cube, damaged, nullptr, 10, Vec3(0, 30, 0),
                                               Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1),
                                               Vec3(0, 2, 0), Vec3(1, 0, 0), Vec3(0, 1, 0),
                                               Vec3(0, 0, 1), TurretMounts{}, Vec3(90, 90, 90), 0);
    }
    void mount(Turret* t) {
        // assign replaces any earlier turret, so each case collides with exactly one turret.
        cap->turrets.assign(1, t);
    }
    std::vector<std::string> run() {
        // The log is cleared first, so the result holds only this collision pass's entries.
        log.clear();
        world.collide();
        return log;
    }
    // The turret's matrices are set as if its ship stood at the origin facing +z with up +y. Until
    // then the turret is not tested for collisions.
    void place(Turret* t) { refreshTurretMatrices(Vec3(), Vec3(0, 0, 1), Vec3(0, 1, 0), {t}); }

    World world;
    std::vector<std::string> log;
    Mesh* cube = nullptr;
    std::unique_ptr<collision::CollisionModel> hull = worldtest::boxModel(Vec3(20, 20, 20));
    std::unique_ptr<collision::CollisionModel> tiny = worldtest::boxModel(Vec3(1, 1, 1));
    std::unique_ptr<worldtest::Thing> cap;
    std::unique_ptr<worldtest::Thing> missile;
};

TEST_P(TurretCollisionTest, TurretRules) {
    const std::vector<std::string> hit{"collide missile ?"};
    auto plain = turret(nullptr);
    mount(plain.get());
    EXPECT_TRUE(run().empty()) << "not yet placed by its ship";
    place(plain.get());
    EXPECT_EQ(run(), hit);
    // A missile whose owner is the turret produces no collision entry.
    missile->owner = plain.get();  // its own shot passes through
    EXPECT_TRUE(run().empty());
    missile->owner = nullptr;
    plain->damage(10, Vec3(), false);
    ASSERT_TRUE(plain->isDestroyed());
    EXPECT_TRUE(run().empty()) << "destroyed, nothing left to hit";

    auto wreckage = turret(cube);
    mount(wreckage.get());
    place(wreckage.get());
    wreckage->damage(12, Vec3(), false);
    EXPECT_EQ(run(), hit) << "destroyed, its damaged model still stands";
    // The ship is both marked dead and no longer ready, and then its turrets produce no hit.
    cap->markDead();  // a wreck's turrets are not hit
    cap->ready = false;
    EXPECT_TRUE(run().empty());
}

INSTANTIATE_TEST_SUITE_P(BothForms, TurretCollisionTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& p) {
                             // The two instances are named by the form of collision pass they run.
                             return p.param ? std::string("Indexed") : std::string("AllPairs");
                         });

}  // namespace

/*
 * Checks turrets that carry weapon mounts: which gun sets the refire delay, refusal of unknown
 * weapon ids, mounts shared between copies, where each mount's shot starts and points, salvo
 * timing, and agreement of OpenGL's model-view matrix with the software matrices. SetUp writes
 * effect files, a two-gun weapons list and a sound list into a temporary folder, enters it, sets
 * angle factor 1 and turret speed 100, and starts a test clock. Fired shots go into the World, and
 * takeShots pulls them out so a test can inspect them and free them. TearDown collects leftover
 * shots first, then stops the clock and tears down the weapons factory, sound, meshes and textures
 * before leaving the folder.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/SoundFactory.h"
#include "core/Exceptions.h"
#include "core/MatrixStack.h"
#include "graphics/Mesh.h"
#include "graphics/TextureFactory.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/combat/EffectFixtures.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"
#include "tests/turrets/TurretFixtures.h"
#include "world/weapons/Mount.h"
#include "world/ship/TurretMatrices.h"
#include "world/weapons/Weapon.h"
#include "world/World.h"
#include "world/weapons/WeaponsFactory.h"

namespace {

using namespace turrettest;
using testsupport::writeFile;

// Two guns whose shots use the test cube: "Slow" (id 0, 400 ms between
// salvos) and "Quick" (id 1, 100 ms).
const char kWeapons[] =
    "<weaponsfile numweapons=\"2\">\n"
    "<gun name=\"Slow\" mesh=\"ejectpod.mesh.bin\" refire_delay=\"400\" damage=\"5\" range=\"500\" sound=\"0\">\n"
    "<speeds velocity=\"100\"/>\n</gun>\n"
    "<gun name=\"Quick\" mesh=\"ejectpod.mesh.bin\" refire_delay=\"100\" damage=\"2\" range=\"500\" sound=\"0\">\n"
    "<speeds velocity=\"100\"/>\n</gun>\n"
    "</weaponsfile>\n";

// Turrets with a weapons factory, in a folder holding "weapons.xml",
// "sounds.xml" and the test models.
class TurretGlTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        buildSqrtTables();
        testsupport::useTestSettings();
        combattest::writeEffectFiles(dir.path());
        writeFile(dir.file("weapons.xml"), kWeapons);
        writeFile(dir.file("sounds.xml"), audiotest::soundsXml({"laser.wav"}));
        // The working directory changes after the files are written, since they are looked up
        // there by relative names.
        cwd = std::make_unique<testsupport::ScopedWorkingDir>(dir.path());
        audiotest::setAudioSettings(false, false);
        angleFactor = 1.0f;
        turretVelocity = 100.0f;
        combattest::startClock();
    }
    void TearDown() override {
        // Shots a test left in the World are taken out and deleted before the factories they came
        // from are torn down.
        takeShots();
        combattest::stopClock();
        weaponsfactory::destroy();
        SoundFactory::destroyInstance();
        Mesh::deleteAll();
        freeAllTextures();
        cwd.reset();
        GlTest::TearDown();
    }

    // Mounts sit at z = 5, 6, 7 and so on, in list order; for example {0, 1, 0} gives Slow at z 5,
    // Quick at z 6 and Slow at z 7.
    static TurretMounts mounts(std::initializer_list<int> ids) {
        TurretMounts list;
        float z = 5;
        for (int id : ids) list.push_back(std::make_shared<Mount>(Vec3(0, 0, z++), id));
        return list;
    }

    // The shots the World holds now, newest first; they leave the World and
    // are deleted.
    std::vector<std::unique_ptr<weapon>> takeShots() {
        std::vector<std::unique_ptr<weapon>> shots;
        World* world = World::instance();
        for (Object3d* o : world->objects()) {
            // Objects whose kind includes 0x8 are taken as shots and handed to the returned
            // pointers; empty slots are skipped.
            if (o && o->isKind(0x8)) shots.emplace_back(static_cast<weapon*>(o));
        }
        world->clear();
        return shots;
    }

    testsupport::TempDir dir;
    std::unique_ptr<testsupport::ScopedWorkingDir> cwd;
};

TEST_F(TurretGlTest, TheFirstMountsWeaponSetsTheRefireDelay) {
    // Only the first mount counts: {0, 1} gives Slow's 400 ms, {1, 0} gives Quick's 100 ms, and a
    // turret with no mounts has a delay of 0.
    EXPECT_EQ(makeJointed(mounts({0, 1}))->getRefireDelay(), 400);
    EXPECT_EQ(makeBallSocket(mounts({1, 0}))->getRefireDelay(), 100);
    EXPECT_EQ(makeJointed()->getRefireDelay(), 0);
}

TEST_F(TurretGlTest, AnUnknownWeaponIsRefused) {
    // Ids 2, -1 and 99 lie outside the two known guns (0 and 1); the turret's constructor throws
    // an OutOfBoundsException named "weaponsfactory", even when a valid id follows the bad one.
    for (int id : {2, -1, 99}) {
        try {
            makeJointed(mounts({id}));
            ADD_FAILURE() << "weapon " << id << " was taken";
        } catch (const OutOfBoundsException& e) {
            EXPECT_EQ(e.name, "weaponsfactory");
        }
        EXPECT_THROW(makeBallSocket(mounts({id, 0})), OutOfBoundsException);
    }
}

TEST_F(TurretGlTest, CopiesShareTheMountsWhichGoWithTheLastOfThem) {
    std::weak_ptr<Mount> watch;
    std::unique_ptr<TurretJointed> copy;
    {
        auto list = mounts({0, 1});
        // The weak pointer is taken before the list is moved into the turret, so afterwards only
        // turrets hold the mount.
        watch = list.front();
        auto original = makeJointed(std::move(list));
        copy = std::make_unique<TurretJointed>(*original);
        EXPECT_EQ(copy->getMounts().front(), original->getMounts().front());
        EXPECT_EQ(copy->getRefireDelay(), 400);
    }
    // The original is gone but the copy still shares the mount, so it lives on; resetting the copy
    // releases the last holder.
    EXPECT_FALSE(watch.expired());
    copy.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(TurretGlTest, EachMountFiresAlongTheBarrel) {
    auto t = makeJointed(mounts({0, 1, 0}));
    Object3d carrier;
    t->setOwnerShip(&carrier);
    // Ship at (100, 0, 0) facing +z: turret at height 10 plus barrel 2 puts each muzzle at (100,
    // 12, z) with z from the mount.
    refreshTurretMatrices(Vec3(100, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0), {t.get()});
    // 1000 ms is past the zero start, so the first salvo may fire.
    combattest::clockAt(1000);
    t->fire();
    auto shots = takeShots();
    ASSERT_EQ(shots.size(), 3u);
    // Newest first: the last mount's shot leads the list.
    const Vec3 muzzles[3] = {Vec3(100, 12, 7), Vec3(100, 12, 6), Vec3(100, 12, 5)};
    const char* guns[3] = {"Slow", "Quick", "Slow"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        expectNear(shots[i]->getPosition(), muzzles[i]);
        expectNear(shots[i]->getForward(), Vec3(0, 0, 1));
        expectNear(shots[i]->getUp(), Vec3(0, 1, 0));
        expectNear(shots[i]->getRight(), Vec3(1, 0, 0));
        EXPECT_EQ(shots[i]->getOwner(), t.get());
        EXPECT_EQ(shots[i]->getOwnerShip(), &carrier);
        // Shots come newest first, so shot i came from mount 2 - i.
        EXPECT_EQ(shots[i]->getDefinition()->getName(), guns[2 - i]);
    }
}

TEST_F(TurretGlTest, SalvosWaitLongerThanTheRefireDelay) {
    auto t = makeBallSocket(mounts({0}));  // 400 ms
    struct Step {
        int t;
        size_t shots;
    };
    // With 400 ms between salvos a shot needs strictly more than 400 ms since the last: from 1000,
    // 1400 is refused and 1401 fires; from 1401, 1801 is refused and 1802 fires.
    const Step steps[] = {{1000, 1}, {1200, 0}, {1399, 0}, {1400, 0}, {1401, 1}, {1801, 0}, {1802, 1}};
    for (const Step& s : steps) {
        combattest::clockAt(s.t);
        t->fire();
        EXPECT_EQ(takeShots().size(), s.shots) << s.t;
    }
}

TEST_F(TurretGlTest, NoMountsNoShots) {
    auto t = makeJointed();
    combattest::clockAt(5000);
    t->fire();
    EXPECT_TRUE(takeShots().empty());
}

TEST_F(TurretGlTest, ACopyStillFiresAfterItsTemplateIsGone) {
    auto original = makeJointed(mounts({1, 1}));
    auto copy = std::make_unique<TurretJointed>(*original);
    original.reset();
    refreshTurretMatrices(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0), {copy.get()});
    combattest::clockAt(2000);
    copy->fire();
    auto shots = takeShots();
    ASSERT_EQ(shots.size(), 2u);
    // The ship sits at the origin here, so the older shot, from the first mount at z 5, starts at
    // (0, 12, 5).
    expectNear(shots[1]->getPosition(), Vec3(0, 12, 5));
    EXPECT_EQ(shots[0]->getOwner(), copy.get());
}

// The same turret transforms on OpenGL's model-view matrix and on the
// software stack, for a plain and a tilted ship and both kinds.
TEST_F(TurretGlTest, GlMatricesMatchTheSoftwareStack) {
    struct ShipPose {
        const char* name;
        Vec3 position;
        Vec3 forward;
        Vec3 up;
    };
    const ShipPose ships[] = {
        {"plain", Vec3(100, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)},
        {"tilted", Vec3(-40, 7.5f, 300), Vec3(0.3f, -0.5f, 0.81f), Vec3(0.2f, 0.85f, 0.45f)},
    };
    auto jointed = makeJointed();
    auto ball = makeBallSocket();
    // Two clock steps give the turns below a frame to work with.
    combattest::clockAt(20);
    combattest::clockAt(40);
    jointed->yaw(0.37f);
    jointed->pitch(-0.6f);
    ball->yaw(0.5f);
    ball->pitch(0.25f);
    Turret* turrets[] = {jointed.get(), ball.get()};
    for (const ShipPose& ship : ships) {
        for (Turret* t : turrets) {
            SCOPED_TRACE(std::string(ship.name) + " " + t->getName());
            refreshTurretMatrices(ship.position, ship.forward, ship.up, {t});
            float base[16], barrel[16];
            t->getTransform(base);
            t->getWorldMatrix(barrel);

            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            // The GL chain mirrors what refreshTurretMatrices builds: ship place, ship basis, then
            // the turret's base, read back, then the barrel, read back again.
            glTranslatef(ship.position.x, ship.position.y, ship.position.z);
            Object3d::applyBasis(ship.forward, ship.up);
            t->applyBaseTransform();
            float glBase[16];
            glGetFloatv(GL_MODELVIEW_MATRIX, glBase);
            t->applyBarrelTransform();
            float glBarrel[16];
            glGetFloatv(GL_MODELVIEW_MATRIX, glBarrel);
            for (int i = 0; i < 16; ++i) {
                // Each element of the software matrices must match the GL ones within 1e-5.
                EXPECT_NEAR(base[i], glBase[i], 1e-5f) << i;
                EXPECT_NEAR(barrel[i], glBarrel[i], 1e-5f) << i;
            }
        }
    }
    // The model-view matrix is left at identity for whatever runs next.
    glLoadIdentity();
}

}  // namespace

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
#include "world/Mount.h"
#include "world/TurretMatrices.h"
#include "world/WeaponsFactory.h"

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
        testsupport::useDriverCapabilities();
        combattest::writeEffectFiles(dir.path());
        writeFile(dir.file("weapons.xml"), kWeapons);
        writeFile(dir.file("sounds.xml"), audiotest::soundsXml({"laser.wav"}));
        cwd = std::make_unique<testsupport::ScopedWorkingDir>(dir.path());
        audiotest::setAudioSettings(false, false);
        angleFactor = 1.0f;
        turretVelocity = 100.0f;
        combattest::startClock();
    }
    void TearDown() override {
        combattest::stopClock();
        weaponsfactory::destroy();
        SoundFactory::destroyInstance();
        Mesh::deleteAll();
        freeAllTextures();
        cwd.reset();
        GlTest::TearDown();
    }

    static TurretMounts mounts(std::initializer_list<int> ids) {
        TurretMounts list;
        float z = 5;
        for (int id : ids) list.push_back(std::make_shared<Mount>(Vec3(0, 0, z++), id));
        return list;
    }

    testsupport::TempDir dir;
    std::unique_ptr<testsupport::ScopedWorkingDir> cwd;
};

TEST_F(TurretGlTest, TheFirstMountsWeaponSetsTheRefireDelay) {
    EXPECT_EQ(makeJointed(mounts({0, 1}))->getRefireDelay(), 400);
    EXPECT_EQ(makeBallSocket(mounts({1, 0}))->getRefireDelay(), 100);
    EXPECT_EQ(makeJointed()->getRefireDelay(), 0);
}

TEST_F(TurretGlTest, AnUnknownWeaponIsRefused) {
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
        watch = list.front();
        auto original = makeJointed(std::move(list));
        copy = std::make_unique<TurretJointed>(*original);
        EXPECT_EQ(copy->getMounts().front(), original->getMounts().front());
        EXPECT_EQ(copy->getRefireDelay(), 400);
    }
    EXPECT_FALSE(watch.expired());
    copy.reset();
    EXPECT_TRUE(watch.expired());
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
            glTranslatef(ship.position.x, ship.position.y, ship.position.z);
            Object3d::applyBasis(ship.forward, ship.up);
            t->applyBaseTransform();
            float glBase[16];
            glGetFloatv(GL_MODELVIEW_MATRIX, glBase);
            t->applyBarrelTransform();
            float glBarrel[16];
            glGetFloatv(GL_MODELVIEW_MATRIX, glBarrel);
            for (int i = 0; i < 16; ++i) {
                EXPECT_NEAR(base[i], glBase[i], 1e-5f) << i;
                EXPECT_NEAR(barrel[i], glBarrel[i], 1e-5f) << i;
            }
        }
    }
    glLoadIdentity();
}

}  // namespace

/*
 * Checks, with a real OpenGL context, which mesh and collision model a ship part uses as it takes
 * damage, how it is drawn, and how the turret camera follows a barrel. SetUp writes two one-colour
 * 2x2 textures and two cube models into a temporary folder, makes that folder the working
 * directory, and loads the cubes as the intact (red) and destroyed (blue) meshes under an
 * orthographic projection. drawn() renders one part and reads the pixel at the window's centre, so
 * red or blue there shows which mesh was drawn. TearDown releases sound, meshes and textures
 * before it leaves the folder and ends the GL context.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "audio/SoundFactory.h"
#include "cockpit/Cameras.h"
#include "graphics/Mesh.h"
#include "graphics/TextureFactory.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/combat/EffectFixtures.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"
#include "tests/turrets/TurretFixtures.h"
#include "world/ship/Component.h"
#include "world/ship/TurretMatrices.h"

namespace {

using testsupport::readPixel;
using testsupport::writeFile;

// A unit cube with a one-colour texture.
std::string cubeObj(const std::string& texture) {
    // Eight corners of a cube from -0.5 to 0.5, four texture coordinates, and six quad faces, all
    // using one material named after the texture file.
    return "v -0.5 -0.5 -0.5\nv 0.5 -0.5 -0.5\nv 0.5 0.5 -0.5\nv -0.5 0.5 -0.5\n"
           "v -0.5 -0.5 0.5\nv 0.5 -0.5 0.5\nv 0.5 0.5 0.5\nv -0.5 0.5 0.5\n"
           "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nusemtl " + texture + "\n"
           "f 1/1 4/2 3/3 2/4\nf 5/1 6/2 7/3 8/4\nf 1/1 2/2 6/3 5/4\n"
           "f 4/1 8/2 7/3 3/4\nf 1/1 5/2 8/3 4/4\nf 2/1 3/2 7/3 6/4\n";
}

void solid(const std::string& path, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgba;
    // Four pixels of four bytes each give the 16 RGBA bytes a 2x2 opaque picture needs.
    for (int i = 0; i < 4; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    testsupport::writeRgbaPng(path, 2, 2, rgba);
}

// Parts with a red intact and a blue destroyed cube, sound off.
class ComponentGlTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        buildSqrtTables();
        testsupport::useTestSettings();
        solid(dir.file("red.png"), 255, 0, 0);
        solid(dir.file("blue.png"), 0, 0, 255);
        writeFile(dir.file("intact.obj"), cubeObj("red.png"));
        writeFile(dir.file("wreck.obj"), cubeObj("blue.png"));
        writeFile(dir.file("sounds.xml"), audiotest::soundsXml());
        // The working directory changes only after every file is written and before the meshes
        // load, because the meshes are opened below by relative names such as "intact.obj".
        cwd = std::make_unique<testsupport::ScopedWorkingDir>(dir.path());
        audiotest::setAudioSettings(false, false);
        intact = new Mesh("intact.obj", false);
        wreck = new Mesh("wreck.obj", false);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The view spans x from -2 to 2 and y from -1.5 to 1.5, so the window's centre sees the
        // origin; a cube there covers it, while one moved to x = 1.2 spans 0.7 to 1.7 and leaves
        // it empty.
        glOrtho(-2, 2, -1.5, 1.5, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override {
        // Sound, meshes and textures are released while the GL context still exists, since
        // GlTest::TearDown runs last.
        SoundFactory::destroyInstance();
        Mesh::deleteAll();
        freeAllTextures();
        cwd.reset();
        GlTest::TearDown();
    }

    // The colour at the window's centre after drawing the part there.
    static testsupport::Rgba drawn(Component& part) {
        // The depth buffer is cleared as well as colour so a part drawn earlier can't hide this
        // one.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Push and pop keep the part's transform off the model-view matrix for the next draw.
        glPushMatrix();
        part.draw();
        glPopMatrix();
        return readPixel(320, 240);
    }

    testsupport::TempDir dir;
    std::unique_ptr<testsupport::ScopedWorkingDir> cwd;
    Mesh* intact = nullptr;
    Mesh* wreck = nullptr;
};

// With 40 hit points, 39 damage leaves 1 and the part stays intact (red); 40 or more destroys it
// (blue). A destroyed part without a wreck mesh has no collision model and draws nothing. Bounds
// and size always come from the intact mesh.
TEST_F(ComponentGlTest, ModelAndPictureFollowThePartsState) {
    struct Case {
        const char* name;
        bool hasWreck;
        int damage;
        bool model;       // a collision model at all
        bool wreckModel;  // the destroyed mesh's
        int colour;       // 0 nothing, 1 red, 2 blue
    };
    const Case cases[] = {
        {"intact", true, 0, true, false, 1},
        {"hit", true, 39, true, false, 1},
        {"destroyed", true, 40, true, true, 2},
        {"overkill", true, 55, true, true, 2},
        {"destroyed without wreck", false, 40, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Component part("bridge", intact, c.hasWreck ? wreck : nullptr, 40);
        if (c.damage) part.damage(c.damage, Vec3(), true);
        // 55 damage on 40 hit points leaves -15, a health fraction of -15 / 40 = -0.375.
        if (c.damage == 55) EXPECT_LT(part.getHealthFraction(), 0.0f);
        EXPECT_EQ(part.getCollisionModel() != nullptr, c.model);
        if (c.model) {
            EXPECT_EQ(part.getCollisionModel(),
                      c.wreckModel ? wreck->getCollisionModel() : intact->getCollisionModel());
        }
        EXPECT_EQ(part.hasDestroyedMesh(), c.hasWreck);
        auto p = drawn(part);
        EXPECT_EQ(p[0] > 128, c.colour == 1);
        EXPECT_EQ(p[2] > 128, c.colour == 2);
        EXPECT_EQ(part.getBoundsMax(), intact->getMax());
        EXPECT_EQ(part.getSize(), intact->getSize());
    }
}

TEST_F(ComponentGlTest, APartIsDrawnAtItsPlaceAndItsCopyIntact) {
    Component part("engine", intact, wreck, 10);
    // At x = 1.2 the cube misses the centre pixel, so its red channel reads 0.
    part.setPosition(1.2f, 0, 0);  // off the centre
    EXPECT_EQ(drawn(part)[0], 0);
    part.setPosition(0, 0, 0);
    part.damage(10, Vec3(), false);
    EXPECT_GT(drawn(part)[2], 128);
    // The copy starts intact, so it draws red although its source is destroyed.
    Component copy(part);
    EXPECT_GT(drawn(copy)[0], 128);
    // A wrecked ship draws its parts destroyed, whatever their state.
    glClear(GL_COLOR_BUFFER_BIT);
    copy.drawDestroyedMesh();
    EXPECT_GT(readPixel(320, 240)[2], 128);
}

TEST_F(ComponentGlTest, ABarrelShowsUntilTheTurretIsDestroyed) {
    // The turret's own mesh is absent; only the barrel (the red cube) shows.
    TurretJointed t("gun", nullptr, nullptr, intact, 10, Vec3(), turrettest::kFileForward,
                    turrettest::kFileUp, turrettest::kFileRight, Vec3(), turrettest::kFileForward,
                    turrettest::kFileUp, turrettest::kFileRight, TurretMounts{}, Vec3(90, 90, 90), 0);
    EXPECT_GT(drawn(t)[0], 128);
    t.damage(10, Vec3(), false);
    EXPECT_EQ(drawn(t)[0], 0);
}

TEST_F(ComponentGlTest, TheTurretCameraLooksAlongTheBarrel) {
    // With the clock moved from 500 to 1000 ms, one full yaw request at 100 degrees a second gives
    // the 50 degrees the sine check at the end expects.
    angleFactor = 1.0f;
    turretVelocity = 100.0f;
    combattest::startClock();
    combattest::clockAt(500);
    combattest::clockAt(1000);
    auto t = turrettest::makeJointed();
    t->yaw(1);  // 50 degrees
    // The matrices must be refreshed before barrelAxes is read; the world position set afterwards
    // is what the camera takes as its eye.
    refreshTurretMatrices(Vec3(100, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0), {t.get()});
    t->setWorldPosition(100, 10, 0);
    TurretCamera* camera = TurretCamera::getInstance();
    camera->setTurret(t.get());
    camera->apply();
    Vec3 f, u, r;
    t->barrelAxes(f, u, r);
    EXPECT_EQ(camera->getDirection(), f);
    EXPECT_EQ(camera->getUp(), u);
    EXPECT_EQ(camera->getPosition(), Vec3(100, 10, 0));
    // sin(50 degrees) is about 0.766, the x part of the barrel's forward axis.
    EXPECT_NEAR(f.x, std::sin(50.0f * 3.14159265f / 180.0f), 1e-4f);
    // The camera is a single shared instance; clearing its turret keeps it from pointing at t once
    // t is gone.
    camera->setTurret(nullptr);
    combattest::stopClock();
    glLoadIdentity();
}

}  // namespace

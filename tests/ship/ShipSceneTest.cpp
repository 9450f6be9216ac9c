// A ship drawn in the GL window: hull, engine flame, shield flash, stencil
// shadow and a jointed turret, read back from the frame and saved as PNG
// pictures next to the test program.
#include <GL/glew.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <string>

#include "core/GameRandom.h"
#include "core/Settings.h"
#include "graphics/CubeMap.h"
#include "graphics/Mesh.h"
#include "graphics/Thruster.h"
#include "tests/combat/EffectFixtures.h"
#include "tests/combat/EffectSceneSupport.h"
#include "tests/effects/EffectsTestSupport.h"
#include "tests/ship/ShipTestSupport.h"
#include "tests/support/RecordingMission.h"
#include "world/effects/ParticleSystem.h"
#include "world/ship/Turret.h"

namespace {

using combattest::clockAt;
using shiptest::makeShip;
using shiptest::ShipValues;
using testsupport::readPixel;
using testsupport::Rgba;

// Seen from +x with 40 pixels per unit: world (y, z) lands at window
// (320 - 40 z, 240 + 40 y), so the ship's back (-z) is to the right.
int windowX(float z) { return static_cast<int>(320 - 40 * z); }
int windowY(float y) { return static_cast<int>(240 + 40 * y); }

class ShipScene : public combattest::EffectGlTest {
protected:
    void SetUp() override {
        EffectGlTest::SetUp();
        effectstest::writeFlameTextures(dir.path());
        Thruster::releaseTextures();
        Settings::instance()->setReflections(false);
    }
    void TearDown() override {
        Settings::instance()->setReflections(false);
        CubeMap::setCurrent(nullptr);
        Thruster::releaseTextures();
        EffectGlTest::TearDown();
    }

    static void sideView() {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-8, 8, -6, 6, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(10, 0, 0, 0, 0, 0, 0, 1, 0);
    }

    // A unit cube hull with one engine flame at its back.
    std::unique_ptr<ship> cubeShip(std::vector<Turret*> turrets = {}) {
        ShipValues v;
        v.mesh = new Mesh("cube.obj", false);
        v.thrusters = {new Thruster(Vec3(0, 0, -0.5f), 0.3f, 1.0f)};
        v.turrets = std::move(turrets);
        return makeShip(v);
    }

    void save(const std::string& name) {
        testsupport::writePng(std::string(SHIP_SHOTS_DIR) + "/" + name + ".png", 0, 0, 640, 480);
    }

    shiptest::RecordingServices services;
};

bool blank(const Rgba& p) { return p[0] < 8 && p[1] < 8 && p[2] < 8; }

TEST_F(ShipScene, ShieldFlashTintsBlueForHalfASecondWithAndWithoutReflections) {
    auto s = cubeShip();
    // A red sky in the cube map, so the mirrored sphere shows.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    CubeMap cube;
    for (int face = 0; face < 6; ++face) cube.copyFace(face, 64, 64);
    glDisable(GL_TEXTURE_CUBE_MAP);
    CubeMap::setCurrent(&cube);
    glClearColor(0, 0, 0, 1);

    // Inside the shield sphere (radius about 0.86), outside the hull.
    const int x = windowX(0.0f), y = windowY(0.7f);
    for (bool reflections : {false, true}) {
        SCOPED_TRACE(reflections);
        Settings::instance()->setReflections(reflections);
        clockAt(1000);
        scriptGameRand({32767});
        s->damage(5, Vec3(0, 0, 10), false);  // shields only
        struct Step {
            int t;
            bool tinted;
        } steps[] = {{1000, true}, {1499, true}, {1500, false}, {1600, false}};
        for (const Step& step : steps) {
            clockAt(step.t);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            sideView();
            s->draw();
            Rgba p = readPixel(x, y);
            if (step.tinted) {
                EXPECT_GT(p[2], 40) << step.t;
                EXPECT_LT(p[1], 8) << step.t;
                // The mirrored sky adds red only with reflections on.
                if (reflections) {
                    EXPECT_GT(p[0], 40) << step.t;
                } else {
                    EXPECT_LT(p[0], 8) << step.t;
                }
                if (step.t == 1000) save(reflections ? "ship_flash_reflections" : "ship_flash");
            } else {
                EXPECT_TRUE(blank(p)) << step.t;
            }
            EXPECT_FALSE(glIsEnabled(GL_BLEND));
            // The flash turns lighting off for itself and on again after.
            if (step.tinted) EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
            glDisable(GL_LIGHTING);
        }
    }
}

// Lit pixels in a row from the hull's back to the right edge.
int flameLength(int row) {
    int n = 0;
    for (int x = windowX(-0.5f) + 2; x < 640; ++x) {
        if (!blank(readPixel(x, row))) ++n;
    }
    return n;
}

TEST_F(ShipScene, FlamesGrowWithSpeedAndAfterburner) {
    auto s = cubeShip();
    int lengths[2];
    const char* names[2] = {"ship_flame_cruise", "ship_flame_afterburner"};
    for (int i = 0; i < 2; ++i) {
        s->setAfterburner(i == 1);
        s->setSpeedRaw(i == 1 ? 200.0f : 100.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        sideView();
        s->draw();
        lengths[i] = flameLength(windowY(0.0f));
        save(names[i]);
        glDisable(GL_TEXTURE_2D);
    }
    EXPECT_GT(lengths[0], 20);
    EXPECT_GT(lengths[1], lengths[0] + 20);
    EXPECT_FLOAT_EQ(s->flameStretch(), 2.0f);
}

TEST_F(ShipScene, ShadowFallsOnlyInsideTheStenciledRectangle) {
    auto s = cubeShip();
    s->setPosition(Vec3(0, 2, 0));
    s->setStencilHighlight(-3.0f);
    // From above: world (x, z) at window (320 + 40 x, 240 + 40 z).
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-8, 8, -6, 6, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 10, 0, 0, 0, 0, 0, 0, -1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Stencil 1 only in the left half of the window.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 320, 480);
    glClearStencil(1);
    glClear(GL_STENCIL_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glClearStencil(0);

    s->drawStenciled();
    save("ship_shadow");
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    // The cube's shadow spans x and z from -0.5 to 0.5: window 300..340.
    // (A textured mesh's list sets its own white, so the shadow shows in
    // the texture's colours.)
    EXPECT_FALSE(blank(readPixel(310, 240)));
    EXPECT_FALSE(blank(readPixel(319, 239)));
    EXPECT_TRUE(blank(readPixel(321, 240)));
    EXPECT_TRUE(blank(readPixel(330, 240)));
    EXPECT_TRUE(blank(readPixel(250, 240)));  // beside the ship: no shadow
}

TEST_F(ShipScene, TurretDrawnWhereTheStackPutsIt) {
    Turret* turret =
        new TurretJointed("gun", new Mesh("cube.obj", false), nullptr, nullptr, 10,
                          Vec3(0, 2, 0), Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0),
                          Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0),
                          TurretMounts(), Vec3(90, 90, 45), 0);
    auto s = cubeShip({turret});
    // The ship 3 up and 2 back, pitched nose up by 90 degrees.
    s->setPosition(Vec3(0, 3, -2));
    s->setOrientation(Vec3(0, 1, 0), Vec3(0, 0, -1), Vec3(1, 0, 0));
    s->setSpeedRaw(0.0f);
    // A turret's world position comes from the matrices of the step before.
    s->updateTurrets();
    s->updateTurrets();

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    sideView();
    s->draw();
    save("ship_turret");
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    // Turret location (0, 2, 0) in ship coordinates: up is -z, so world
    // (0, 3, -4).
    float m[16];
    turret->getTransform(m);
    Vec3 centre = turret->getCenter().transform(m);
    EXPECT_NEAR(centre.y, 3.0f, 1e-4f);
    EXPECT_NEAR(centre.z, -4.0f, 1e-4f);
    EXPECT_FALSE(blank(readPixel(windowX(centre.z), windowY(centre.y))));
    // Where the turret would stand without the ship's turn: nothing.
    EXPECT_TRUE(blank(readPixel(windowX(-2.0f), windowY(5.0f))));
    // The world position the update gave it is the same point.
    EXPECT_NEAR(turret->getWorldPosition().z, -4.0f, 1e-4f);
}

TEST_F(ShipScene, SmokeComesOnlyFromHullsBelowNinetyPercent) {
    effectstest::writeSolidPng(dir.file("smoke.png"), 200, 200, 200);
    struct Case {
        int hull, maxHull;
        bool smoke;
    };
    const Case cases[] = {{100, 100, false}, {95, 100, false}, {90, 100, true}, {30, 100, true},
                          {0, 0, false}};
    int t = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hull);
        ShipValues v;
        v.hitPoints = c.maxHull;
        v.sparks.setImage("smoke.png");
        v.sparks.addPoint(Vec3(0, 0, -0.5f));
        v.sparks.addPoint(Vec3(0, 0.5f, 0));
        auto s = makeShip(v);
        ASSERT_EQ(s->getDamageEmitterCount(), 2);
        if (c.maxHull > 0) s->setHitPointsFraction(static_cast<float>(c.hull) / 100.0f);
        for (int i = 0; i < 40; ++i) {
            clockAt(t += 20);
            s->update();
        }
        std::size_t particles = s->getDamageEmitter(0)->getParticles().size() +
                                s->getDamageEmitter(1)->getParticles().size();
        EXPECT_EQ(particles > 0, c.smoke);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        sideView();
        s->draw();
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
    }
}

TEST_F(ShipScene, CopiesShareTheEngineFlames) {
    auto s = cubeShip();
    Thruster* flame = s->getThruster(0);
    {
        ship c(*s);
        ASSERT_EQ(c.getThrusterCount(), 1);
        EXPECT_EQ(c.getThruster(0), flame);
    }
    // The template's flame outlives the copy.
    EXPECT_EQ(s->getThruster(0)->getRadius(), 0.3f);
}

TEST_F(ShipScene, NavMarkerIsProjectedForThePlayerOnly) {
    testsupport::RecordingMission mission;
    auto s = cubeShip();
    auto other = cubeShip();
    s->makePlayer();
    mission.setPlayer(s.get());
    mission.setNextNav(true, Vec3(0, 2, -3));
    sideView();
    clockAt(20);
    s->update();
    other->update();
    bool visible = false;
    Vec3 marker = s->getNavMarker(&visible);
    EXPECT_TRUE(visible);
    EXPECT_NEAR(marker.x, windowX(-3.0f), 0.5f);
    EXPECT_NEAR(marker.y, windowY(2.0f), 0.5f);
    other->getNavMarker(&visible);
    EXPECT_FALSE(visible);
    mission.setNextNav(false, Vec3());
    s->update();
    s->getNavMarker(&visible);
    EXPECT_FALSE(visible);
}

}  // namespace

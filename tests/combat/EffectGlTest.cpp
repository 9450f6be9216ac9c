/*
 * Drives the combat effects through real GL drawing and the fake clock. The tests check
 * timetables, on-screen colours, light registration, shared-mesh caching and the ambient light the
 * effects give back. Each TEST_F runs on EffectGlTest, which supplies the asset folder, the clock
 * at 0 and the camera helpers. A test moves time with clockAt, then calls update or draw and reads
 * the centre pixel (320, 240) or a projected pixel, allowing 2 levels per channel; black there
 * means nothing was drawn. Tests that need the mission's lighting build a RecordingMission and
 * call missionLighting after viewThroughCamera.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "world/Camera.h"
#include "core/Constants.h"
#include "graphics/AmbientLight.h"
#include "graphics/LightManager.h"
#include "graphics/Mesh.h"
#include "graphics/TextureFactory.h"
#include "tests/combat/EffectFixtures.h"
#include "tests/combat/EffectSceneSupport.h"
#include "tests/support/RecordingMission.h"
#include "world/effects/Billboard.h"
#include "world/effects/EjectPod.h"
#include "world/effects/Explosion.h"
#include "world/effects/JumpHole.h"
#include "world/effects/Shockwave.h"
#include "world/weapons/Decoy.h"

namespace {

using combattest::clockAt;
using combattest::EffectGlTest;
using testsupport::readPixel;

// Compares each component on its own within eps, so a failure names the axis that differs.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The mission's drawing state: lighting on and the current colour as the
// front faces' ambient and diffuse material, so a mesh's colour reaches its
// faces. With a mission running, the light manager applies the white
// ambient that the effects put in place.
void missionLighting() {
    glEnable(GL_LIGHTING);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
}

// True when the light is among the light manager's local lights, compared by pointer.
bool registered(DiffuseLight* light) {
    const auto& local = LightManager::getInstance().getLocalLights();
    return std::find(local.begin(), local.end(), light) != local.end();
}

using ExplosionTest = EffectGlTest;

TEST_F(ExplosionTest, ShowsItsFramesAndKeepsItsLightForSixSeconds) {
    // The light is registered as soon as the explosion is built, before any update.
    auto e = std::make_unique<Explosion>(1, 2, 3, 10);
    DiffuseLight* light = e->getLight();
    EXPECT_TRUE(registered(light));
    struct Step {
        int t;
        int frame;
    };
    // Each step pairs a time in ms with the frame expected then: -1 at 0 ms and again from 1429
    // ms, while the explosion itself stays alive until 6000 ms.
    const Step steps[] = {{0, -1}, {50, 0}, {100, 0}, {450, 5}, {1428, 18}, {1429, -1}, {5999, -1}};
    for (const Step& s : steps) {
        clockAt(s.t);
        // currentFrame is read before update, so it depends on the clock alone.
        EXPECT_EQ(e->currentFrame(), s.frame) << s.t;
        e->update();
        EXPECT_FALSE(e->isDead()) << s.t;
    }
    expectNear(light->getPosition(), Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(light->getDiffuse().r, 1.0f);
    clockAt(6000);
    e->update();
    EXPECT_TRUE(e->isDead());
    EXPECT_TRUE(registered(light));  // until the world deletes it
    // Destroying the explosion is what removes its light from the manager.
    e.reset();
    EXPECT_TRUE(LightManager::getInstance().getLocalLights().empty());
}

TEST_F(ExplosionTest, StandsAlongTheCameraUpOrUprightWhenNothingIsFollowed) {
    Explosion upright(0, 0, 0, 5);
    // With no camera target the billboard stands upright on world y and does not turn to face the
    // camera.
    expectNear(upright.getBillboard()->getAxis(), Vec3(0, 1, 0));
    EXPECT_FALSE(upright.getBillboard()->isFaceCamera());
    expectNear(upright.getBillboard()->getPosition(), Vec3(0, 0, 0));

    Object3d followed;
    followed.setOrientation(Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, -1, 0));
    Camera::setTarget(&followed);
    // Built while the object is followed, this explosion takes the followed object's second
    // orientation vector, (1, 0, 0), as its axis.
    Explosion tilted(4, 5, 6, 5);
    expectNear(tilted.getBillboard()->getAxis(), Vec3(1, 0, 0));
    Camera::setTarget(nullptr);
    // isKind returns the masked bits, so a match compares equal to the mask itself, not to true.
    EXPECT_EQ(tilted.isKind(0x200), 0x200);
    EXPECT_TRUE(tilted.isA("Explosion"));
}

TEST_F(ExplosionTest, DrawsTheFrameOfTheTime) {
    // Placed 50 ahead on z, where the fixture's camera looks, so it covers the centre pixel.
    Explosion e(0, 0, 50, 20);
    struct Step {
        int t;
        int frame;
    };
    const Step steps[] = {{0, -1}, {100, 0}, {450, 5}, {1500, -1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.t);
        clockAt(s.t);
        // Cleared every step so a colour left by an earlier step cannot pass the check.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        viewThroughCamera();
        e.draw();
        auto p = readPixel(320, 240);
        if (s.frame < 0) {
            // No frame is shown at 0 and 1500 ms, so the centre stays black.
            EXPECT_EQ(p[0] + p[1] + p[2], 0);
        } else {
            combattest::Rgb c = combattest::frameColour(s.frame);
            // The frame's solid colour reaches the pixel within 2 levels per channel.
            EXPECT_NEAR(p[0], c.r, 2);
            EXPECT_NEAR(p[1], c.g, 2);
            EXPECT_NEAR(p[2], c.b, 2);
        }
    }
}

using DecoyTest = EffectGlTest;

TEST_F(DecoyTest, LivesUntilItsEndTimeAndFlickersThroughItsSteps) {
    Decoy d;
    // The end time is a Timer stamp, the start stamp 1000 plus 2666 ms, not a test time.
    EXPECT_EQ(d.getEndTime(), 1000u + 2666u);
    struct Step {
        int t;
        int step;
        bool dead;
    };
    // Step 0 at 0 ms, 16 at 1333, 30 at 2500 and 31 at 2666; the decoy dies only once the time
    // passes its end, at 2667.
    const Step steps[] = {{0, 0, false},    {1333, 16, false}, {2500, 30, false},
                          {2666, 31, false}, {2667, 31, true}};
    for (const Step& s : steps) {
        clockAt(s.t);
        EXPECT_EQ(d.currentStep(), s.step) << s.t;
        d.update();
        EXPECT_EQ(d.isDead(), s.dead) << s.t;
    }
    // Step 16 picks flare picture 2, as in the timetable test.
    EXPECT_EQ(Decoy::textureIndex(16), 2);
    EXPECT_EQ(d.isKind(0x200), 0x200);
}

TEST_F(DecoyTest, FlaresShowWithNothingFollowedAndAfterTheTexturesWereFreed) {
    // Twice: the second decoy comes after the texture cache was emptied.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 1) {
            // Empties the general texture cache and the decoy's own texture references, so round 1
            // has to load the pictures again.
            freeAllTextures();
            Decoy::releaseTextures();
        }
        Decoy d;
        d.setPosition(0, 0, 50);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        viewThroughCamera();
        d.draw();
        auto p = readPixel(320, 240);
        EXPECT_NEAR(p[0], combattest::kFlareColour.r, 2);
        EXPECT_NEAR(p[1], combattest::kFlareColour.g, 2);
        EXPECT_NEAR(p[2], combattest::kFlareColour.b, 2);
    }
}

// Each of the ten flares sits at its own offset along the camera's up (U)
// and right (R); between them the sky stays black.
TEST_F(DecoyTest, EveryFlareShowsAtItsOffsetAlongTheCamerasAxes) {
    Decoy d;
    d.setPosition(0, 0, 50);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Sets the matrices that project below reads, so it must run before the projections.
    viewThroughCamera();
    d.draw();
    // Nothing followed: U is the world's y, R its x.
    struct Offset {
        float up, right;
    };
    const Offset flares[] = {{0, 0},  {5, 13},    {-3, 5},     {7, -4},  {-9, -4.4f},
                             {12, -14}, {7, -4}, {-9, -12.9f}, {-9, 16.4f}, {-14, -10.4f}};
    for (const Offset& o : flares) {
        SCOPED_TRACE(testing::Message() << o.up << "U " << o.right << "R");
        int x, y;
        // World x stands for R and world y for U, at the decoy's depth of 50.
        project(Vec3(o.right, o.up, 50), x, y);
        auto p = readPixel(x, y);
        EXPECT_NEAR(p[0], combattest::kFlareColour.r, 2);
        EXPECT_NEAR(p[1], combattest::kFlareColour.g, 2);
        EXPECT_NEAR(p[2], combattest::kFlareColour.b, 2);
    }
    // Places no flare covers (each is 5 wide), among them the mirror images
    // of the offsets.
    const Offset gaps[] = {{10, 0}, {-5, -13}, {13, 5}, {0, 9}, {-14, 10.4f}};
    for (const Offset& o : gaps) {
        SCOPED_TRACE(testing::Message() << "gap " << o.up << "U " << o.right << "R");
        int x, y;
        project(Vec3(o.right, o.up, 50), x, y);
        auto p = readPixel(x, y);
        // Black means no flare covers this spot.
        EXPECT_EQ(p[0] + p[1] + p[2], 0);
    }
}

using JumpHoleTest = EffectGlTest;

TEST_F(JumpHoleTest, ScalesToItsTargetSizeOnTheTimetable) {
    // The fixture's unit cube, with an extent of 1 on every axis, is the mesh the full scale is
    // fitted to.
    Mesh cube("cube.obj", false);
    JumpHole hole(&cube);
    hole.setSize(10, 20, 5);
    struct Step {
        int t;
        float factor;
    };
    // The factor grows from 0 to 1 over 1870 ms (935 is halfway), holds until 4270, then falls by
    // half at 5190, halfway through an 1840 ms shrink.
    const Step steps[] = {{0, 0.0f}, {935, 0.5f}, {1870, 1.0f}, {3000, 1.0f}, {4270, 1.0f}, {5190, 0.5f}};
    for (const Step& s : steps) {
        clockAt(s.t);
        // The scale is the full scale for a 10, 20, 5 target, (40, 40, 15), times the phase
        // factor.
        expectNear(hole.currentScale(), Vec3(40, 40, 15) * s.factor);
    }
}

TEST_F(JumpHoleTest, ItsLastDrawingEndsItAndShowsNothing) {
    JumpHole hole(JumpHole::getMesh());
    hole.setPosition(0, 0, 50);
    hole.setSize(50, 50, 50);
    // At 3000 ms the hole is full size; at 6000 ms the factor is still (6110 − 6000) / 1840 ≈
    // 0.06, so the last drawing leaves a lit centre.
    for (int t : {3000, 6000}) {
        clockAt(t);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        viewThroughCamera();
        hole.draw();
        EXPECT_FALSE(hole.isDead()) << t;
    }
    auto shrunk = readPixel(320, 240);
    EXPECT_GT(shrunk[0] + shrunk[1] + shrunk[2], 0) << "a small hole is still drawn";
    // One ms before the end the factor is 1/1840, so the hole is still alive.
    clockAt(6109);
    hole.draw();
    EXPECT_FALSE(hole.isDead());

    // At 6110 the factor reaches 0: this draw marks the hole dead and draws nothing.
    clockAt(6110);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    viewThroughCamera();
    hole.draw();
    EXPECT_TRUE(hole.isDead());
    auto gone = readPixel(320, 240);
    EXPECT_EQ(gone[0] + gone[1] + gone[2], 0);
}

// The hole is drawn at 80 % over what lies behind it: a white hole over
// black reads as grey.
TEST_F(JumpHoleTest, DrawsAtEightyPercentOverWhatLiesBehind) {
    // With a mission running the light manager applies the white ambient the effects set.
    testsupport::RecordingMission mission;
    JumpHole hole(JumpHole::getMesh());
    hole.setPosition(0, 0, 50);
    hole.setSize(50, 50, 50);
    clockAt(3000);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    viewThroughCamera();
    missionLighting();
    hole.draw();
    auto p = readPixel(320, 240);
    // 80 % of 255 is 204.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[static_cast<size_t>(i)], 204, 2) << i;
}

using ShockwaveTest = EffectGlTest;

// Facing the camera, the white ring over black reads as its alpha: full at
// its start, half at mid-life, a tenth near its end.
TEST_F(ShockwaveTest, TheRingFadesOnScreen) {
    struct Step {
        int t;
        int grey;
    };
    // With duration 1 the alpha is 1, 0.5 and 0.1 at these times; times 255 and rounded, that
    // gives 255, 128 and 26.
    const Step steps[] = {{0, 255}, {1500, 128}, {2700, 26}};
    testsupport::RecordingMission mission;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.t);
        // The ring is built at time 0 in every step so its life starts there; then the clock jumps
        // to the step's time.
        clockAt(0);
        Shockwave ring(Shockwave::getMesh(), 1.0f, 1.0f);
        ring.setPosition(0, 0, 50);
        // The ring's own y axis toward the camera: it lies in the screen's plane.
        ring.setOrientation(Vec3(0, 1, 0), Vec3(0, 0, -1), Vec3(1, 0, 0));
        clockAt(s.t);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        viewThroughCamera();
        missionLighting();
        ring.draw();
        // Halfway between the inner and the outer radius (2.4 and 3.0).
        int x, y;
        // 2.7 is the middle radius of the mesh; times the current scale it lands on the widened
        // ring, e.g. 2.7 × 3.0 = 8.1 at 1500 ms.
        project(Vec3(2.7f * ring.currentScale(), 0, 50), x, y);
        auto p = readPixel(x, y);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[static_cast<size_t>(i)], s.grey, 2) << i;
        // The middle of the ring is empty.
        auto inside = readPixel(320, 240);
        EXPECT_EQ(inside[0] + inside[1] + inside[2], 0);
    }
}

TEST_F(ShockwaveTest, WidensFadesAndEndsAfterItsDuration) {
    Shockwave ring(Shockwave::getMesh(), 1.0f, 1.0f);
    struct Step {
        int t;
        float scale;
        float alpha;
        bool dead;
    };
    // The scale grows by 1 a second from 1.5 and the alpha falls to 0 at 3000 ms; the ring is dead
    // only after that, at 3001 with scale 4.501.
    const Step steps[] = {{0, 1.5f, 1.0f, false}, {1500, 3.0f, 0.5f, false},
                          {3000, 4.5f, 0.0f, false}, {3001, 4.501f, 0.0f, true}};
    for (const Step& s : steps) {
        clockAt(s.t);
        // Read before draw, because it is the draw that ends the ring.
        EXPECT_FLOAT_EQ(ring.currentScale(), s.scale) << s.t;
        EXPECT_FLOAT_EQ(ring.currentAlpha(), s.alpha) << s.t;
        ring.draw();
        EXPECT_EQ(ring.isDead(), s.dead) << s.t;
    }
}

TEST_F(ShockwaveTest, EffectsDrawUnderWhiteAmbientAndGiveTheSceneItsOwnBack) {
    // The scene's own ambient is set both in the light manager and in GL's light model; both must
    // be unchanged after the effects draw.
    AmbientLight sceneAmbient(Color(0.1f, 0.2f, 0.3f));
    LightManager::getInstance().setAmbientLight(&sceneAmbient);
    const float model[4] = {0.1f, 0.2f, 0.3f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, model);

    Shockwave ring(Shockwave::getMesh(), 1.0f, 1.0f);
    JumpHole hole(JumpHole::getMesh());
    hole.setSize(1, 1, 1);
    clockAt(500);
    ring.draw();
    hole.draw();
    EXPECT_EQ(LightManager::getInstance().getAmbientLight(), &sceneAmbient);
    float after[4];
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, after);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(after[i], model[i]);
    // Unset so the manager keeps no pointer to this stack object after the test.
    LightManager::getInstance().setAmbientLight(nullptr);
}

using SharedEffectMeshTest = EffectGlTest;

TEST_F(SharedEffectMeshTest, ManyRingsAndHolesAddTwoMeshes) {
    // Counted against the registry's size at the start, not against zero.
    const size_t before = Mesh::all().size();
    std::vector<std::unique_ptr<Object3d>> effects;
    for (int i = 0; i < 25; ++i) {
        effects.push_back(std::make_unique<Shockwave>(Shockwave::getMesh(), 1.0f, 1.0f));
        auto hole = std::make_unique<JumpHole>(JumpHole::getMesh());
        effects.push_back(std::move(hole));
    }
    // Fifty effects add just one mesh for the rings and one for the holes, and the two differ.
    EXPECT_EQ(Mesh::all().size(), before + 2);
    EXPECT_NE(Shockwave::getMesh(), JumpHole::getMesh());
}

TEST_F(SharedEffectMeshTest, AfterTheMissionCleanUpTheNextEffectLoadsItsMeshAgain) {
    struct Kind {
        const char* name;
        Mesh* (*get)();
        void (*release)();
    };
    const Kind kinds[] = {{"shock wave", &Shockwave::getMesh, &Shockwave::releaseMesh},
                          {"jump hole", &JumpHole::getMesh, &JumpHole::releaseMesh},
                          {"eject pod", &EjectPod::getMesh, &EjectPod::releaseMesh}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        Mesh* first = k.get();
        // A repeated get returns the cached mesh.
        EXPECT_EQ(k.get(), first);
        // deleteAll empties the registry and release then drops the cached pointer, so the next
        // get loads a new mesh, the registry's only entry.
        Mesh::deleteAll();
        k.release();
        Mesh* again = k.get();
        ASSERT_EQ(Mesh::all().size(), 1u);
        EXPECT_EQ(Mesh::all()[0], again);
        // Even without the release a mesh the registry dropped is not used.
        Mesh::deleteAll();
        Mesh* third = k.get();
        ASSERT_EQ(Mesh::all().size(), 1u);
        EXPECT_EQ(Mesh::all()[0], third);
        // Leaves the registry and the cache empty for the next kind.
        Mesh::deleteAll();
        k.release();
    }
}

using EjectPodTest = EffectGlTest;

TEST_F(EjectPodTest, FliesStraightOnAndIgnoresHitsAndTurns) {
    float savedDistance = distanceFactor;
    // With distanceFactor at 2 the pod's speed reads 100; the saved value is put back at the end
    // of the test.
    distanceFactor = 2.0f;
    EjectPod pod("Maverick", Vec3(10, 0, 0), Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(-1, 0, 0));
    EXPECT_FLOAT_EQ(pod.getSpeed(), 100.0f);
    EXPECT_EQ(pod.getName(), "Maverick");
    EXPECT_NE(pod.getImage(), nullptr);
    clockAt(1000);
    clockAt(1000);  // a frame of one second
    // Three one-second frames at speed 100 take the pod 300 along its forward −z, from (10, 0, 0)
    // to (10, 0, −300); the turns, target and hits in each frame change nothing.
    for (int frame = 0; frame < 3; ++frame) {
        pod.yawPositive();
        pod.pitchNegative();
        pod.rollPositive();
        pod.turnToward(Vec3(1, 1, 0));
        pod.damage(500, Vec3(10, 0, 0), true);
        pod.update();
    }
    expectNear(pod.getPosition(), Vec3(10, 0, -300));
    expectNear(pod.getForward(), Vec3(0, 0, -1), 1e-6f);
    EXPECT_FALSE(pod.isDead());
    EXPECT_EQ(pod.getArmor().get(0), 0);
    EXPECT_EQ(pod.getTarget(), nullptr);
    pod.setTarget(&pod);
    pod.clearTarget();
    EXPECT_EQ(pod.getTarget(), nullptr);
    EXPECT_EQ(pod.getIff(), -1);
    Color c = pod.getIffColor(nullptr);
    EXPECT_FLOAT_EQ(c.r, 0.65f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.b, 0.65f);
    EXPECT_EQ(pod.isKind(0x400), 0x400);
    EXPECT_EQ(pod.isKind(0x2), 0x2);
    // Neither 0x10 nor 0x200 is among the pod's kind bits, so the masked result is 0.
    EXPECT_EQ(pod.isKind(0x10 | 0x200), 0);
    distanceFactor = savedDistance;
}

TEST_F(EjectPodTest, PodsShareOneMesh) {
    const size_t before = Mesh::all().size();
    EjectPod a("a", Vec3(), Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0));
    EjectPod b("b", Vec3(), Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0));
    EXPECT_EQ(a.getMesh(), b.getMesh());
    EXPECT_EQ(a.getMesh(), EjectPod::getMesh());
    // Two pods add a single registry entry.
    EXPECT_EQ(Mesh::all().size(), before + 1);
}

}  // namespace

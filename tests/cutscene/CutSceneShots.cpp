// The hangar, eject and landing scenes drawn as the mission screen draws
// them (shadows and dynamic lights on, a window with a stencil buffer),
// saved as PNG pictures beside the program and read back from the files.
#include <GL/glew.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "world/Camera.h"
#include "cockpit/cutscenes/EjectCutscene.h"
#include "cockpit/cutscenes/LandingCutScene.h"
#include "cockpit/cutscenes/TakeOffCutScene.h"
#include "core/Settings.h"
#include "graphics/AmbientLight.h"
#include "graphics/LightManager.h"
#include "tests/cutscene/SceneFixture.h"
#include "tests/support/GlTest.h"
#include "tests/support/Screenshot.h"
#include "world/World.h"
#include "world/effects/EjectPod.h"
#include "world/ship/Ship.h"

namespace {

constexpr int kWidth = testsupport::kGlWindowWidth;
constexpr int kHeight = testsupport::kGlWindowHeight;

class CutSceneShots : public cutscenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Settings::instance()->setShadows(true);
        Settings::instance()->setDynamicLights(true);
        LightManager::getInstance().setAmbientLight(&sectorAmbient);
    }
    void TearDown() override {
        Settings::instance()->setShadows(false);
        SceneTest::TearDown();
    }

    // One frame as the mission screen draws it, saved under name and read
    // back from the file.
    testsupport::Screenshot shoot(CutScene* scene, const std::string& name) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_COLOR_MATERIAL);
        glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
        glColor3f(0.5f, 0.5f, 0.5f);
        viewThroughCamera();
        if (!scene->isFinished()) scene->draw();
        World::instance()->draw();
        const std::string path = std::string(CUTSCENE_SHOTS_DIR) + "/" + name + ".png";
        EXPECT_TRUE(testsupport::writePng(path, 0, 0, kWidth, kHeight));
        testsupport::Screenshot shot;
        EXPECT_TRUE(testsupport::readScreenshot(path, shot)) << path;
        EXPECT_EQ(shot.width, kWidth);
        return shot;
    }

    // Window pixel (origin bottom left) of a world point in the last frame's view.
    static void project(const Vec3& p, int& x, int& y) {
        double model[16], proj[16], wx = 0, wy = 0, wz = 0;
        int view[4];
        viewThroughCamera();
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, proj);
        glGetIntegerv(GL_VIEWPORT, view);
        gluProject(p.x, p.y, p.z, model, proj, view, &wx, &wy, &wz);
        x = static_cast<int>(std::lround(wx));
        y = static_cast<int>(std::lround(wy));
    }

    // Colour of a window pixel (origin bottom left) in a picture stored top down.
    static void colourAt(const testsupport::Screenshot& shot, int x, int y, int rgb[3]) {
        const size_t at = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 3;
        for (int i = 0; i < 3; ++i) rgb[i] = shot.rgb[at + i];
    }

    static int countBlue(const testsupport::Screenshot& shot) {
        int n = 0;
        for (size_t i = 0; i + 2 < shot.rgb.size(); i += 3)
            n += shot.rgb[i + 2] > shot.rgb[i] + 40 && shot.rgb[i + 2] > shot.rgb[i + 1] + 40;
        return n;
    }

    AmbientLight sectorAmbient{Color(0.05f, 0.05f, 0.05f, 1.0f)};
};

TEST_F(CutSceneShots, TheHangarWallsBlinkFromRedToGrey) {
    clockAt(1000);
    ship* player = makeShip("kestrel.ship.xml", Vec3(0, 0, 0));
    Camera::setTarget(player);
    auto* scene = new TakeOffCutScene();
    scene->setShip(player);
    scene->start();

    const struct {
        uint32_t ms;
        bool red;
    } frames[] = {{0, true}, {1270, false}, {1300, true}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.ms);
        clockAt(1000 + f.ms);
        ASSERT_FALSE(scene->isFinished());
        scene->update();
        const testsupport::Screenshot shot = shoot(scene, "takeoff_" + std::to_string(f.ms));
        // Every lit pixel: the hall and bay walls, floor and ceiling all
        // around the camera, and the ship in the hangar light.
        int lit = 0, red = 0, grey = 0;
        for (size_t i = 0; i + 2 < shot.rgb.size(); i += 3) {
            const int r = shot.rgb[i], g = shot.rgb[i + 1], b = shot.rgb[i + 2];
            if (r < 30) continue;
            ++lit;
            red += r > 3 * g && r > 3 * b;
            grey += g > r * 8 / 10 && b > r * 8 / 10;
        }
        ASSERT_GT(lit, kWidth * kHeight / 2);
        if (f.red)
            EXPECT_GT(red, lit * 95 / 100) << red << " of " << lit;
        else
            EXPECT_GT(grey, lit * 95 / 100) << grey << " of " << lit;
    }
}

TEST_F(CutSceneShots, TheTractorBeamShowsOnlyWhileThePodIsTowed) {
    mission.setCanEject(true);
    clockAt(0);
    auto* scene = new EjectCutscene();
    scene->start();

    clockAt(4000);
    scene->update();
    EXPECT_EQ(countBlue(shoot(scene, "eject_4000")), 0);

    for (uint32_t t = 5000; t <= 15000; t += 500) {
        clockAt(t);
        scene->update();
    }
    ASSERT_TRUE(scene->isRescueStarted());
    const testsupport::Screenshot towing = shoot(scene, "eject_15000");
    const Vec3 pod = scene->getPod()->getPosition();
    const Vec3 rescue = scene->getRescueShip()->getPosition();
    int x = 0, y = 0;
    project(pod + (rescue - pod) * 0.3f, x, y);
    int c[3];
    colourAt(towing, x, y, c);
    EXPECT_GT(c[2], c[0] + 40) << x << " " << y;
    EXPECT_GT(c[2], c[1] + 40) << x << " " << y;
    EXPECT_GT(countBlue(towing), 200);

    for (uint32_t t = 15500; t <= 26000; t += 500) {
        clockAt(t);
        scene->update();
    }
    ASSERT_TRUE(scene->isTowDone());
    EXPECT_EQ(countBlue(shoot(scene, "eject_26000")), 0);
}

// The mean picture row of the wraith's red hull.
double hullRow(const testsupport::Screenshot& shot, int& pixels) {
    double rows = 0;
    pixels = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = &shot.rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
            if (p[0] > p[1] + 25 && p[0] > p[2] + 25) {
                rows += y;
                ++pixels;
            }
        }
    return pixels ? rows / pixels : 0.0;
}

TEST_F(CutSceneShots, TheLandingShipSinks) {
    clockAt(1000);
    ship* player = makeShip("wraith.ship.xml", Vec3(0, 0, 0));
    Camera::setTarget(player);
    auto* scene = new LandingCutScene();
    scene->setShip(player);
    scene->start();

    clockAt(2000);
    scene->update();
    int early = 0, late = 0;
    const double earlyRow = hullRow(shoot(scene, "landing_1000"), early);
    clockAt(9000);
    scene->update();
    const double lateRow = hullRow(shoot(scene, "landing_8000"), late);
    ASSERT_GT(early, 50);
    ASSERT_GT(late, 50);
    // Rows count from the top: lower on the screen is a larger row.
    EXPECT_GT(lateRow, earlyRow + 2.0);
}

}  // namespace

// The sky as a mission draws it: sky box, dust, a planet that stays put in
// the sky and a gun shot, saved as sky_scene.png in the build folder and
// checked from the saved file.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GL/glu.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "core/GameRandom.h"
#include "core/Settings.h"
#include "graphics/TextureFactory.h"
#include "tests/effects/EffectsTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/GlTest.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestSupport.h"
#include "world/effects/Billboard.h"
#include "world/Object3d.h"
#include "world/effects/StarField.h"

namespace {

using Rgb = std::array<int, 3>;

std::string show(const Rgb& c) {
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

// The saved picture, rows top down.
struct Shot : testsupport::Screenshot {
    Rgb at(int x, int yUp) const {
        const size_t i = (static_cast<size_t>(height - 1 - yUp) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// Window point of a world point under the current matrices.
Vec3 project(const Vec3& p) {
    GLdouble mv[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    GLdouble x, y, z;
    gluProject(p.x, p.y, p.z, mv, pr, vp, &x, &y, &z);
    return Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

class SkySceneTest : public testsupport::GlFolderTest {
protected:
    void SetUp() override {
        GlFolderTest::SetUp();
        effectstest::writeSolidPng(dir.file("stars_sides.png"), 0, 0, 96);
        effectstest::writeSolidPng(dir.file("stars_top.png"), 0, 96, 0);
        effectstest::writeSolidPng(dir.file("stars_bottom.png"), 96, 0, 0);
        effectstest::writeSolidPng(dir.file("nebula.png"), 40, 0, 40);
        testsupport::writeDisc(dir.file("planet.bmp"), 255, 140, 0);
        testsupport::writeDisc(dir.file("shot.bmp"), 0, 255, 0);
    }
    void TearDown() override {
        Camera::setTarget(nullptr);
        Camera::setCurrent(nullptr);
        GlFolderTest::TearDown();
    }
};

TEST_F(SkySceneTest, SkyBoxDustPlanetAndShotInOneSavedShot) {
    // The player's ship at the origin flying along +z; the cockpit camera
    // looks from it and shows dust.
    Object3d player;
    Camera::setTarget(&player);
    Camera* camera = CockpitCamera::getInstance();
    Camera::setCurrent(camera);
    ASSERT_TRUE(camera->showsDust());

    seedGameRand(11);
    StarField field(128, loadTexture("nebula.png"), true);
    WorldOrientedBillboard planet("planet.bmp", Vec3(-30, 12, 100), Vec3(), 24, 24);
    AxisAlignedBillboard shot("shot.bmp", 0.4f, 4.0f);
    shot.setOrientation(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, -1));
    shot.setPosition(Vec3(2, -1.5f, 10));

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60, 640.0 / 480.0, 0.5, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    field.draw();
    glLoadIdentity();
    camera->apply();
    planet.draw();
    shot.draw();
    const Vec3 planetAt = project(Vec3(-30, 12, 100) + camera->getPosition());
    const Vec3 shotAt = project(Vec3(2, -1.5f, 10));
    const Vec3 shotEnd = project(Vec3(3.6f, -1.5f, 10));
    const Vec3 shotSide = project(Vec3(2, -1.0f, 10));

    const std::string path = std::string(EFFECTS_SHOT_DIR) + "/sky_scene.png";
    ASSERT_TRUE(testsupport::writePng(path, 0, 0, 640, 480));
    Shot saved;
    ASSERT_TRUE(testsupport::readScreenshot(path, saved));
    ASSERT_EQ(saved.width, 640);

    // The sides of the sky box with the nebula laid over twice (2 x 0.75 x 40).
    int sky = 0, stars = 0;
    for (int y = 0; y < 480; y += 2)
        for (int x = 0; x < 640; x += 2) {
            const Rgb p = saved.at(x, y);
            if (std::abs(p[0] - 60) <= 3 && p[1] <= 3 && std::abs(p[2] - 156) <= 3) ++sky;
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++stars;
        }
    EXPECT_GT(sky, 640 * 480 / 4 * 8 / 10) << "most of the view is sky box";
    EXPECT_GT(stars, 20) << "white dust points";

    const Rgb planetPixel = saved.at(static_cast<int>(planetAt.x), static_cast<int>(planetAt.y));
    EXPECT_EQ(planetPixel, (Rgb{255, 140, 0})) << show(planetPixel);

    // The shot lies along world x: long across the screen, thin up it.
    const Rgb shotPixel = saved.at(static_cast<int>(shotAt.x), static_cast<int>(shotAt.y));
    EXPECT_EQ(shotPixel, (Rgb{0, 255, 0})) << show(shotPixel);
    const Rgb along = saved.at(static_cast<int>(shotEnd.x), static_cast<int>(shotEnd.y));
    EXPECT_GT(along[1], 200) << show(along);
    const Rgb beside = saved.at(static_cast<int>(shotSide.x), static_cast<int>(shotSide.y));
    EXPECT_LT(beside[1], 50) << show(beside);
}

}  // namespace

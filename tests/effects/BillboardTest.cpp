/*
 * Draws both billboard kinds into a real GL context and checks the pixels read back. The fixture
 * loads a 2 x 2 white texture, sets an orthographic projection and makes the shared fixed camera
 * current through look(); wx and wy turn world coordinates into window pixels for readPixel. The
 * tests cover which axis a sky billboard picks, how the texture lies on the quad, alpha and size,
 * screen-fixed sky billboards against world-placed ones, the GL state a draw leaves behind, and
 * degenerate axes that must draw nothing.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cmath>
#include <vector>

#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "graphics/TextureFactory.h"
#include "tests/effects/EffectsTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"
#include "world/effects/Billboard.h"

namespace {

using effectstest::lit;
using testsupport::readPixel;

// Views the scene through the fixed camera with an orthographic projection
// of 40 pixels per unit: from (0, 0, 10) toward the origin, world (x, y)
// lands at window (320 + 40 x, 240 + 40 y).
class BillboardTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        testsupport::useTestSettings();
        // The bitmap is all white and keyed on black, so no texel is keyed out.
        testsupport::writeBmp(dir.file("white.bmp"), 2, 2, effectstest::solidRgb(2, 255, 255, 255));
        white = loadColorKeyedTexture(dir.file("white.bmp"), Color(0, 0, 0));
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // A 16 x 12 unit box over the 640 x 480 window gives 640 / 16 = 40 pixels per unit.
        glOrtho(-8, 8, -6, 6, 0.1, 100);
        glMatrixMode(GL_MODELVIEW);
        look(Vec3(0, 0, 10), Vec3(0, 0, 0), Vec3(0, 1, 0));
    }
    void TearDown() override {
        // Clearing the current camera means no later test starts with this test's camera already
        // current.
        Camera::setCurrent(nullptr);
        freeAllTextures();
        GlTest::TearDown();
    }
    // Makes the fixed camera current at that pose and loads its view.
    static void look(Vec3 eye, Vec3 at, Vec3 up) {
        // The fixed camera is a single shared instance, so each call overwrites the pose left by
        // the previous one.
        FixedCamera* camera = FixedCamera::getInstance();
        camera->setPosition(eye.x, eye.y, eye.z);
        camera->setLookAt(at.x, at.y, at.z);
        camera->setUp(up.x, up.y, up.z);
        Camera::setCurrent(camera);
        glMatrixMode(GL_MODELVIEW);
        // Resetting the modelview first means successive look calls never stack one view on
        // another.
        glLoadIdentity();
        camera->apply();
    }
    // Example: wx(1.9) = floor(396) = 396 is inside a quad whose right edge is at 400, and wx(2.1)
    // = 404 is just outside it.
    static int wx(float x) { return static_cast<int>(std::floor(320 + 40 * x)); }
    static int wy(float y) { return static_cast<int>(std::floor(240 + 40 * y)); }

    testsupport::TempDir dir;
    Texture* white = nullptr;
};

TEST_F(BillboardTest, SkyBillboardTakesTheAxisOfItsPositionsSmallestComponent) {
    struct Case {
        Vec3 position;
        Vec3 axis;
    };
    // The expected axis belongs to the component of smallest magnitude; (-1, 5, -3) picks x
    // because |-1| is smallest. When the smallest values tie, as in (5, 5, 300) and the origin,
    // the result is z.
    const Case cases[] = {
        {Vec3(100, 5, 300), Vec3(0, 1, 0)}, {Vec3(5, 5, 300), Vec3(0, 0, 1)}, {Vec3(1, 5, 5), Vec3(1, 0, 0)},
        {Vec3(0, 0, 0), Vec3(0, 0, 1)},     {Vec3(-1, 5, -3), Vec3(1, 0, 0)}, {Vec3(40, -20, 30), Vec3(0, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << ", " << c.position.y << ", " << c.position.z);
        WorldOrientedBillboard sky(dir.file("white.bmp").c_str(), c.position, Vec3(9, 9, 9), 2, 2);
        EXPECT_EQ(sky.getAxis(), c.axis);
        EXPECT_EQ(WorldOrientedBillboard::smallestAxis(c.position), c.axis);
        EXPECT_TRUE(sky.isFaceCamera());
        EXPECT_EQ(sky.getPosition(), c.position);
        EXPECT_EQ(sky.getAlpha(), 1.0f);
    }
    // A billboard built from a texture has a zero axis and does not face the camera until it is
    // given an axis.
    WorldOrientedBillboard plain(white, 4, 2);
    EXPECT_EQ(plain.getAxis(), Vec3());
    EXPECT_FALSE(plain.isFaceCamera());
}

TEST_F(BillboardTest, TextureIsTransposedOnTheQuad) {
    // 2 x 2 texels, bottom row first; the one at s = 1, t = 0 is red.
    const std::vector<uint8_t> rgb = {0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 0};
    testsupport::writeBmp(dir.file("marked.bmp"), 2, 2, rgb);
    WorldOrientedBillboard quad(loadTexture(dir.file("marked.bmp")), 4, 2);
    // With the camera on +z, axis y gives an upright quad 4 wide along x and 2 high along y.
    quad.setAxis(0, 1, 0);
    quad.draw();
    // s runs up the quad and t across it: the red texel is the top-left
    // quarter, where the usual mapping would put it bottom right.
    const auto red = [](testsupport::Rgba p) { return p[0] > 240 && p[1] < 15 && p[2] < 15; };
    const auto green = [](testsupport::Rgba p) { return p[0] < 15 && p[1] > 240 && p[2] < 15; };
    // Each sample sits at the centre of one quarter; for example wx(-1) = 280 and wy(0.5) = 260.
    EXPECT_TRUE(red(readPixel(wx(-1), wy(0.5f))));
    EXPECT_TRUE(green(readPixel(wx(1), wy(-0.5f))));
    EXPECT_TRUE(green(readPixel(wx(1), wy(0.5f))));
    EXPECT_TRUE(green(readPixel(wx(-1), wy(-0.5f))));
    // 4 wide and 2 high.
    EXPECT_TRUE(lit(readPixel(wx(1.9f), wy(0.9f))));
    EXPECT_FALSE(lit(readPixel(wx(2.1f), wy(0))));
    EXPECT_FALSE(lit(readPixel(wx(0), wy(1.1f))));
}

TEST_F(BillboardTest, AlphaBlendsAndSizeMakesASquare) {
    // Against the blue clear, white at alpha 0.5 gives about 128 in red and green, and 0.5 * 255 +
    // 0.5 * 255 = 255 in blue.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    WorldOrientedBillboard quad(white, 4, 2);
    quad.setAxis(0, 1, 0);
    quad.setAlpha(0.5f);
    // Size 3 replaces the 4 x 2 shape with a 3 x 3 square, so its edges are at ±1.5: 1.4 is inside
    // and 1.6 is outside.
    quad.setSize(3);
    quad.draw();
    const auto p = readPixel(wx(0), wy(0));
    EXPECT_NEAR(p[0], 128, 2);
    EXPECT_NEAR(p[1], 128, 2);
    EXPECT_EQ(p[2], 255);
    EXPECT_NE(readPixel(wx(0), wy(1.4f))[0], 0);
    EXPECT_EQ(readPixel(wx(0), wy(1.6f))[0], 0);
    EXPECT_NE(readPixel(wx(1.4f), wy(0))[0], 0);
    EXPECT_EQ(readPixel(wx(1.6f), wy(0))[0], 0);
}

TEST_F(BillboardTest, FaceCameraBillboardKeepsItsPixelsAsTheCameraMoves) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60, 640.0 / 480.0, 0.1, 200);
    // Built from a file name with a position, this is a sky billboard. Its shots are expected to
    // match for any eye position, while the world billboard's shots are expected to change.
    WorldOrientedBillboard sky(dir.file("white.bmp").c_str(), Vec3(3, 1, -20), Vec3(), 4, 4);
    WorldOrientedBillboard world(white, 1, 1);
    world.setAxis(0, 1, 0);
    world.setPosition(Vec3(-3, 0, -10));

    std::vector<std::vector<uint8_t>> skyShots, worldShots;
    for (const Vec3& eye : {Vec3(0, 0, 0), Vec3(50, 20, -30)}) {
        look(eye, eye + Vec3(0, 0, -1), Vec3(0, 1, 0));
        glClear(GL_COLOR_BUFFER_BIT);
        sky.draw();
        skyShots.push_back(testsupport::readRegion(0, 0, 640, 480));
        glClear(GL_COLOR_BUFFER_BIT);
        world.draw();
        worldShots.push_back(testsupport::readRegion(0, 0, 640, 480));
    }
    EXPECT_EQ(skyShots[0], skyShots[1]);
    // The sky quad was drawn at all (upper right of the centre).
    look(Vec3(), Vec3(0, 0, -1), Vec3(0, 1, 0));
    glClear(GL_COLOR_BUFFER_BIT);
    sky.draw();
    // (3, 1, -20) projects about 240 / tan 30° ≈ 416 px per unit of x / -z: 3/20 of that is about
    // 62 px right and 1/20 about 21 px up. The sample sits just inside that point.
    EXPECT_TRUE(lit(readPixel(320 + 58, 240 + 19)));
    // A billboard at a world position moves on screen.
    EXPECT_NE(worldShots[0], worldShots[1]);
}

TEST_F(BillboardTest, ShotAlongWorldXSeenFromAboveLiesHorizontal) {
    // The 6 length is expected along x (lit at ±2.8, dark at 3.2) and the 0.5 width across y (dark
    // at 0.4).
    AxisAlignedBillboard shot(dir.file("white.bmp").c_str(), 0.5f, 6.0f);
    shot.setOrientation(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, -1));
    shot.setPosition(Vec3(0, 0, 0));
    shot.draw();
    EXPECT_TRUE(lit(readPixel(wx(2.8f), wy(0))));
    EXPECT_TRUE(lit(readPixel(wx(-2.8f), wy(0))));
    EXPECT_FALSE(lit(readPixel(wx(3.2f), wy(0))));
    EXPECT_FALSE(lit(readPixel(wx(0), wy(0.4f))));
    EXPECT_FALSE(lit(readPixel(wx(0), wy(2))));
}

TEST_F(BillboardTest, EveryDrawLeavesTheSameStateBehind) {
    AxisAlignedBillboard shot(dir.file("white.bmp").c_str(), 1, 3);
    shot.setOrientation(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, -1));
    WorldOrientedBillboard glow(white, 2, 2);
    glow.setAxis(0, 1, 0);
    Billboard* kinds[] = {&shot, &glow};
    for (Billboard* b : kinds) {
        // Each state is first set to the opposite of what is expected afterward, so the checks can
        // only pass if draw itself sets it.
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_COLOR_MATERIAL);
        glDisable(GL_LIGHTING);
        glEnable(GL_BLEND);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        const auto before = effectstest::matrix(GL_MODELVIEW_MATRIX);
        b->draw();
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
        GLint env = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
        EXPECT_EQ(env, GL_MODULATE);
        EXPECT_EQ(effectstest::matrix(GL_MODELVIEW_MATRIX), before);
        EXPECT_TRUE(lit(readPixel(320, 240)));
    }
}

// Degenerate cases must draw no pixel, leave the modelview unchanged and leave no NaN in the
// stored axis.
TEST_F(BillboardTest, DegenerateAxesDrawNothing) {
    struct Case {
        const char* what;
        Vec3 axis;
        Vec3 eye;
    };
    // The camera looks from `eye` toward the origin, where each billboard sits.
    const Case oriented[] = {
        {"no axis", Vec3(0, 0, 0), Vec3(0, 0, 10)},
        {"axis along the view", Vec3(0, 0, 3), Vec3(0, 0, 10)},
        {"no view direction", Vec3(0, 1, 0), Vec3(0, 0, 0)},
    };
    for (const Case& c : oriented) {
        SCOPED_TRACE(c.what);
        look(c.eye, Vec3(0, 0, 0), Vec3(0, 1, 0));
        if (c.eye == Vec3()) FixedCamera::getInstance()->setLookAt(0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        WorldOrientedBillboard b(white, 4, 4);
        b.setAxis(c.axis.x, c.axis.y, c.axis.z);
        const auto before = effectstest::matrix(GL_MODELVIEW_MATRIX);
        b.draw();
        EXPECT_FALSE(lit(readPixel(320, 240)));
        EXPECT_EQ(effectstest::matrix(GL_MODELVIEW_MATRIX), before);
        const Vec3 axis = b.getAxis();
        EXPECT_FALSE(std::isnan(axis.x) || std::isnan(axis.y) || std::isnan(axis.z));
    }
    const Case aligned[] = {
        {"axis at the camera", Vec3(0, 0, 1), Vec3(0, 0, 10)},
        {"camera on the billboard", Vec3(1, 0, 0), Vec3(0, 0, 0)},
    };
    for (const Case& c : aligned) {
        SCOPED_TRACE(c.what);
        look(Vec3(0, 0, 10), Vec3(0, 0, 0), Vec3(0, 1, 0));
        // Moving the camera after look() keeps the GL view at (0, 0, 10), while the billboard sees
        // the camera at c.eye. For the second case that puts the camera on the billboard's origin.
        FixedCamera::getInstance()->setPosition(c.eye.x, c.eye.y, c.eye.z);
        glClear(GL_COLOR_BUFFER_BIT);
        AxisAlignedBillboard shot(dir.file("white.bmp").c_str(), 4, 4);
        // The third vector is up × axis; for axis (0, 0, 1) this is (1, 0, 0).
        shot.setOrientation(c.axis, Vec3(0, 1, 0), Vec3(0, 1, 0).cross(c.axis));
        shot.draw();
        EXPECT_FALSE(lit(readPixel(320, 240)));
    }
    // The same billboards draw once the view gives them a face.
    look(Vec3(0, 0, 10), Vec3(0, 0, 0), Vec3(0, 1, 0));
    glClear(GL_COLOR_BUFFER_BIT);
    WorldOrientedBillboard b(white, 4, 4);
    b.setAxis(0, 1, 0);
    b.draw();
    EXPECT_TRUE(lit(readPixel(320, 240)));
}

}  // namespace

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <filesystem>

#include "core/Exceptions.h"
#include "graphics/TextureFactory.h"
#include "graphics/Thruster.h"
#include "tests/effects/EffectsTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"

namespace {

using effectstest::lit;
using testsupport::readPixel;

// The ship frame is the world frame; the view looks at it from +x with an
// orthographic projection of 40 pixels per unit, so world (y, z) lands at
// window (320 - 40 z, 240 + 40 y): the ship's back (-z) is to the right.
class ThrusterTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        testsupport::useTestSettings();
        effectstest::writeFlameTextures(dir.path());
        Thruster::releaseTextures();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-8, 8, -6, 6, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(10, 0, 0, 0, 0, 0, 0, 1, 0);
    }
    void TearDown() override {
        Thruster::releaseTextures();
        freeAllTextures();
        GlTest::TearDown();
    }
    static int windowX(float z) { return static_cast<int>(320 - 40 * z); }
    static int windowY(float y) { return static_cast<int>(240 + 40 * y); }

    testsupport::TempDir dir;
};

TEST_F(ThrusterTest, ThrottleDecidesWhichWayTheConesPoint) {
    struct Case {
        float throttle;
        bool behind;  // flame at z = -1
        bool ahead;   // flame at z = +1
    };
    const Case cases[] = {{1.0f, true, false}, {-1.0f, false, true}, {0.0f, false, false}, {0.5f, true, false}};
    testsupport::ScopedWorkingDir cwd(dir.path());
    Thruster thruster(Vec3(0, 0, 0), 1.0f, 2.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.throttle);
        glClear(GL_COLOR_BUFFER_BIT);
        thruster.draw(c.throttle);
        EXPECT_EQ(lit(readPixel(windowX(-1), windowY(0))), c.behind);
        EXPECT_EQ(lit(readPixel(windowX(1), windowY(0))), c.ahead);
    }
}

TEST_F(ThrusterTest, FlameLengthGrowsWithTheThrottle) {
    testsupport::ScopedWorkingDir cwd(dir.path());
    Thruster thruster(Vec3(0, 0, 0), 1.0f, 2.0f);
    // The outer cone is 6 radii long at throttle 1: z = -5 is inside at
    // throttle 1 and beyond the tip at throttle 0.5.
    thruster.draw(1.0f);
    EXPECT_TRUE(lit(readPixel(windowX(-5.5f), windowY(0))));
    glClear(GL_COLOR_BUFFER_BIT);
    thruster.draw(0.5f);
    EXPECT_FALSE(lit(readPixel(windowX(-5.5f), windowY(0))));
    EXPECT_TRUE(lit(readPixel(windowX(-2.5f), windowY(0))));
}

TEST_F(ThrusterTest, TwoFlamesInOneShipFrameEachLandAtTheirEnginePoint) {
    testsupport::ScopedWorkingDir cwd(dir.path());
    Thruster upper(Vec3(0, 2, 0), 0.5f, 1.0f);
    Thruster lower(Vec3(0, -2, 0), 0.5f, 1.0f);
    const auto before = effectstest::matrix(GL_MODELVIEW_MATRIX);
    glPushMatrix();  // as the ship does around its flames
    upper.draw(1.0f);
    EXPECT_EQ(effectstest::matrix(GL_MODELVIEW_MATRIX), before);
    lower.draw(1.0f);
    EXPECT_EQ(effectstest::matrix(GL_MODELVIEW_MATRIX), before);
    glPopMatrix();
    EXPECT_TRUE(lit(readPixel(windowX(-0.5f), windowY(2))));
    EXPECT_TRUE(lit(readPixel(windowX(-0.5f), windowY(-2))));
    EXPECT_FALSE(lit(readPixel(windowX(-0.5f), windowY(0))));
    EXPECT_FALSE(lit(readPixel(windowX(0.5f), windowY(-2))));
}

TEST_F(ThrusterTest, FlameBlendsTheTwoTexturesAndSwitchesBlendingAndTexturingOff) {
    testsupport::ScopedWorkingDir cwd(dir.path());
    Thruster thruster(Vec3(0, 0, 0), 1.0f, 2.0f);
    glDisable(GL_TEXTURE_2D);
    thruster.draw(1.0f);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    // Where both cones cover the pixel, each cone's far and near sides are
    // blended in turn: the orange inner cone twice at 0.97, then the blue
    // outer cone twice at 0.7.
    const double inner = 0.97 + 0.03 * 0.97;
    const double keep = 0.3 * 0.3;
    const auto p = readPixel(windowX(-1), windowY(0));
    EXPECT_NEAR(p[0], keep * inner * 255, 4);
    EXPECT_NEAR(p[1], keep * inner * 128, 4);
    EXPECT_NEAR(p[2], (1 - keep) * 255, 4);
}

TEST_F(ThrusterTest, TexturesAreLoadedOnceUntilReleased) {
    testsupport::ScopedWorkingDir cwd(dir.path());
    Thruster first(Vec3(0, 0, 0), 1.0f, 1.0f);
    // The building constructor leaves the decal environment behind.
    GLint env = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    EXPECT_EQ(env, GL_DECAL);
    // With the cache emptied and the files gone, only a thruster that loads
    // again can notice.
    freeAllTextures();
    std::filesystem::remove(dir.file("thruster.bmp"));
    std::filesystem::remove(dir.file("thrusterp.bmp"));
    EXPECT_NO_THROW(Thruster second(Vec3(0, 0, 0), 1.0f, 1.0f));
    Thruster::releaseTextures();
    EXPECT_THROW(Thruster third(Vec3(0, 0, 0), 1.0f, 1.0f), FileNotFoundException);
    effectstest::writeFlameTextures(dir.path());
    Thruster fourth(Vec3(0, 0, 0), 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    fourth.draw(1.0f);
    EXPECT_TRUE(lit(readPixel(windowX(-1), windowY(0))));
}

}  // namespace

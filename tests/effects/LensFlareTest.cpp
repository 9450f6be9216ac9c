/*
 * Renders LensFlare in a live GL context and reads pixels back. The camera sits at (5, 0, 0)
 * looking along -z with a 60-degree perspective over 640 x 480, and the sun is a DiffuseLight
 * given as an offset from the camera, which project and offsetAt turn into and from window points.
 * The tests check that a visible sun glows, that the far line shows only with cockpit details, and
 * that nothing is drawn for an absent, behind, off-window or depth-covered sun. They also check
 * what render leaves in GL state, and that building a flare throws when one picture file is gone.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "core/Exceptions.h"
#include "core/Settings.h"
#include "graphics/DiffuseLight.h"
#include "graphics/LightManager.h"
#include "graphics/TextureFactory.h"
#include "tests/effects/EffectsTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"
#include "world/effects/LensFlare.h"

namespace {

using effectstest::lit;
using testsupport::readPixel;

// No colour anywhere in the window.
bool blank() {
    // Pixels come back as RGBA, four bytes each; alpha is skipped so only colour counts.
    const auto pixels = testsupport::readRegion(0, 0, 640, 480);
    for (size_t i = 0; i < pixels.size(); i += 4)
        if (pixels[i] || pixels[i + 1] || pixels[i + 2]) return false;
    return true;
}

// The camera sits at (5, 0, 0) looking along -z; the sun is an offset from it.
class LensFlareTest : public testsupport::GlTest {
protected:
    // Four white 16 x 16 pictures are written, and the working directory moves into the folder
    // before the flare is built; MissingPictureThrows shows construction needs these files.
    void SetUp() override {
        GlTest::SetUp();
        testsupport::useTestSettings();
        for (const char* name : {"Halo.bmp", "HardGlow.bmp", "BigGlow.bmp", "Streaks.bmp"})
            testsupport::writeBmp(dir.file(name), 16, 16, effectstest::solidRgb(16, 255, 255, 255));
        cwd = std::make_unique<testsupport::ScopedWorkingDir>(dir.path());
        flare = std::make_unique<LensFlare>();
        FixedCamera* camera = FixedCamera::getInstance();
        camera->setPosition(5, 0, 0);
        camera->setLookAt(5, 0, -1);
        camera->setUp(0, 1, 0);
        Camera::setCurrent(camera);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The aspect 640 / 480 matches the window, so project and offsetAt agree with the pixels
        // read.
        gluPerspective(60, 640.0 / 480.0, 0.1, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The camera's view is applied after the identity load, so the modelview holds only the
        // camera transform that project and offsetAt read.
        camera->apply();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        LightManager::getInstance().clear();
        // Cockpit details are on by default here so the full flare line is drawn; TearDown turns
        // them off again.
        Settings::instance()->setCockpitDetails(true);
    }
    void TearDown() override {
        LightManager::getInstance().clear();
        Camera::setCurrent(nullptr);
        flare.reset();
        cwd.reset();
        freeAllTextures();
        Settings::instance()->setCockpitDetails(false);
        // RenderRestoresStatesMatricesAndTheModelViewMode shows render leaves GL_CULL_FACE
        // enabled, so it is switched off for the next test along with scissoring.
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        GlTest::TearDown();
    }
    void setSun(const Vec3& offset) {
        // The light at index 0 is yellowish white and placed at the offset.
        sun = std::make_unique<DiffuseLight>(0, Color(1.0f, 0.9f, 0.7f), offset);
        LightManager::getInstance().addLight(sun.get());
    }
    // The sun's window point as the current matrices place it.
    static Vec3 project(const Vec3& offset) {
        GLdouble mv[16], pr[16];
        GLint vp[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, mv);
        glGetDoublev(GL_PROJECTION_MATRIX, pr);
        glGetIntegerv(GL_VIEWPORT, vp);
        GLdouble x, y, z;
        // Adding the camera's x of 5 turns the offset into a world point; y and z need nothing
        // because the camera sits at y = 0, z = 0.
        gluProject(offset.x + 5, offset.y, offset.z, mv, pr, vp, &x, &y, &z);
        return Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    }
    // The sun offset that projects to that window point (depth 0.99).
    static Vec3 offsetAt(double winX, double winY) {
        GLdouble mv[16], pr[16];
        GLint vp[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, mv);
        glGetDoublev(GL_PROJECTION_MATRIX, pr);
        glGetIntegerv(GL_VIEWPORT, vp);
        GLdouble x, y, z;
        // Window depth 0.99 puts the point far along the ray but inside the far plane; 5 is then
        // taken back off x to give an offset.
        gluUnProject(winX, winY, 0.99, mv, pr, vp, &x, &y, &z);
        return Vec3(static_cast<float>(x - 5), static_cast<float>(y), static_cast<float>(z));
    }
    // Hides the sun's pixel (or a neighbour) behind a depth of 0.
    static void coverPixel(int x, int y) {
        // The scissor box limits the depth clear to one pixel; a depth of 0 there is nearer than
        // anything, which the flare treats as the sun being hidden.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, 1, 1);
        glClearDepth(0.0);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Clear depth goes back to 1 so later depth clears reset the buffer normally.
        glClearDepth(1.0);
        glDisable(GL_SCISSOR_TEST);
    }

    testsupport::TempDir dir;
    std::unique_ptr<testsupport::ScopedWorkingDir> cwd;
    std::unique_ptr<LensFlare> flare;
    std::unique_ptr<DiffuseLight> sun;
};

// This offset projects to the lower left of the window, which the asserts in the first test
// confirm.
const Vec3 kSunOffset(-40, -25, -100);

TEST_F(LensFlareTest, VisibleSunGlowsAndCockpitDetailsAddTheLine) {
    setSun(kSunOffset);
    const Vec3 s = project(kSunOffset);
    // These asserts keep both s.x + 70 and the t = 1.56 point inside the window, so the pixel
    // reads are meaningful.
    ASSERT_GT(s.x, 20);
    ASSERT_LT(s.y, 200);
    const Vec3 centre(320, 240, 0);
    // Same construction as flarePointAt: t = 1.56 runs past the centre, away from the sun.
    const Vec3 far = s + (centre - s) * 1.56f;
    for (bool details : {true, false}) {
        SCOPED_TRACE(details);
        Settings::instance()->setCockpitDetails(details);
        glClear(GL_COLOR_BUFFER_BIT);
        flare->render();
        EXPECT_TRUE(lit(readPixel(static_cast<int>(s.x), static_cast<int>(s.y))));
        // That far point must be lit exactly when cockpit details are on.
        EXPECT_EQ(lit(readPixel(static_cast<int>(far.x), static_cast<int>(far.y))), details);
        // Glows at the sun are at most 8 x 16 pixels wide.
        EXPECT_FALSE(lit(readPixel(static_cast<int>(s.x) + 70, static_cast<int>(s.y))));
    }
}

TEST_F(LensFlareTest, HiddenOrAbsentSunDrawsNothing) {
    struct Case {
        const char* what;
        bool hasSun;
        Vec3 offset;
        bool coverSunPixel;
    };
    const Case cases[] = {
        {"no sun", false, kSunOffset, false},
        {"behind the camera", true, Vec3(40, 25, 100), false},
        {"right of the window", true, Vec3(300, 0, -100), false},
        {"below the window", true, Vec3(0, -300, -100), false},
        {"one covered pixel", true, kSunOffset, true},
        // Truncated, these would read the depth of column 0 or row 0.
        {"just left of the window", true, offsetAt(-0.5, 200), false},
        {"just below the window", true, offsetAt(200, -0.5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lights are cleared before each case so only this case's sun, or none, is present.
        LightManager::getInstance().clear();
        if (c.hasSun) setSun(c.offset);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (c.coverSunPixel) {
            const Vec3 s = project(c.offset);
            // The covered pixel is the truncated window point of the sun, the same pixel the
            // flare's visibility test must read.
            coverPixel(static_cast<int>(s.x), static_cast<int>(s.y));
        }
        flare->render();
        EXPECT_TRUE(blank());
    }
    // Covering the pixel beside the sun's does not hide it.
    LightManager::getInstance().clear();
    setSun(kSunOffset);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Vec3 s = project(kSunOffset);
    // One pixel to the right is covered instead; the flare must still draw, so the visibility test
    // reads only the sun's own pixel.
    coverPixel(static_cast<int>(s.x) + 1, static_cast<int>(s.y));
    flare->render();
    EXPECT_FALSE(blank());
    // Just inside the window's first column the sun shows.
    LightManager::getInstance().clear();
    // Window x 0.5 lies inside column 0; the glow then reaches pixel (2, 200).
    setSun(offsetAt(0.5, 200));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    flare->render();
    EXPECT_TRUE(lit(readPixel(2, 200)));
}

TEST_F(LensFlareTest, RenderRestoresStatesMatricesAndTheModelViewMode) {
    struct Case {
        const char* what;
        Vec3 offset;
    };
    const Case cases[] = {{"drawn", kSunOffset}, {"behind", Vec3(0, 0, 100)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LightManager::getInstance().clear();
        setSun(c.offset);
        // Each case disables these four capabilities and enables blending, so the expectations
        // show what render itself leaves behind.
        for (GLenum cap : {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_CULL_FACE, GL_LIGHTING}) glDisable(cap);
        glEnable(GL_BLEND);
        // Both matrices are copied before render and compared exactly afterwards, so any
        // unbalanced push or pop shows.
        const auto modelView = effectstest::matrix(GL_MODELVIEW_MATRIX);
        const auto projection = effectstest::matrix(GL_PROJECTION_MATRIX);
        flare->render();
        for (GLenum cap : {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_CULL_FACE, GL_LIGHTING}) EXPECT_TRUE(glIsEnabled(cap));
        EXPECT_EQ(effectstest::matrix(GL_MODELVIEW_MATRIX), modelView);
        EXPECT_EQ(effectstest::matrix(GL_PROJECTION_MATRIX), projection);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
    }
}

TEST_F(LensFlareTest, MissingPictureThrows) {
    std::filesystem::remove(dir.file("Streaks.bmp"));
    // Textures loaded by the fixture's flare are dropped, so a second LensFlare must load its
    // pictures again and meet the missing file.
    freeAllTextures();
    EXPECT_THROW(LensFlare second, FileNotFoundException);
}

}  // namespace

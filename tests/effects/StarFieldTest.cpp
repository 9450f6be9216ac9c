/*
 * Checks how StarField draws its sky box, background layer, star points and dust points, and how
 * its dust drifts, against a live GL context in a temporary working folder. SetUp writes solid
 * sky-box faces (green sides, red top, blue bottom) and a grey background texture. It also sets an
 * orthographic projection that holds the whole box, seeds the game random generator and makes the
 * cockpit camera current, following an Object3d. Point tests count and colour points through GL
 * feedback mode without reading pixels; pixel tests read the window centre. TearDown puts back the
 * nebula switch, resolution, clock and cameras that the tests change.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <array>
#include <vector>

#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "core/Constants.h"
#include "core/GameRandom.h"
#include "core/Settings.h"
#include "core/Timer.h"
#include "graphics/TextureFactory.h"
#include "tests/effects/EffectsTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"
#include "world/Object3d.h"
#include "world/effects/StarField.h"

namespace {

using effectstest::solidRgb;

// One point of a feedback buffer: its colour.
using FeedbackColor = std::array<float, 4>;

// Draws the field in feedback mode and returns the colour of every point in
// the order drawn (vertices of GL_3D_COLOR: x, y, z, r, g, b, a).
std::vector<FeedbackColor> feedbackPoints(StarField& field) {
    // A 128 field's 3840 points take 30720 floats (a token plus 7 values each), which leaves the
    // rest of the buffer for the sky box polygons.
    std::vector<GLfloat> buffer(200000);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    field.draw();
    // Going back to render mode returns how many floats were written, or a negative value if the
    // buffer overflowed; then the loop reads nothing.
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "feedback buffer too small";
    std::vector<FeedbackColor> points;
    const int vertex = 7;
    for (GLint i = 0; i < used;) {
        // Each record starts with a token stored as a float, and the token decides how many values
        // follow it.
        const GLint token = static_cast<GLint>(buffer[i++]);
        switch (token) {
            case GL_POINT_TOKEN:
                // A point's colour comes after its three window coordinates, at offsets 3 to 6
                // past the token.
                points.push_back({buffer[i + 3], buffer[i + 4], buffer[i + 5], buffer[i + 6]});
                i += vertex;
                break;
            case GL_LINE_TOKEN:
            case GL_LINE_RESET_TOKEN: i += 2 * vertex; break;
            case GL_POLYGON_TOKEN: {
                // A polygon record gives its vertex count first, then that many 7-float vertices.
                const GLint n = static_cast<GLint>(buffer[i++]);
                i += n * vertex;
                break;
            }
            case GL_BITMAP_TOKEN:
            case GL_DRAW_PIXEL_TOKEN:
            case GL_COPY_PIXEL_TOKEN: i += vertex; break;
            case GL_PASS_THROUGH_TOKEN: i += 1; break;
            // After an unknown token the offsets of later records can no longer be found, so
            // parsing stops and returns the points gathered so far.
            default: ADD_FAILURE() << "unknown feedback token " << token; return points;
        }
    }
    return points;
}

class StarFieldTest : public testsupport::GlFolderTest {
protected:
    void SetUp() override {
        GlFolderTest::SetUp();
        effectstest::writeSolidPng(dir.file("stars_sides.png"), 0, 255, 0);
        effectstest::writeSolidPng(dir.file("stars_top.png"), 255, 0, 0);
        effectstest::writeSolidPng(dir.file("stars_bottom.png"), 0, 0, 255);
        testsupport::writeBmp(dir.file("back.bmp"), 4, 4, solidRgb(4, 40, 40, 40));
        background = loadTexture("back.bmp");
        // The projection holds the whole sky box.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-50, 50, -50, 50, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        // The fixed seed makes the scattered points the same on every run.
        seedGameRand(3);
        // The cockpit camera shows dust; it looks along the followed object.
        Camera::setTarget(&followed);
        Camera::setCurrent(CockpitCamera::getInstance());
    }
    void TearDown() override {
        Camera::setTarget(nullptr);
        Camera::setCurrent(nullptr);
        // The nebula switch and resolution live in the shared Settings instance, so they are reset
        // here for the next test.
        Settings::instance()->setNebula(true);
        Settings::instance()->setResolution("640x480:16");
        testsupport::restoreClock();
        GlFolderTest::TearDown();
    }
    // Puts the fixed camera at the origin, looking along direction; in the first test's table this
    // camera draws no dust points, while the cockpit camera does.
    static void useFixedCamera(Vec3 direction, Vec3 up) {
        FixedCamera* camera = FixedCamera::getInstance();
        camera->setPosition(0, 0, 0);
        camera->setLookAt(direction.x, direction.y, direction.z);
        camera->setUp(up.x, up.y, up.z);
        Camera::setCurrent(camera);
    }

    Texture* background = nullptr;
    Object3d followed;
};

TEST_F(StarFieldTest, PointsDrawnDependOnTheNebulaSwitchAndTheCamerasDust) {
    struct Case {
        bool nebula;
        bool dustCamera;
        bool showStars;
        size_t points;
    };
    // A 128 field has 3840 points, 640 of them dust. With the nebula on, only the dust is drawn. A
    // camera without dust drops those 640 points (3840 - 640 = 3200). With showStars false, no
    // points are drawn at all.
    const Case cases[] = {
        {true, true, true, 640}, {true, false, true, 0},   {false, true, true, 3840},
        {false, false, true, 3200}, {false, true, false, 0}, {true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "nebula " << c.nebula << " dust " << c.dustCamera << " stars "
                                        << c.showStars);
        Settings::instance()->setNebula(c.nebula);
        if (c.dustCamera)
            Camera::setCurrent(CockpitCamera::getInstance());
        else
            useFixedCamera(Vec3(0, 0, 1), Vec3(0, 1, 0));
        StarField field(128, background, c.showStars);
        // The star count is the same in every case; only what gets drawn changes.
        EXPECT_EQ(field.getStarCount(), 3840);
        EXPECT_EQ(feedbackPoints(field).size(), c.points);
    }
}

TEST_F(StarFieldTest, ColourBandsFollowThePointIndex) {
    Settings::instance()->setNebula(false);
    StarField field(128, background, true);
    const int a = field.getDustCount();
    ASSERT_EQ(a, 640);
    // The first band is drawn in whatever colour is current, so a known colour is set before
    // drawing.
    glColor4f(0.3f, 0.6f, 0.9f, 1.0f);
    const auto points = feedbackPoints(field);
    ASSERT_EQ(points.size(), 3840u);
    struct Band {
        int i;
        FeedbackColor color;
    };
    // Each band's first and last index: points 0 to a keep the current colour, new bands begin at
    // a+1, 2a+1, 3a+1, 4a+1 and 5a+1 (3201), and the last band runs to the final point, 3839.
    const Band bands[] = {
        {0, {0.3f, 0.6f, 0.9f, 1}},     {a, {0.3f, 0.6f, 0.9f, 1}},     {a + 1, {0.7f, 0.7f, 0.1f, 1}},
        {2 * a, {0.7f, 0.7f, 0.1f, 1}}, {2 * a + 1, {0.9f, 0, 0.9f, 1}}, {3 * a + 1, {0.8f, 0, 0.8f, 1}},
        {4 * a + 1, {0.7f, 0, 0.7f, 1}}, {5 * a + 1, {0.9f, 0.9f, 0.9f, 1}}, {3839, {0.9f, 0.9f, 0.9f, 1}},
    };
    for (const Band& b : bands) {
        SCOPED_TRACE(b.i);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(points[static_cast<size_t>(b.i)][k], b.color[k], 1e-3);
    }
}

TEST_F(StarFieldTest, PointSizeFollowsTheDisplayWidth) {
    struct Case {
        const char* resolution;
        float size;
    };
    const bool extension = GLEW_EXT_point_parameters;
    // Without the point-parameter extension the size is a fixed 2. With it, the size scales with
    // display width at 0.0034375 per pixel: 1024 x 0.0034375 = 3.52 and 800 x 0.0034375 = 2.75.
    const Case cases[] = {{"1024x768:32", extension ? 3.52f : 2.0f}, {"800x600:16", extension ? 2.75f : 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resolution);
        Settings::instance()->setResolution(c.resolution);
        StarField field(4, background, true);
        field.draw();
        GLfloat size = 0;
        glGetFloatv(GL_POINT_SIZE, &size);
        EXPECT_FLOAT_EQ(size, c.size);
        // Attenuation coefficients (1, 0, 0) keep the point size the same at every distance.
        if (extension) {
            GLfloat attenuation[3] = {};
            glGetFloatv(GL_DISTANCE_ATTENUATION_EXT, attenuation);
            EXPECT_EQ(attenuation[0], 1.0f);
            EXPECT_EQ(attenuation[1], 0.0f);
            EXPECT_EQ(attenuation[2], 0.0f);
        }
    }
}

TEST_F(StarFieldTest, DrawLeavesTheListedStateBehind) {
    for (bool nebula : {true, false}) {
        SCOPED_TRACE(nebula);
        Settings::instance()->setNebula(nebula);
        StarField field(8, background, true);
        // This state is the opposite of what draw should leave, so each check below shows that
        // draw set the state rather than inherited it.
        glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glLoadIdentity();
        glTranslatef(1, 2, 3);
        const auto before = effectstest::matrix(GL_MODELVIEW_MATRIX);
        field.draw();
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(effectstest::matrix(GL_MODELVIEW_MATRIX), before);
        GLfloat color[4];
        glGetFloatv(GL_CURRENT_COLOR, color);
        // The current colour ends as opaque white, not the colour set before drawing.
        EXPECT_EQ(std::vector<float>(color, color + 4), (std::vector<float>{1, 1, 1, 1}));
        GLint env = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
        EXPECT_EQ(env, GL_MODULATE);
    }
}

TEST_F(StarFieldTest, LookingDownShowsTopAndLookingUpShowsBottom) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A perspective view from the origin, so the window centre shows the face the camera looks at.
    gluPerspective(60, 640.0 / 480.0, 0.1, 200);
    glMatrixMode(GL_MODELVIEW);
    struct Case {
        const char* what;
        Vec3 direction;
        Vec3 up;
        std::array<int, 3> color;
    };
    // The background layer covers only the sides, and like every face it is
    // drawn twice: 2 x 0.75 x 40 on top of the sides' own colour.
    const int extra = 60;
    // Looking down shows the red top face and looking up the blue bottom face. Sideways shows the
    // green sides with 60 added to red and blue, while green is already at 255.
    const Case cases[] = {
        {"down", Vec3(0, -1, 0), Vec3(0, 0, 1), {255, 0, 0}},
        {"up", Vec3(0, 1, 0), Vec3(0, 0, 1), {0, 0, 255}},
        {"ahead", Vec3(0, 0, 1), Vec3(0, 1, 0), {extra, 255, extra}},
        {"left", Vec3(-1, 0, 0), Vec3(0, 1, 0), {extra, 255, extra}},
    };
    // With showStars false no points land on the centre pixel, so only the sky box and its layer
    // are drawn there.
    StarField field(4, background, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useFixedCamera(c.direction, c.up);
        glClear(GL_COLOR_BUFFER_BIT);
        glLoadIdentity();
        field.draw();
        const auto p = testsupport::readPixel(320, 240);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], c.color[k], 3) << k;
    }
}

TEST_F(StarFieldTest, DustDriftsAgainstTheFollowedObjectAndNothingElseMoves) {
    // A fake frame of 500 ms, so each update below advances half a second.
    testsupport::startFakeFrame(1500, 500);
    ASSERT_FLOAT_EQ(Timer::frameSeconds(), 0.5f);

    StarField field(8, background, true);
    const std::vector<Vec3> start = field.getStars();
    const int dust = field.getDustCount();
    ASSERT_EQ(dust, 40);
    // Every scattered point starts inside the cube from -10 to 10 on each axis.
    for (const Vec3& p : start) {
        ASSERT_GE(p.x, -10.0f);
        ASSERT_LE(p.x, 10.0f);
        ASSERT_GE(p.y, -10.0f);
        ASSERT_LE(p.y, 10.0f);
        ASSERT_GE(p.z, -10.0f);
        ASSERT_LE(p.z, 10.0f);
    }

    // Nothing followed: nothing moves.
    Camera::setTarget(nullptr);
    // With no followed object, update leaves every point where it was.
    field.update();
    EXPECT_EQ(field.getStars(), start);

    // Flying along +x at 12 units per second for half a second: the dust
    // moves 1 unit along -x.
    followed.setOrientation(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, -1));
    followed.setSpeedRaw(12.0f);
    Camera::setTarget(&followed);
    // These turning calls come before update, yet no point's y or z and not the field's forward
    // direction may change, as the checks below show.
    field.yawPositive();
    field.rollPositive();
    field.update();
    EXPECT_FLOAT_EQ(field.getDustStep(), 1.0f);
    const auto& moved = field.getStars();
    for (int i = 0; i < field.getStarCount(); ++i) {
        SCOPED_TRACE(i);
        Vec3 want = start[static_cast<size_t>(i)];
        // Only the first dust points move. A dust point pushed below -10 comes back 20 units
        // higher, so -9.5 ends at -10.5 + 20 = 9.5.
        if (i < dust) {
            want.x -= 1.0f;
            if (want.x < -10.0f) want.x += 20.0f;
        }
        EXPECT_NEAR(moved[static_cast<size_t>(i)].x, want.x, 1e-5);
        EXPECT_EQ(moved[static_cast<size_t>(i)].y, want.y);
        EXPECT_EQ(moved[static_cast<size_t>(i)].z, want.z);
    }
    // The field itself neither moves nor turns.
    EXPECT_EQ(field.getPosition(), Vec3());
    // It is compared with a fresh field's forward, since the turning calls above must have left it
    // unchanged.
    EXPECT_EQ(field.getForward(), StarField(1, background, false).getForward());
}

}  // namespace

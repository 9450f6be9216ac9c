/*
 * Checks, with a real GL context, what each camera kind's apply leaves in the model-view matrix
 * and in the followed craft's visibility, and how ReticleSquare draws. viewFromMatrix recovers the
 * eye and view direction from the matrix, so each case compares vectors rather than raw matrix
 * values. The current camera and the target are static and shared by every kind, so TearDown puts
 * back no target and the cockpit camera. The reticle tests draw in a pixel projection and probe
 * small pixel boxes for lit pixels.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <string>

#include "cockpit/Cameras.h"
#include "graphics/ReticleSquare.h"
#include "tests/scene/SceneDoubles.h"
#include "tests/support/GlTest.h"
#include "world/CameraPoseSource.h"

namespace {

using scenetest::EyeObject;
using scenetest::SizedObject;
using testsupport::readPixel;

class CameraGlTest : public testsupport::GlTest {
protected:
    void TearDown() override {
        Camera::setTarget(nullptr);
        Camera::setCurrent(CockpitCamera::getInstance());
        GlTest::TearDown();
    }
};

// The eye and view direction held by the current model-view matrix.
void viewFromMatrix(Vec3& eye, Vec3& direction) {
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    float t0 = m[12], t1 = m[13], t2 = m[14];
    eye = Vec3(-(m[0] * t0 + m[1] * t1 + m[2] * t2), -(m[4] * t0 + m[5] * t1 + m[6] * t2),
               -(m[8] * t0 + m[9] * t1 + m[10] * t2));
    direction = Vec3(-m[2], -m[6], -m[10]);
}

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The eight camera singletons, used in turn by the tests below.
Camera* allKinds[] = {CockpitCamera::getInstance(), BackCamera::getInstance(),
                      LeftCamera::getInstance(),    RightCamera::getInstance(),
                      ChaseCamera::getInstance(),   AutoPilotCamera::getInstance(),
                      FixedCamera::getInstance(),   TurretCamera::getInstance()};

TEST_F(CameraGlTest, EveryKindAppliesWithoutGlErrors) {
    // The fixed camera is given a valid pose, so it can apply even without a target.
    FixedCamera::getInstance()->setPosition(0, 0, -10);
    FixedCamera::getInstance()->setLookAt(0, 0, 0);
    FixedCamera::getInstance()->setUp(0, 1, 0);
    EyeObject craft(Vec3(4, 2, 10), Vec3(0, 1, 2));
    craft.setPosition(1, 2, 3);
    for (Object3d* followed : {static_cast<Object3d*>(nullptr), static_cast<Object3d*>(&craft)}) {
        Camera::setTarget(followed);
        for (Camera* c : allKinds) {
            Camera::setCurrent(c);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            // Captured output is searched for a "GL error" report.
            testing::internal::CaptureStdout();
            c->apply();
            std::string out = testing::internal::GetCapturedStdout();
            EXPECT_EQ(out.find("GL error"), std::string::npos) << out;
            Vec3 eye, dir;
            viewFromMatrix(eye, dir);
            EXPECT_TRUE(std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z));
            EXPECT_NEAR(dir.length(), 1.0f, 1e-3f);
            // The fixed camera keeps its own pose, so it is left out of the origin check.
            if (!followed && c != FixedCamera::getInstance()) {
                // Nothing to follow: from the origin along +z.
                expectNear(eye, Vec3());
                expectNear(dir, Vec3(0, 0, 1));
            }
        }
    }
}

TEST_F(CameraGlTest, ViewsOfAFollowedCraftTable) {
    EyeObject craft(Vec3(4, 2, 10), Vec3(0, 1, 2));
    craft.setPosition(10, 0, 0);
    craft.rotateBy(0, 90, 0);  // along +x, side -z; eye at (10, 1, 2)
    Camera::setTarget(&craft);
    struct Case {
        Camera* camera;
        Vec3 eye;
        Vec3 direction;
        bool visibleAfter;
    } cases[] = {
        {CockpitCamera::getInstance(), Vec3(10, 1, 2), Vec3(1, 0, 0), false},
        {BackCamera::getInstance(), Vec3(10, 1, 2), Vec3(-1, 0, 0), false},
        {LeftCamera::getInstance(), Vec3(10, 1, 2), Vec3(0, 0, -1), false},
        {RightCamera::getInstance(), Vec3(10, 1, 2), Vec3(0, 0, 1), false},
        // 16 behind, lifted by H = 2 / 2 + 2.
        {ChaseCamera::getInstance(), Vec3(-6, 3, 0), Vec3(1, 0, 0), true},
    };
    for (const auto& c : cases) {
        // Visibility is first set to the opposite of the expected result, so each case proves that
        // apply changed it.
        craft.setVisible(!c.visibleAfter);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        Camera::setCurrent(c.camera);
        c.camera->apply();
        Vec3 eye, dir;
        viewFromMatrix(eye, dir);
        expectNear(eye, c.eye);
        expectNear(dir, c.direction);
        EXPECT_EQ(craft.isVisible(), c.visibleAfter);
    }
    // The chase eye and its reported position differ by up x H.
    glLoadIdentity();
    ChaseCamera::getInstance()->apply();
    Vec3 eye, dir;
    viewFromMatrix(eye, dir);
    // getPosition leaves out the lift of 3 along the craft's up, which apply adds to the eye.
    expectNear(eye - ChaseCamera::getInstance()->getPosition(), craft.getUp() * 3.0f);
}

TEST_F(CameraGlTest, FixedCameraLeavesTheCraftAsItWas) {
    SizedObject craft(Vec3(4, 2, 10));
    Camera::setTarget(&craft);
    CockpitCamera::getInstance()->apply();
    // The cockpit view hides the craft. Applying the fixed camera must leave it hidden, and the
    // chase camera then shows it.
    EXPECT_FALSE(craft.isVisible());
    FixedCamera::getInstance()->setPosition(0, 50, 0);
    FixedCamera::getInstance()->setLookAt(0, 0, 0);
    FixedCamera::getInstance()->setUp(0, 0, 1);
    glLoadIdentity();
    FixedCamera::getInstance()->apply();
    EXPECT_FALSE(craft.isVisible());
    Vec3 eye, dir;
    viewFromMatrix(eye, dir);
    expectNear(eye, Vec3(0, 50, 0));
    // Looking from (0, 50, 0) at the origin gives the direction straight down.
    expectNear(dir, Vec3(0, -1, 0));
    ChaseCamera::getInstance()->apply();
    EXPECT_TRUE(craft.isVisible());
}

// A turret double that looks up from (1, 2, 3).
class TurretDouble : public SizedObject, public CameraPoseSource {
public:
    // Fixed pose: forward +y, up -z, right -x, eye at (1, 2, 3).
    void cameraPose(Vec3& forward, Vec3& up, Vec3& right, Vec3& eye) override {
        forward = Vec3(0, 1, 0);
        up = Vec3(0, 0, -1);
        right = Vec3(-1, 0, 0);
        eye = Vec3(1, 2, 3);
    }
};

TEST_F(CameraGlTest, TurretCameraLooksThroughThePose) {
    TurretDouble turret;
    SizedObject ship(Vec3(4, 2, 10));
    Camera::setTarget(&ship);
    TurretCamera* cam = TurretCamera::getInstance();
    cam->setTurret(&turret);
    Camera::setCurrent(cam);
    glLoadIdentity();
    cam->apply();
    EXPECT_FALSE(ship.isVisible());
    Vec3 eye, dir;
    viewFromMatrix(eye, dir);
    expectNear(eye, Vec3(1, 2, 3));
    expectNear(dir, Vec3(0, 1, 0));
    // The camera reports the pose's vectors exactly, and hides the followed ship.
    EXPECT_EQ(cam->getPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(cam->getRight(), Vec3(-1, 0, 0));
    EXPECT_EQ(cam->getUp(), Vec3(0, 0, -1));
    EXPECT_EQ(cam->getDirection(), Vec3(0, 1, 0));
    // The turret is a local, while the camera singleton outlives the test.
    cam->setTurret(nullptr);
}

// Lit pixels of the window inside [x0, x1] x [y0, y1].
bool anyLit(int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            auto p = readPixel(x, y);
            if (p[0] || p[1] || p[2]) return true;
        }
    return false;
}

TEST_F(CameraGlTest, ReticleDrawModesTable) {
    // Square 40 wide around (320, 240): left 300, right 340, bottom 220, top 260.
    struct Case {
        bool fullSquare;
        bool ticks;
        bool midEdge;   // middle of the left edge
        bool cornerArm; // the left edge 5 above the bottom corner
        bool tick;      // on the diagonal cutting the corner
    } cases[] = {
        {true, false, true, true, false},
        {false, false, false, true, false},  // brackets
        {false, true, false, false, true},   // ticks win over the full square
        {true, true, false, false, true},
    };
    for (const auto& c : cases) {
        // Each case starts from the reset GL state, so drawing from an earlier case can affect
        // nothing here.
        testsupport::resetGlState();
        testsupport::setPixelProjection();
        ReticleSquare s;
        s.set(320, 240, 40, 10);
        glColor3f(0, 1, 0);
        s.draw(1000, 1, c.fullSquare, c.ticks);
        EXPECT_EQ(anyLit(299, 239, 301, 241), c.midEdge) << c.fullSquare << c.ticks;
        EXPECT_EQ(anyLit(299, 224, 301, 226), c.cornerArm) << c.fullSquare << c.ticks;
        EXPECT_EQ(anyLit(304, 224, 306, 226), c.tick) << c.fullSquare << c.ticks;
        auto p = readPixel(300, 240);
        // Green was set just before draw, so a lit edge must be full green.
        if (c.midEdge) EXPECT_EQ(p[1], 255);  // in the caller's colour
        float width = 0;
        glGetFloatv(GL_LINE_WIDTH, &width);
        // Line width must be back at 1 after draw.
        EXPECT_EQ(width, 1.0f);
    }
}

TEST_F(CameraGlTest, HiddenReticleDrawsNothing) {
    testsupport::setPixelProjection();
    ReticleSquare s;
    s.set(320, 240, 40, 40);
    s.hide();
    s.draw(1000, 1, true, false);
    s.drawHighlight(1000, 1);
    // Covers the square and 20 pixels around it.
    EXPECT_FALSE(anyLit(280, 200, 360, 280));
}

TEST_F(CameraGlTest, HighlightIsWhiteFourPixelsOutWithShortArms) {
    testsupport::setPixelProjection();
    ReticleSquare s;
    s.set(320, 240, 40, 40);
    glColor3f(1, 0, 0);
    s.drawHighlight(1000, 1);
    // Bottom-left bracket at (296, 216), arms of 40 / 4 = 10.
    auto p = readPixel(301, 216);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 255);
    EXPECT_EQ(p[2], 255);
    EXPECT_TRUE(anyLit(295, 220, 297, 222));
    EXPECT_FALSE(anyLit(308, 214, 310, 218));  // an arm of the enlarged side would reach 308
    EXPECT_FALSE(anyLit(299, 219, 301, 221));  // nothing on the square itself
}

}  // namespace

/*
 * Tests the positions, view axes and flags of each camera kind, computed without GL, against a
 * followed craft double. The current camera and the target are static and shared by every kind, so
 * TearDown resets them to the cockpit camera with no target. Cases set a target, sometimes make a
 * camera current, then read getPosition, getDirection, getUp and getRight. The autopilot camera
 * fixes its place when made current, and the fixed camera returns what it was given.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cockpit/Cameras.h"
#include "tests/scene/SceneDoubles.h"

namespace {

using scenetest::EyeObject;
using scenetest::SizedObject;

class CameraTest : public ::testing::Test {
protected:
    // Builds the sqrt tables before any camera math runs.
    void SetUp() override { buildSqrtTables(); }
    void TearDown() override {
        Camera::setTarget(nullptr);
        Camera::setCurrent(CockpitCamera::getInstance());
    }
};

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST_F(CameraTest, CockpitCameraIsCurrentFromTheStart) {
    // Holds at the start because every TearDown restores the cockpit camera and clears the target.
    EXPECT_EQ(Camera::getCurrent(), CockpitCamera::getInstance());
    EXPECT_EQ(Camera::getTarget(), nullptr);
    EXPECT_EQ(CockpitCamera::getInstance(), CockpitCamera::getInstance());
}

// A craft at (10, 0, 0) turned to fly along +x: forward +x, up +y, side -z.
struct Followed {
    // The second vector is the eye point in craft space. After the 90 degree turn the eye sits at
    // (10, 1, 1).
    Followed() : craft(Vec3(4, 2, 10), Vec3(0, 1, 1)) {
        craft.setPosition(10, 0, 0);
        craft.rotateBy(0, 90, 0);
    }
    EyeObject craft;
};

TEST_F(CameraTest, KindsTable) {
    Followed f;
    Camera::setTarget(&f.craft);
    const Vec3 eye(10, 1, 1);
    const Vec3 fwd(1, 0, 0), up(0, 1, 0), side(0, 0, -1);
    struct Case {
        Camera* camera;
        Vec3 position;
        Vec3 direction;
        Vec3 up;
        Vec3 right;
        bool dust;
        bool cockpit;
    } cases[] = {
        {CockpitCamera::getInstance(), eye, fwd, up, side, true, true},
        {BackCamera::getInstance(), eye, fwd * -1, up, side * -1, true, false},
        {LeftCamera::getInstance(), eye, side, up, fwd * -1, true, false},
        {RightCamera::getInstance(), eye, side * -1, up, fwd, true, false},
        {ChaseCamera::getInstance(), Vec3(-6, 0, 0), fwd, up, side, true, false},  // D = 10 + 6
    };
    for (const auto& c : cases) {
        expectNear(c.camera->getPosition(), c.position);
        expectNear(c.camera->getDirection(), c.direction);
        expectNear(c.camera->getUp(), c.up);
        expectNear(c.camera->getRight(), c.right);
        // Each of the five kinds shows dust. Only the cockpit camera shows the cockpit.
        EXPECT_EQ(c.camera->showsDust(), c.dust);
        EXPECT_EQ(c.camera->showsCockpit(), c.cockpit);
    }
    // The autopilot and fixed cameras show no dust. The turret camera shows both dust and cockpit.
    EXPECT_FALSE(AutoPilotCamera::getInstance()->showsDust());
    EXPECT_FALSE(FixedCamera::getInstance()->showsDust());
    EXPECT_TRUE(TurretCamera::getInstance()->showsCockpit());
    EXPECT_TRUE(TurretCamera::getInstance()->showsDust());
}

TEST_F(CameraTest, ChasePositionShowsTheCraft) {
    Followed f;
    f.craft.setVisible(false);
    Camera::setTarget(&f.craft);
    // getPosition alone, with no apply, makes the craft visible.
    ChaseCamera::getInstance()->getPosition();
    EXPECT_TRUE(f.craft.isVisible());
}

TEST_F(CameraTest, EyeIsThePositionWithoutAnEyePoint) {
    SizedObject plain(Vec3(1, 1, 1));
    plain.setPosition(3, 4, 5);
    Camera::setTarget(&plain);
    // With no eye point, the cockpit and side views sit at the craft's position.
    expectNear(CockpitCamera::getInstance()->getPosition(), Vec3(3, 4, 5));
    expectNear(LeftCamera::getInstance()->getPosition(), Vec3(3, 4, 5));
}

TEST_F(CameraTest, NothingFollowed) {
    Camera* kinds[] = {CockpitCamera::getInstance(), BackCamera::getInstance(),
                       LeftCamera::getInstance(),    RightCamera::getInstance(),
                       ChaseCamera::getInstance(),   AutoPilotCamera::getInstance(),
                       TurretCamera::getInstance()};
    for (Camera* c : kinds) {
        Camera::setCurrent(c);
        EXPECT_EQ(Camera::getCurrent(), c);
        EXPECT_TRUE(finite(c->getPosition()));
        EXPECT_TRUE(finite(c->getDirection()));
        EXPECT_TRUE(finite(c->getUp()));
        EXPECT_TRUE(finite(c->getRight()));
    }
    // The base up and right are zero without a followed object.
    EXPECT_EQ(CockpitCamera::getInstance()->getUp(), Vec3());
    EXPECT_EQ(CockpitCamera::getInstance()->getRight(), Vec3());
    expectNear(CockpitCamera::getInstance()->getDirection(), Vec3(0, 0, 1));
}

TEST_F(CameraTest, AutopilotPlacementTable) {
    struct Case {
        float width;
        float side;
    } cases[] = {{16, 8}, {10, 8}, {30, 18}, {17, 11.5f}};
    for (const auto& c : cases) {
        SizedObject craft(Vec3(c.width, 2, 10));
        craft.setPosition(0, 0, 100);
        Camera::setTarget(&craft);
        Camera::setCurrent(AutoPilotCamera::getInstance());
        // 35 ahead, 0.7 up, and to the side away from right.
        expectNear(AutoPilotCamera::getInstance()->getPosition(), Vec3(-c.side, 0.7f, 135));
    }
}

TEST_F(CameraTest, AutopilotStaysUntilMadeCurrentAgain) {
    SizedObject craft(Vec3(4, 2, 10));
    Camera::setTarget(&craft);
    Camera::setCurrent(AutoPilotCamera::getInstance());
    Vec3 placed = AutoPilotCamera::getInstance()->getPosition();
    craft.setPosition(0, 0, 50);
    // The place is fixed when the camera is made current. Moving the craft leaves it, and the
    // direction turns to follow the craft.
    EXPECT_EQ(AutoPilotCamera::getInstance()->getPosition(), placed);
    expectNear(AutoPilotCamera::getInstance()->getDirection(),
               (Vec3(0, 0, 50) - placed) * (1.0f / (Vec3(0, 0, 50) - placed).length()));
    Camera::setCurrent(AutoPilotCamera::getInstance());
    // Making the camera current again places it afresh, relative to the craft's new position 50
    // further along z.
    expectNear(AutoPilotCamera::getInstance()->getPosition(), placed + Vec3(0, 0, 50));
}

TEST_F(CameraTest, AutopilotViewUpKeepsTheLastValidOne) {
    SizedObject craft(Vec3(4, 2, 10));
    Camera::setTarget(&craft);
    Camera::setCurrent(AutoPilotCamera::getInstance());
    AutoPilotCamera* cam = AutoPilotCamera::getInstance();
    Vec3 up = cam->getUp();
    EXPECT_NEAR(up.length(), 1.0f, 1e-3f);
    EXPECT_NEAR(up.dot(cam->getDirection()), 0.0f, 1e-3f);
    EXPECT_GT(up.y, 0.9f);
    // The craft reaches the camera: no view direction.
    craft.setPosition(cam->getPosition());
    EXPECT_EQ(cam->getUp(), up);
    // The craft straight above the camera, along its stored up.
    craft.setPosition(cam->getPosition() + Vec3(0, 20, 0));
    EXPECT_EQ(cam->getUp(), up);
    EXPECT_TRUE(finite(cam->getDirection()));
}

TEST_F(CameraTest, FixedCameraStoresAsGiven) {
    FixedCamera* cam = FixedCamera::getInstance();
    cam->setPosition(1, 2, 3);
    cam->setLookAt(1, 2, 13);
    cam->setUp(0, 5, 0);
    EXPECT_EQ(cam->getPosition(), Vec3(1, 2, 3));
    // Up is kept as given, while the direction is normalised: (0, 0, 10) becomes (0, 0, 1).
    EXPECT_EQ(cam->getUp(), Vec3(0, 5, 0));  // not normalised
    expectNear(cam->getDirection(), Vec3(0, 0, 1));
}

}  // namespace

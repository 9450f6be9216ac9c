#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/Constants.h"
#include "core/Vec3.h"
#include "tests/scene/FrameClock.h"
#include "world/ship/Turret.h"

namespace turrettest {

inline void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The frame the ship-file reader gives for an identity rotation matrix.
const Vec3 kFileForward(1, 0, 0);
const Vec3 kFileUp(0, 1, 0);
const Vec3 kFileRight(0, 0, 1);
const Vec3 kTurretPlace(0, 10, 0);
const Vec3 kBarrelPlace(0, 2, 0);

// Turrets on a ship at (100, 0, 0): jointed with 90 degrees of freedom each
// way, ball-socket with a cone of 60 degrees.
inline std::unique_ptr<TurretJointed> makeJointed(TurretMounts mounts = {},
                                                  Vec3 limits = Vec3(90, 90, 90)) {
    return std::make_unique<TurretJointed>("gun turret", nullptr, nullptr, nullptr, 40, kTurretPlace,
                                           kFileForward, kFileUp, kFileRight, kBarrelPlace,
                                           kFileForward, kFileUp, kFileRight, std::move(mounts),
                                           limits, 1);
}

inline std::unique_ptr<TurretBallSocket> makeBallSocket(TurretMounts mounts = {}, float cone = 60) {
    return std::make_unique<TurretBallSocket>("ball turret", nullptr, nullptr, nullptr, 40,
                                              kTurretPlace, kFileForward, kFileUp, kFileRight,
                                              kBarrelPlace, kFileForward, kFileUp, kFileRight,
                                              std::move(mounts), cone, 2);
}

// Constants at 1, turret velocity 100 degrees a second; a frame clock the
// test sets.
class TurretTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        buildSqrtTables();
        savedAngle_ = angleFactor;
        savedVelocity_ = turretVelocity;
        angleFactor = 1.0f;
        turretVelocity = 100.0f;
        scenetest::setFrameSeconds(0.02f);
    }
    void TearDown() override {
        angleFactor = savedAngle_;
        turretVelocity = savedVelocity_;
        scenetest::restoreClock();
    }

private:
    float savedAngle_ = 0.0f;
    float savedVelocity_ = 0.0f;
};

}  // namespace turrettest

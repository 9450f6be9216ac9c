#pragma once

#include "world/Camera.h"

// The fixed camera kinds, one instance each. The eye-point kinds look from
// the followed object's eye point (its position when it has none); every
// kind without a followed object looks from the origin along +z, up +y.

// Distance to the point the eye-point cameras look at.
constexpr float CAMERA_LOOK_DISTANCE = 6.0f;

class CockpitCamera : public Camera {
public:
    static CockpitCamera* getInstance();
    Vec3 getPosition() override;
    bool showsCockpit() override;
    Vec3 getDirection() override;
    void apply() override;
};

class BackCamera : public Camera {
public:
    static BackCamera* getInstance();
    Vec3 getPosition() override;
    Vec3 getRight() override;
    Vec3 getDirection() override;
    void apply() override;
};

class LeftCamera : public Camera {
public:
    static LeftCamera* getInstance();
    Vec3 getPosition() override;
    Vec3 getDirection() override;
    void apply() override;
};

class RightCamera : public Camera {
public:
    static RightCamera* getInstance();
    Vec3 getPosition() override;
    Vec3 getDirection() override;
    void apply() override;
};

// Behind and above the followed object, which it shows.
class ChaseCamera : public Camera {
public:
    static ChaseCamera* getInstance();
    // Behind the object, without the lift that apply adds.
    Vec3 getPosition() override;
    Vec3 getDirection() override;
    void apply() override;
};

// Placed ahead of and beside the followed object when it becomes current;
// it stays there and watches the object fly past.
class AutoPilotCamera : public Camera {
public:
    static AutoPilotCamera* getInstance();
    Vec3 getPosition() override;
    Vec3 getUp() override;
    void update() override;
    bool showsDust() override;
    Vec3 getDirection() override;
    void apply() override;

private:
    // Keeps the last valid view up when none can be formed.
    void recomputeViewUp();

    Vec3 position_;
    Vec3 shipUp_;
    Vec3 viewUp_ = Vec3(0, 1, 0);
};

class FixedCamera : public Camera {
public:
    static FixedCamera* getInstance();
    Vec3 getPosition() override;
    Vec3 getUp() override;
    bool showsDust() override;
    Vec3 getDirection() override;
    void apply() override;

    // Stored as given, not normalised.
    void setPosition(float x, float y, float z) { position_ = Vec3(x, y, z); }
    void setLookAt(float x, float y, float z) { lookAt_ = Vec3(x, y, z); }
    void setUp(float x, float y, float z) { up_ = Vec3(x, y, z); }

private:
    Vec3 position_;
    Vec3 lookAt_;
    Vec3 up_;
};

// Looks through the barrel of a manned turret (an object with a camera
// pose); the getters answer what the last apply stored.
class TurretCamera : public Camera {
public:
    static TurretCamera* getInstance();
    Vec3 getPosition() override;
    Vec3 getRight() override;
    Vec3 getUp() override;
    bool showsCockpit() override;
    Vec3 getDirection() override;
    void apply() override;

    void setTurret(Object3d* turret) { turret_ = turret; }
    Object3d* getTurret() const { return turret_; }

private:
    Object3d* turret_ = nullptr;
    Vec3 forward_;
    Vec3 right_;
    Vec3 up_;
    Vec3 eye_;
};

#pragma once

#include <cstdint>

#include "world/Camera.h"

class Object3d;

// The camera that mission and briefing scripts steer. Its eye and the point
// it looks at are set apart from each other: fixed, bound to an object, or
// gliding between two points (or, for the point looked at, two objects) over
// a time on the frame clock. One instance for the whole run; its modes and
// points stay from one mission or briefing to the next until set again.
//
// The view is worked out each time the camera is applied; becoming current
// changes nothing until then, and the getters answer the last view applied.
class ScriptedCamera : public Camera {
public:
    // Where the eye is: fixed point, offset in the object's own axes, offset
    // in world axes from the object, glide between two points.
    enum LocationMode { LOCATION_FIXED = 0, LOCATION_OBJECT_AXES = 1, LOCATION_WORLD_OFFSET = 2, LOCATION_GLIDE = 3 };
    // What it looks at: fixed point, object plus offset, glide between two
    // points, glide between two objects.
    enum LookAtMode { LOOK_FIXED = 0, LOOK_OBJECT = 1, LOOK_GLIDE = 3, LOOK_GLIDE_OBJECTS = 4 };

    static ScriptedCamera* getInstance();

    Vec3 getPosition() override { return eye_; }
    Vec3 getUp() override { return up_; }
    bool showsDust() override { return showDust_; }
    Vec3 getDirection() override { return direction_; }
    // Works out the view for now, then loads it into the current matrix.
    void apply() override;

    void setLocationFixed(float x, float y, float z);
    // The eye follows the object at this offset along its right, up and
    // forward axes, so it turns with it.
    void setLocationRelativeObject(Object3d* object, float dx, float dy, float dz);
    // The eye follows the object at this offset in world axes.
    void setLocationRelative(Object3d* object, float dx, float dy, float dz);
    // The eye glides from the first point to the second over durationMs,
    // starting now; a duration of 0 (or less) is at its end at once.
    void setLocationInterpolated(float x1, float y1, float z1, float x2, float y2, float z2, int durationMs);
    void setLookAtFixed(float x, float y, float z);
    // Looks at the object's position plus the point last set as look-at
    // point, which serves as the offset.
    void setLookAtRelative(Object3d* object);
    void setLookAtInterpolated(float x1, float y1, float z1, float x2, float y2, float z2, int durationMs);
    // The point looked at glides from one object to the other; both are
    // read where they are at each frame.
    void setLookAtInterpolatedObjects(Object3d* from, Object3d* to, int durationMs);
    void setShowDust(bool on) { showDust_ = on; }

    // The objects are about to be deleted: every object-bound mode becomes
    // fixed at the eye and target of the last view, and no object is kept.
    void forgetObjects() override;

    // Works out eye, target, up and direction for the present frame-clock
    // time (what apply does before loading the view).
    void recompute();

    int getLocationMode() const { return locationMode_; }
    int getLookAtMode() const { return lookAtMode_; }
    Vec3 getTargetPoint() const { return target_; }

private:
    ScriptedCamera() = default;
    // When a glide of the eye or of the point looked at began, and for how long.
    struct Glide {
        uint32_t start = 0;
        int durationMs = 0;
        // Starts now.
        void begin(int ms);
        // The part done now: 0 at its start, 1 at its end and after.
        float fraction() const;
    };
    void recomputeAxes();

    int locationMode_ = LOCATION_FIXED;
    int lookAtMode_ = LOOK_FIXED;
    Vec3 locationA_;
    Vec3 locationB_;
    Vec3 lookAtA_;
    Vec3 lookAtB_;
    Object3d* locationObject_ = nullptr;
    Object3d* lookAtObject_ = nullptr;
    Object3d* lookAtObject2_ = nullptr;
    Glide locationGlide_;
    Glide lookAtGlide_;
    Vec3 eye_;
    Vec3 target_;
    // A view without a direction (eye on its target) or straight up or down
    // keeps what the last good view had.
    Vec3 up_ = Vec3(0, 1, 0);
    Vec3 direction_ = Vec3(0, 0, 1);
    Vec3 right_ = Vec3(-1, 0, 0);
    bool showDust_ = false;
};

#pragma once

#include <cstdint>

#include "core/Color.h"
#include "core/Vec3.h"

class Mesh;
namespace collision {
class CollisionModel;
}

// Root of every scene object: a position, an orthonormal frame (forward, up
// and right = up x forward), a speed model, a rotation model driven by
// one-frame commands, an optional travel range and an optional mesh.
//
// Frame conventions: positive yaw turns forward toward right, positive pitch
// turns forward away from up (nose down), positive roll turns right toward
// up. The model matrix maps the model's x to right, y to up, z to forward.
class Object3d {
public:
    // An angular acceleration this large changes a rate at once.
    static constexpr float INSTANT = 999999.875f;
    // Radius of an object without a mesh.
    static constexpr float NO_MESH_RADIUS = 999999.875f;

    // Full motion: speed and desired speed start at maxSpeed.
    Object3d(Mesh* mesh, float maxSpeed, float maxRoll, float maxPitch, float maxYaw,
             float acceleration, float angularAcceleration);
    Object3d();
    // Placed: as full motion, then position and frame taken as given.
    Object3d(Mesh* mesh, const Vec3& position, const Vec3& forward, const Vec3& up,
             const Vec3& right, float maxSpeed, float maxRoll, float maxPitch, float maxYaw,
             float acceleration, float angularAcceleration);
    // Shares mesh and collision model; the range limit and scale are not copied.
    Object3d(const Object3d& other);
    // Rates only: no mesh, maxSpeed 5.
    Object3d(float maxRoll, float maxPitch, float maxYaw);
    explicit Object3d(Mesh* mesh);
    Object3d& operator=(const Object3d&) = delete;

    virtual bool readyForRemoval();
    virtual void setThrottle(float fraction);
    virtual bool isA(const char* className);
    virtual int isKind(int mask);
    // Bounds in model space; zero without a mesh.
    virtual Vec3 getBoundsMin();
    virtual Vec3 getBoundsMax();
    // Model matrix, column-major, translation in elements 12, 13, 14.
    virtual void getTransform(float matrix[16]);
    virtual collision::CollisionModel* getCollisionModel();
    virtual Vec3 getSize();
    virtual bool isOwnedBy(Object3d* other);
    virtual void damage(int amount, Vec3 point, bool byPlayer);
    virtual void collide(Object3d* other);
    virtual bool isDead();
    virtual float getRadius();
    virtual void rollPositive();
    virtual void rollNegative();
    virtual void pitchNegative();
    virtual void pitchPositive();
    virtual void yawNegative();
    virtual void yawPositive();
    virtual void update();
    virtual void setPosition(float x, float y, float z);
    virtual ~Object3d();
    virtual void draw();
    virtual Vec3 getPosition();
    virtual void kill();
    // v: the wanted direction of travel; its length the wanted speed.
    virtual void turnToward(Vec3 v);
    virtual Vec3 getCenter();

    void setPosition(const Vec3& p) { setPosition(p.x, p.y, p.z); }
    Vec3 getForward() const { return forward; }
    Vec3 getUp() const { return up; }
    Vec3 getRight() const { return right; }
    void setOrientation(const Vec3& forward, const Vec3& up, const Vec3& right);
    // The mesh centre in world space; the position without a mesh.
    Vec3 getWorldCenter();
    float getSpeed() const { return speed; }
    float getMaxSpeed() const { return maxSpeed; }
    float getDesiredSpeed() const { return desiredSpeed; }
    void setSpeed(float s);
    void setSpeedRaw(float s) { speed = s; }
    void setMaxSpeed(float s) { maxSpeed = s; }
    void setDesiredToMax() { desiredSpeed = maxSpeed; }
    void throttleUp();
    void throttleDown();
    void setAcceleration(float a) { acceleration = a; }
    void setInstantSpeed(bool on) { instantSpeed = on; }
    bool isInstantSpeed() const { return instantSpeed; }
    void rollPositiveBy(float f) { desiredRoll = maxRoll * f; }
    void rollNegativeBy(float f) { desiredRoll = -maxRoll * f; }
    void pitchPositiveBy(float f) { desiredPitch = maxPitch * f; }
    void pitchNegativeBy(float f) { desiredPitch = -maxPitch * f; }
    void yawPositiveBy(float f) { desiredYaw = maxYaw * f; }
    void yawNegativeBy(float f) { desiredYaw = -maxYaw * f; }
    void stopRotation();
    // Rates in degrees per second, scaled by the angle factor.
    void setSpin(float roll, float pitch, float yaw);
    void spinAtMaxRates();
    // Turns the frame at once: yaw, then pitch, then roll (degrees).
    void rotateBy(float pitch, float yaw, float roll);
    void steerToward(float x, float y, float z, float fraction);
    float distanceSquaredTo(Object3d* other);
    void setRange(float r);
    float getRange() const { return range; }
    void setVisible(bool v) { visible = v; }
    bool isVisible() const { return visible; }
    void setCollidable(bool c) { collidable = c; }
    bool isCollidable() const { return collidable; }
    // Radius and collision model stay as they were.
    void setMesh(Mesh* m);
    Mesh* getMesh() const { return mesh; }
    void setScale(float x, float y, float z);
    void setScale(const Vec3& s) { setScale(s.x, s.y, s.z); }
    // The drawing scale; (1, 1, 1) when none was set.
    Vec3 getScale() const { return scaled ? scale : Vec3(1, 1, 1); }
    void setMeshColor(const Color& c);
    float getRadiusSquared() const { return radiusSquared; }
    bool isInFront(const Vec3& p) const;
    // Orthonormal basis: column 0 = side (up x f), 1 = up (f x side),
    // 2 = f. Without a forward or a side the identity.
    static void buildBasisMatrix(const Vec3& forward, const Vec3& up, float out[16]);
    static void applyBasis(const Vec3& forward, const Vec3& up);
    void updateRotation();
    void resetOrientation();
    void resetMotion();

    // The World's collision pass watches the objects it tests: a change of
    // the position, frame, mesh or radius of a watched object raises one
    // flag, so the pass learns in constant time whether a collide handler
    // moved anything. startPoseWatch begins a new watch (objects watched
    // before are not any more) and lowers the flag; endPoseWatch stops it.
    static void startPoseWatch();
    static void endPoseWatch();
    void watchPose();
    static bool watchedPoseChanged();
    static void clearWatchedPoseChanged();

    // Read by tests and by whoever steers.
    float getRoll() const { return roll; }
    float getPitch() const { return pitch; }
    float getYaw() const { return yaw; }
    float getDesiredRoll() const { return desiredRoll; }
    float getDesiredPitch() const { return desiredPitch; }
    float getDesiredYaw() const { return desiredYaw; }
    Vec3 getLastTurnVector() const { return lastTurnVector; }
    float getTravelled() const { return travelled; }

protected:
    Vec3 lastTurnVector;
    float angularAcceleration = 0.0f;
    float acceleration = 0.0f;
    float range = 0.0f;
    float travelled = 0.0f;
    bool rangeLimited = false;
    collision::CollisionModel* collisionModel = nullptr;
    Vec3 forward;
    Vec3 up;
    Vec3 right;
    Vec3 position;
    float speed = 0.0f;
    float maxSpeed = 0.0f;
    float desiredSpeed = 0.0f;
    float throttleStep = 0.0f;
    float maxRoll = 0.0f, maxPitch = 0.0f, maxYaw = 0.0f;
    float desiredRoll = 0.0f, desiredPitch = 0.0f, desiredYaw = 0.0f;
    float roll = 0.0f, pitch = 0.0f, yaw = 0.0f;
    Mesh* mesh = nullptr;
    bool visible = true;
    bool dead = false;
    bool scaled = false;
    Vec3 scale;
    float radiusSquared = 0.0f;
    float radius = 0.0f;
    bool collidable = true;
    bool instantSpeed = false;

    // Every setter of the position, a frame vector, the mesh or the radius
    // calls this, and so do subclasses that write those fields themselves.
    void poseChanged();

private:
    // The basis matrix of the frame, built once per change of forward or up
    // (compared bit for bit, so the matrix is exactly the one
    // buildBasisMatrix gives), and the mesh centre placed by it.
    const float* basis();

    Vec3 basisForward_, basisUp_;
    float basis_[16] = {};
    bool basisValid_ = false;
    Vec3 offsetCentre_, centreOffset_;
    bool offsetValid_ = false;
    uint32_t watch_ = 0;  // the pose watch this object is part of; 0 none

    void resetState();

    void setMotion(float maxSpeed, float maxRoll, float maxPitch, float maxYaw,
                   float acceleration, float angularAcceleration);
};

/*
 * Test doubles and helpers for the World tests. Thing stands in for every flying object at once:
 * it inherits all the body interfaces and answers kind queries from an integer mask. Each call the
 * World makes on a Thing can go into a string log owned by the caller, and optional hooks let a
 * test act from inside collide and update. Every Thing joins a static set and a live count when
 * built and leaves both when destroyed, so a test can count what the World deleted. TestTurret
 * adds turret answers on top of Thing, boxModel builds closed box meshes for collision checks, and
 * FixedTestCamera is a camera that never moves.
 */
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/collision/CollisionModel.h"
#include "world/CombatRoles.h"
#include "world/Targetable.h"
#include "world/World.h"

namespace worldtest {

// Kind masks of the classes the World tells apart.
constexpr int SHOT = 0x9;
constexpr int MISSILE = 0x7;
constexpr int SHIP = 0x13;
// CAPITAL holds every bit of SHIP (0x33 & 0x13 == 0x13), so a capital Thing gives back the whole
// SHIP mask when asked isKind(SHIP).
constexpr int CAPITAL = 0x33;
constexpr int EFFECT = 0x201;
constexpr int POD = 0x403;
constexpr int DEBRIS = 0x801;
constexpr int COMPONENT = 0x81;
// Every mask above has bit 0x1 set, so isKind(PLAIN) is nonzero for any Thing built with one of
// them.
constexpr int PLAIN = 0x1;

// Bits of a float, so that logs compare results exactly.
inline std::string bits(float f) {
    // The float's bytes are copied into an unsigned of the same size, which the static_assert
    // checks, and printed as eight zero-padded hex digits plus the terminator; 1.0f gives
    // 3f800000.
    char buf[16];
    unsigned u;
    static_assert(sizeof u == sizeof f);
    __builtin_memcpy(&u, &f, sizeof u);
    std::snprintf(buf, sizeof buf, "%08x", u);
    return buf;
}
// Joins the three components with commas; Vec3(1, 0, 0) gives 3f800000,00000000,00000000.
inline std::string bits(const Vec3& v) { return bits(v.x) + "," + bits(v.y) + "," + bits(v.z); }

// An axis-aligned box of triangles with the given half extents.
inline std::unique_ptr<collision::CollisionModel> boxModel(Vec3 h) {
    auto m = std::make_unique<collision::CollisionModel>();
    const float x[2] = {-h.x, h.x}, y[2] = {-h.y, h.y}, z[2] = {-h.z, h.z};
    // Bit 0 of the corner index picks the x sign, bit 1 the y sign and bit 2 the z sign, so corner
    // 0 is (-x, -y, -z) and corner 7 is (+x, +y, +z).
    auto corner = [&](int i) { return Vec3(x[i & 1], y[(i >> 1) & 1], z[(i >> 2) & 1]); };
    // Each row walks one face's four corners around its edge: first the z = -h.z and z = +h.z
    // faces, then the two y faces, then the two x faces.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (auto& f : faces) {
        Vec3 a = corner(f[0]), b = corner(f[1]), c = corner(f[2]), d = corner(f[3]);
        // Each quad is split along its a-c diagonal into two triangles, twelve in all.
        m->addTriangle(a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z);
        m->addTriangle(a.x, a.y, a.z, c.x, c.y, c.z, d.x, d.y, d.z);
    }
    // finalize runs only after every triangle has been added.
    m->finalize();
    return m;
}

// One double for every kind of flying object: the kind mask says what it
// is; it logs the calls the World makes on it.
class Thing : public Targetable, public ShipBody, public CapitalBody, public MissileBody {
public:
    Thing(std::string name, int kind, Vec3 position = Vec3(), float r = 1.0f,
          std::vector<std::string>* log = nullptr)
        : Targetable(nullptr, FacingGauge(), FacingGauge(), 0, 30, 30, 30, 1, 1, nullptr, name),
          label(std::move(name)), kind_(kind), log_(log) {
        setPosition(position);
        setRadius(r);
        size = Vec3(r, r, r);
        // The count and the set are filled here and undone in the destructor, so comparing alive()
        // before and after a World call shows how many Things it deleted.
        ++alive();
        everyone().insert(this);
    }
    ~Thing() override {
        --alive();
        everyone().erase(this);
    }

    // Every Thing alive now, for tests that hand some of them to the World.
    static std::set<Thing*>& everyone() {
        static std::set<Thing*> all;
        return all;
    }

    // Objects of this class alive now.
    static int& alive() {
        static int count = 0;
        return count;
    }

    // radiusSquared is set together with radius, so the two stay consistent when a test resizes a
    // Thing.
    void setRadius(float r) {
        radius = r;
        radiusSquared = r * r;
    }
    void markDead() { dead = true; }

    // Returns the shared bits, not a bool, so any overlap with the mask is nonzero.
    int isKind(int mask) override { return mask & kind_; }
    bool readyForRemoval() override { return ready; }
    Vec3 getSize() override { return size; }
    collision::CollisionModel* getCollisionModel() override { return model; }
    // A null argument never counts as the owner, even while owner is itself null.
    bool isOwnedBy(Object3d* other) override { return other && other == owner; }
    void collide(Object3d* other) override {
        record("collide " + label + " " + nameOf(other));
        if (onCollide) onCollide(this, other);
    }
    void update() override {
        record("update " + label);
        // The move comes before onUpdate, so the hook and any query it makes see the new position.
        if (velocityStep != Vec3()) setPosition(getPosition() + velocityStep);
        if (onUpdate) onUpdate(this);
    }
    void draw() override { record("draw " + label); }
    void clearTarget() override { target = nullptr; }
    Targetable* getTarget() override { return target; }
    Color getIffColor(Targetable*) override { return Color(1, 1, 1); }
    int getIff() override { return side; }

    float getMass() override { return mass; }
    Vec3 getVelocity() override { return velocity; }
    void applyImpulse(Vec3 v) override {
        record("impulse " + label + " " + bits(v));
        // The impulse replaces the velocity rather than adding to it; impulses keeps every one
        // received.
        velocity = v;
        impulses.push_back(v);
    }
    void setMissileIncoming(bool on) override { missileIncoming = on; }
    int getTurretCount() override { return static_cast<int>(turrets.size()); }
    TurretPart* getTurret(int i) override { return turrets[size_t(i)]; }
    int getNonTurretCount() override { return static_cast<int>(components.size()); }
    Object3d* getComponent(int i) override { return components[size_t(i)]; }
    void checkDecoy(Vec3 p) override { record("decoy " + label + " " + bits(p)); ++decoyChecks; }

    static std::string nameOf(Object3d* o) {
        if (!o) return "null";
        // Only a Thing gives its label; any other object prints as ?.
        if (Thing* t = dynamic_cast<Thing*>(o)) return t->label;
        return "?";
    }
    void record(const std::string& s) {
        if (log_) log_->push_back(s);
    }

    std::string label;
    Vec3 size;
    Object3d* owner = nullptr;
    collision::CollisionModel* model = nullptr;
    bool ready = true;
    int side = -1;
    float mass = 100.0f;
    Vec3 velocity;
    Vec3 velocityStep;
    std::vector<Vec3> impulses;
    bool missileIncoming = false;
    std::vector<TurretPart*> turrets;
    std::vector<Object3d*> components;
    int decoyChecks = 0;
    int scene = 0;  // which scene of a test made it
    // Optional hooks, called after the call is logged; an empty function is skipped.
    std::function<void(Thing*, Object3d*)> onCollide;
    std::function<void(Thing*)> onUpdate;

private:
    int kind_;
    std::vector<std::string>* log_;
};

// A turret: its own model at its own transform, and a barrel model placed
// by a stored world matrix.
class TestTurret : public Thing, public TurretPart {
public:
    TestTurret(std::string name, Vec3 position, std::vector<std::string>* log)
        : Thing(std::move(name), 0x181, position, 1.0f, log) {
        // i % 5 == 0 picks indices 0, 5, 10 and 15, the diagonal of a 4 by 4 matrix, so the barrel
        // starts at the identity transform.
        for (int i = 0; i < 16; ++i) barrelMatrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
    Object3d* asObject() override { return this; }
    bool hasTransform() override { return placed; }
    bool isDestroyed() override { return destroyed; }
    bool hasDestroyedMesh() override { return destroyedMesh; }
    collision::CollisionModel* getBarrelModel() override { return barrel; }
    // Copies all sixteen stored entries, so the caller's array must hold at least 16 floats.
    void getWorldMatrix(float m[16]) override {
        for (int i = 0; i < 16; ++i) m[i] = barrelMatrix[i];
    }

    bool placed = true;
    bool destroyed = false;
    bool destroyedMesh = false;
    collision::CollisionModel* barrel = nullptr;
    float barrelMatrix[16];
};

}  // namespace worldtest

#include "world/Camera.h"

namespace worldtest {

// A camera fixed at a point, looking along a unit direction.
class FixedTestCamera : public Camera {
public:
    FixedTestCamera(Vec3 eye, Vec3 direction) : eye_(eye), direction_(direction) {}
    Vec3 getPosition() override { return eye_; }
    Vec3 getDirection() override { return direction_; }
    // Nothing to apply: position and direction come only from the constructor.
    void apply() override {}

private:
    Vec3 eye_;
    Vec3 direction_;
};

}  // namespace worldtest

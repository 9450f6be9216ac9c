#pragma once

#include "world/EyePointSource.h"
#include "world/Object3d.h"
#include "world/Targetable.h"

namespace scenetest {

// A targetable with a settable kind mask (0: the Targetable's own answer)
// and size.
class TestTargetable : public Targetable {
public:
    explicit TestTargetable(int kind = 0, Mesh* mesh = nullptr)
        : Targetable(mesh, FacingGauge(), FacingGauge(), 10, 30, 30, 30, 1, 1, nullptr, "Test"),
          kind_(kind) {}
    TestTargetable(const TestTargetable& other) = default;

    int isKind(int mask) override { return kind_ ? (mask & kind_) : Targetable::isKind(mask); }
    void clearTarget() override { target = nullptr; }
    Targetable* getTarget() override { return target; }
    Color getIffColor(Targetable*) override { return Color(1, 0, 0); }
    Vec3 getSize() override { return hasSize_ ? size_ : Targetable::getSize(); }
    void setSize(const Vec3& s) {
        size_ = s;
        hasSize_ = true;
    }
    void markDead() { dead = true; }

private:
    int kind_;
    Vec3 size_;
    bool hasSize_ = false;
};

// An object with a given bounding size and radius, without a mesh.
class SizedObject : public Object3d {
public:
    explicit SizedObject(Vec3 size = Vec3(), float r = 1.0f) : size_(size) {
        radius = r;
        radiusSquared = r * r;
    }
    Vec3 getSize() override { return size_; }

private:
    Vec3 size_;
};

// A followed craft with an eye point.
class EyeObject : public SizedObject, public EyePointSource {
public:
    EyeObject(Vec3 size, Vec3 eyeOffset) : SizedObject(size), eyeOffset_(eyeOffset) {}
    Vec3 getEyePosition() override { return getPosition() + eyeOffset_; }

private:
    Vec3 eyeOffset_;
};

}  // namespace scenetest

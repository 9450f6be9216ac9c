#pragma once

#include <cstdint>

#include "world/Object3d.h"

// The spinning hole a ship jumps through: it grows for 1870 ms, holds until
// 4270 ms and shrinks until 6110 ms, when its drawing ends it.
class JumpHole : public Object3d {
public:
    static constexpr int GROWN = 1870;
    static constexpr int SHRINKS = 4270;
    static constexpr int GONE = 6110;

    explicit JumpHole(Mesh* mesh);
    ~JumpHole() override;

    int isKind(int mask) override;
    void draw() override;

    // The size the hole reaches at full scale.
    void setSize(float x, float y, float z) { targetSize = Vec3(x, y, z); }
    Vec3 getTargetSize() const { return targetSize; }
    // The full-scale factors for a mesh of that size; an axis on which the
    // mesh has no extent is not scaled.
    static Vec3 fullScale(const Vec3& targetSize, const Vec3& meshSize);
    // The part of the full scale shown t ms after the start (0 from GONE on).
    static float phaseFactor(int t);
    // The scale drawn now.
    Vec3 currentScale();

    // The one mesh all jump holes share ("jumphole2.obj").
    static Mesh* getMesh();
    static void releaseMesh();

private:
    uint32_t startTime;
    Vec3 targetSize;
};

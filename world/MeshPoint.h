#pragma once

#include "core/Vec3.h"

class Mesh;

// A point fixed to a mesh: the mesh's bounds moved by an offset.
class MeshPoint {
public:
    explicit MeshPoint(Mesh* mesh) : mesh_(mesh) {}
    virtual ~MeshPoint() = default;
    MeshPoint(const MeshPoint&) = default;
    MeshPoint& operator=(const MeshPoint&) = default;

    Mesh* getMesh() const { return mesh_; }
    void setOffset(float x, float y, float z) { offset_ = Vec3(x, y, z); }
    Vec3 getOffset() const { return offset_; }
    // Bounding-box corners plus the offset (the offset alone without a mesh).
    Vec3 getMaxPoint() const;
    Vec3 getMinPoint() const;

private:
    Mesh* mesh_;
    Vec3 offset_;
};

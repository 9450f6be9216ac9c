#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/collision/TriangleGeometry.h"

namespace collision {

// A rigid triangle model for collision queries. Triangles are added in model
// space, then finalize builds a bounding-volume tree over them (each node an
// oriented box in floats, fitted to its triangles or axis-aligned, whichever
// is smaller); after that the model answers model-against-model and sphere
// queries in world space, placed by a column-major 4x4 transform (identity
// until set). Boxes only prune, with room for rounding: every answer comes
// from the exact triangle tests.
//
// A hit is any pair of closed triangles that share a point, touching and
// overlapping in one plane included. Triangles of zero area or with
// non-finite corners hold no surface and are left out. A model that was never
// finalized, or holds no triangles, never hits. Queries allocate nothing.
class CollisionModel {
public:
    CollisionModel();
    virtual ~CollisionModel() = default;
    CollisionModel(const CollisionModel&) = delete;
    CollisionModel& operator=(const CollisionModel&) = delete;

    // Nine floats: three corners x, y, z. Throws std::logic_error once the
    // model is finalized.
    void addTriangle(const float* corners);
    void addTriangle(float x1, float y1, float z1, float x2, float y2, float z2, float x3,
                     float y3, float z3);
    // Builds the tree. A second call does nothing.
    void finalize();
    bool isFinalized() const { return finalized_; }

    // Sixteen floats, column-major (translation in elements 12, 13, 14).
    void setTransform(const float* matrix);
    const float* transform() const { return transform_; }

    // This model under its transform against other under otherTransform, or
    // under other's own transform when none is given (so one model may be
    // tested against itself as two copies). Stops at the first touching pair
    // of a fixed traversal order and keeps a point that lies on both
    // triangles as this model's contact point.
    bool collision(const CollisionModel& other, const float* otherTransform = nullptr);
    // Some triangle lies within radius of centre (three floats, world space).
    bool sphereCollision(const float* centre, float radius) const;
    // World coordinates of the contact of the last successful collision;
    // false (out untouched) when there has been none.
    bool getCollisionPoint(float* out) const;

    // Triangles kept by finalize, nine floats each, in tree order.
    const std::vector<float>& triangles() const { return triangles_; }
    int triangleCount() const { return int(triangles_.size() / 9); }

    static constexpr int kLeafSize = 4;

private:
    struct Node {
        float centre[3];
        float half[3];     // half extents along the axes
        float axes[3][3];  // axes[k]: unit axis k in model space
        float size;        // half diagonal: the larger node is split first
        int first;         // leaf: first triangle; inner node: left child
        int count;         // leaf: number of triangles (> 0); inner node: 0
        int right;         // inner node: right child
    };
    // A node of the other model carried into this model's space for one
    // query, and a triangle placed in world space for one query.
    struct MovedNode {
        float centre[3];
        float axes[3][3];
    };

    int build(std::vector<int>& order, std::vector<float>& centroids, int begin, int end, int depth);
    void fitBox(Node& node, int begin, int end) const;
    // The next query's stamp for this model's caches.
    uint32_t nextStamp() const;
    const WorldTriangle& placed(int role, int triangle, const float* transform) const;

    std::vector<float> pending_;    // added triangles until finalize
    std::vector<float> triangles_;  // in leaf order after finalize
    std::vector<Node> nodes_;
    int depth_ = 0;
    float transform_[16];
    bool finalized_ = false;
    bool hasContact_ = false;
    float contact_[3] = {0.0f, 0.0f, 0.0f};

    // Per-query caches, sized by finalize so that queries allocate nothing;
    // role 0 is this model as the first of a pair, role 1 as the other (a
    // model tested against itself plays both).
    mutable uint32_t stamp_ = 0;
    mutable std::vector<WorldTriangle> placed_[2];
    mutable std::vector<uint32_t> placedStamp_[2];
    mutable std::vector<MovedNode> moved_;
    mutable std::vector<uint32_t> movedStamp_;
};

}  // namespace collision

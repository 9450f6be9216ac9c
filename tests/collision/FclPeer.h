#pragma once

// The same triangles in FCL, the general-purpose mesh-collision library, as
// a peer for the benchmark and the agreement check. The game never links it.

#include <fcl/fcl.h>

#include <memory>
#include <vector>

#include "platform/collision/CollisionModel.h"

namespace fclpeer {

using Bvh = fcl::BVHModel<fcl::OBBRSSd>;

// A BVH over every triangle the model kept, in the model's own space.
inline std::shared_ptr<Bvh> meshOf(const collision::CollisionModel& model) {
    const std::vector<float>& t = model.triangles();
    std::vector<fcl::Vector3d> points;
    std::vector<fcl::Triangle> faces;
    points.reserve(t.size() / 3);
    faces.reserve(t.size() / 9);
    for (size_t i = 0; i < t.size(); i += 9) {
        const size_t first = points.size();
        for (int c = 0; c < 3; ++c) points.emplace_back(t[i + 3 * c], t[i + 3 * c + 1], t[i + 3 * c + 2]);
        faces.emplace_back(first, first + 1, first + 2);
    }
    auto bvh = std::make_shared<Bvh>();
    bvh->beginModel(int(faces.size()), int(points.size()));
    bvh->addSubModel(points, faces);
    bvh->endModel();
    return bvh;
}

// A column-major 4x4 float matrix as FCL's rigid transform.
inline fcl::Transform3d transformOf(const float* m) {
    fcl::Transform3d t = fcl::Transform3d::Identity();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) t.linear()(r, c) = m[4 * c + r];
        t.translation()(r) = m[12 + r];
    }
    return t;
}

// Whether the two meshes touch; FCL stops at the first contact.
inline bool collide(const Bvh& a, const fcl::Transform3d& ta, const Bvh& b, const fcl::Transform3d& tb) {
    fcl::CollisionRequestd request;  // one contact, no contact details
    fcl::CollisionResultd result;
    fcl::collide(&a, ta, &b, tb, request, result);
    return result.isCollision();
}

}  // namespace fclpeer

#pragma once

// Procedural non-convex meshes and seeded poses for the collision tests and
// benchmarks.

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/collision/CollisionModel.h"

namespace testmeshes {

// Quad p0 p1 p2 p3 as the triangles (0, 1, 2) and (0, 2, 3).
inline void addQuad(collision::CollisionModel& model, const float (*p)[3]) {
    model.addTriangle(p[0][0], p[0][1], p[0][2], p[1][0], p[1][1], p[1][2], p[2][0], p[2][1], p[2][2]);
    model.addTriangle(p[0][0], p[0][1], p[0][2], p[2][0], p[2][1], p[2][2], p[3][0], p[3][1], p[3][2]);
}

// rows x cols quads between the grid points point(i, j, out) and their
// neighbours at i + 1 and j + 1.
template <typename Point>
void addQuadGrid(collision::CollisionModel& model, int rows, int cols, Point point) {
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            float p[4][3];
            point(i, j, p[0]);
            point(i + 1, j, p[1]);
            point(i + 1, j + 1, p[2]);
            point(i, j + 1, p[3]);
            addQuad(model, p);
        }
    }
}

// A torus whose tube radius ripples around the ring: non-convex twice over.
// rings x sides quads, two triangles each.
inline void addRippledTorus(collision::CollisionModel& model, int rings, int sides, float major,
                            float minor) {
    const float pi = 3.14159265358979f;
    auto point = [&](int i, int j, float* out) {
        float u = 2.0f * pi * float(i % rings) / float(rings);
        float v = 2.0f * pi * float(j % sides) / float(sides);
        float tube = minor * (1.0f + 0.3f * std::sin(5.0f * u));
        out[0] = (major + tube * std::cos(v)) * std::cos(u);
        out[1] = tube * std::sin(v);
        out[2] = (major + tube * std::cos(v)) * std::sin(u);
    };
    addQuadGrid(model, rings, sides, point);
}

// A lumpy ball: a latitude-longitude sphere whose radius swells and dips in
// a few broad bumps; compact and closed. stacks x slices quads.
inline void addLumpyBall(collision::CollisionModel& model, int stacks, int slices, float radius) {
    const float pi = 3.14159265358979f;
    auto point = [&](int i, int j, float* out) {
        float theta = pi * float(i) / float(stacks);
        float phi = 2.0f * pi * float(j % slices) / float(slices);
        float r = radius * (1.0f + 0.15f * std::sin(3.0f * phi) * std::sin(2.0f * theta));
        out[0] = r * std::sin(theta) * std::cos(phi);
        out[1] = r * std::cos(theta);
        out[2] = r * std::sin(theta) * std::sin(phi);
    };
    addQuadGrid(model, stacks, slices, point);
}

// A spindly thing: spines (thin square tubes, `segments` pieces each) from
// near the centre out to `length` in seeded directions, like an antenna
// array or a wreck's struts. Axis-aligned boxes fit such spines loosely.
inline void addSpines(collision::CollisionModel& model, int spines, int segments, float length,
                      float thickness, unsigned seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<float> g(0.0f, 1.0f);
    for (int s = 0; s < spines; ++s) {
        float d[3] = {g(rng), g(rng), g(rng)};
        float n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (float& c : d) c /= n;
        // Two unit vectors across the spine.
        float t[3] = {std::fabs(d[0]) < 0.9f ? 1.0f : 0.0f, std::fabs(d[0]) < 0.9f ? 0.0f : 1.0f, 0.0f};
        float u[3] = {d[1] * t[2] - d[2] * t[1], d[2] * t[0] - d[0] * t[2], d[0] * t[1] - d[1] * t[0]};
        n = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        for (float& c : u) c /= n;
        float v[3] = {d[1] * u[2] - d[2] * u[1], d[2] * u[0] - d[0] * u[2], d[0] * u[1] - d[1] * u[0]};
        const float h = 0.5f * thickness;
        auto corner = [&](int k, float along, float* out) {
            const float su = (k == 0 || k == 3) ? -h : h, sv = (k < 2) ? -h : h;
            for (int c = 0; c < 3; ++c) out[c] = d[c] * along + u[c] * su + v[c] * sv;
        };
        const float start = 0.1f * length;
        for (int seg = 0; seg < segments; ++seg) {
            const float a0 = start + (length - start) * float(seg) / float(segments);
            const float a1 = start + (length - start) * float(seg + 1) / float(segments);
            for (int k = 0; k < 4; ++k) {
                float p[4][3];
                corner(k, a0, p[0]);
                corner((k + 1) % 4, a0, p[1]);
                corner((k + 1) % 4, a1, p[2]);
                corner(k, a1, p[3]);
                addQuad(model, p);
            }
        }
        for (float along : {start, length}) {
            float p[4][3];
            for (int k = 0; k < 4; ++k) corner(k, along, p[k]);
            addQuad(model, p);
        }
    }
}

// Column-major rigid transform: a rotation from a unit quaternion and a translation.
struct Pose {
    float m[16];
};

inline Pose makePose(double qx, double qy, double qz, double qw, double tx, double ty, double tz) {
    double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    qx /= n;
    qy /= n;
    qz /= n;
    qw /= n;
    Pose p;
    double r[3][3] = {
        {1 - 2 * (qy * qy + qz * qz), 2 * (qx * qy - qz * qw), 2 * (qx * qz + qy * qw)},
        {2 * (qx * qy + qz * qw), 1 - 2 * (qx * qx + qz * qz), 2 * (qy * qz - qx * qw)},
        {2 * (qx * qz - qy * qw), 2 * (qy * qz + qx * qw), 1 - 2 * (qx * qx + qy * qy)}};
    for (int c = 0; c < 3; ++c) {
        for (int row = 0; row < 3; ++row) p.m[4 * c + row] = float(r[row][c]);
        p.m[4 * c + 3] = 0.0f;
    }
    p.m[12] = float(tx);
    p.m[13] = float(ty);
    p.m[14] = float(tz);
    p.m[15] = 1.0f;
    return p;
}

// Random rotation with its translation along a random direction at the given distance.
inline Pose randomPose(std::mt19937& rng, double distance, double dir[3]) {
    std::normal_distribution<double> g(0.0, 1.0);
    double q[4] = {g(rng), g(rng), g(rng), g(rng)};
    double d[3] = {g(rng), g(rng), g(rng)};
    double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int k = 0; k < 3; ++k) dir[k] = d[k] / len;
    return makePose(q[0], q[1], q[2], q[3], dir[0] * distance, dir[1] * distance, dir[2] * distance);
}

inline Pose withTranslation(Pose p, const double dir[3], double distance) {
    p.m[12] = float(dir[0] * distance);
    p.m[13] = float(dir[1] * distance);
    p.m[14] = float(dir[2] * distance);
    return p;
}

// Along the pose's direction from a (at identity), the bracket of first
// contact by bisection with the tree: b touches a at lo and misses it at
// hi. False when b does not touch a at distance 0 or still touches at reach.
inline bool contactBracket(collision::CollisionModel& a, const collision::CollisionModel& b, const Pose& p,
                           const double dir[3], double reach, int steps, double& lo, double& hi) {
    lo = 0.0;
    hi = reach;
    if (!a.collision(b, withTranslation(p, dir, lo).m) || a.collision(b, withTranslation(p, dir, hi).m))
        return false;
    for (int i = 0; i < steps; ++i) {
        double mid = 0.5 * (lo + hi);
        if (a.collision(b, withTranslation(p, dir, mid).m)) lo = mid;
        else hi = mid;
    }
    return true;
}

// Seeded poses of b around a (a at identity) whose bounding spheres overlap:
// half of them a hair either side of first contact along their direction,
// found by bisection with the tree.
inline std::vector<Pose> contactPoses(collision::CollisionModel& a, const collision::CollisionModel& b,
                                      double reach, int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    a.setTransform(identity);
    std::vector<Pose> poses;
    while (int(poses.size()) < count) {
        double dir[3];
        Pose p = randomPose(rng, 0.0, dir);
        if (poses.size() % 2 == 0) {
            // Anywhere with overlapping spheres.
            poses.push_back(withTranslation(p, dir, unit(rng) * reach));
            continue;
        }
        double lo, hi;
        if (!contactBracket(a, b, p, dir, reach, 30, lo, hi)) {
            poses.push_back(withTranslation(p, dir, unit(rng) * reach));
            continue;
        }
        double jitter = (unit(rng) - 0.5) * 0.002 * reach;
        poses.push_back(withTranslation(p, dir, 0.5 * (lo + hi) + jitter));
    }
    return poses;
}

// Seeded poses of b around a (a at identity) for timing: every pose keeps the
// centres closer than reach; even poses touch (just past first contact), odd
// poses miss by a hair. Directions where a and b do not touch at distance 0
// are skipped.
inline std::vector<Pose> touchingPoses(collision::CollisionModel& a, const collision::CollisionModel& b,
                                       double reach, int count, unsigned seed) {
    std::mt19937 rng(seed);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    a.setTransform(identity);
    std::vector<Pose> poses;
    while (int(poses.size()) < count) {
        double dir[3], lo, hi;
        Pose p = randomPose(rng, 0.0, dir);
        if (!contactBracket(a, b, p, dir, reach, 40, lo, hi)) continue;
        poses.push_back(withTranslation(p, dir, poses.size() % 2 == 0 ? lo : hi));
    }
    return poses;
}

// Kinds of pose of b against a, from where b first touches a when it comes
// in along a seeded direction (found by bisection with the tree):
enum class PoseClass {
    NearMiss,  // 1% of the smaller reach short of first contact
    Graze,     // 0.2% past first contact: a sliver of overlap
    Shallow,   // 3% past first contact
    Deep,      // halfway in from first contact to the centres meeting
};
constexpr PoseClass kPoseClasses[] = {PoseClass::NearMiss, PoseClass::Graze, PoseClass::Shallow,
                                      PoseClass::Deep};
inline const char* poseClassName(PoseClass c) {
    switch (c) {
        case PoseClass::NearMiss: return "near miss";
        case PoseClass::Graze: return "graze";
        case PoseClass::Shallow: return "shallow hit";
        case PoseClass::Deep: return "deep overlap";
    }
    return "?";
}

// count seeded poses of one class; reachA and reachB are the models'
// bounding radii about their origins. Directions where a and b do not touch
// at distance 0 are skipped.
inline std::vector<Pose> classPoses(collision::CollisionModel& a, const collision::CollisionModel& b,
                                    double reachA, double reachB, PoseClass kind, int count, unsigned seed) {
    std::mt19937 rng(seed);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    a.setTransform(identity);
    const double reach = reachA + reachB, scale = std::min(reachA, reachB);
    std::vector<Pose> poses;
    while (int(poses.size()) < count) {
        double dir[3], lo, hi;
        Pose p = randomPose(rng, 0.0, dir);
        if (!contactBracket(a, b, p, dir, reach, 40, lo, hi)) continue;
        double at = lo;
        switch (kind) {
            case PoseClass::NearMiss: at = hi + 0.01 * scale; break;
            case PoseClass::Graze: at = lo - 0.002 * scale; break;
            case PoseClass::Shallow: at = lo - 0.03 * scale; break;
            case PoseClass::Deep: at = 0.5 * lo; break;
        }
        poses.push_back(withTranslation(p, dir, at));
    }
    return poses;
}

}  // namespace testmeshes

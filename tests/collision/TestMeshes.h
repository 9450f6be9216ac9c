#pragma once

// Procedural non-convex meshes and seeded poses for the collision tests and
// benchmarks.

#include <cmath>
#include <random>
#include <vector>

#include "platform/collision/CollisionModel.h"

namespace testmeshes {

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
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < sides; ++j) {
            float p[4][3];
            point(i, j, p[0]);
            point(i + 1, j, p[1]);
            point(i + 1, j + 1, p[2]);
            point(i, j + 1, p[3]);
            model.addTriangle(p[0][0], p[0][1], p[0][2], p[1][0], p[1][1], p[1][2], p[2][0], p[2][1], p[2][2]);
            model.addTriangle(p[0][0], p[0][1], p[0][2], p[2][0], p[2][1], p[2][2], p[3][0], p[3][1], p[3][2]);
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
        double lo = 0.0, hi = reach;
        if (!a.collision(b, withTranslation(p, dir, lo).m) || a.collision(b, withTranslation(p, dir, hi).m)) {
            poses.push_back(withTranslation(p, dir, unit(rng) * reach));
            continue;
        }
        for (int i = 0; i < 30; ++i) {
            double mid = 0.5 * (lo + hi);
            if (a.collision(b, withTranslation(p, dir, mid).m)) lo = mid;
            else hi = mid;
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
        double dir[3];
        Pose p = randomPose(rng, 0.0, dir);
        double lo = 0.0, hi = reach;
        if (!a.collision(b, withTranslation(p, dir, lo).m) || a.collision(b, withTranslation(p, dir, hi).m))
            continue;
        for (int i = 0; i < 40; ++i) {
            double mid = 0.5 * (lo + hi);
            if (a.collision(b, withTranslation(p, dir, mid).m)) lo = mid;
            else hi = mid;
        }
        poses.push_back(withTranslation(p, dir, poses.size() % 2 == 0 ? lo : hi));
    }
    return poses;
}

}  // namespace testmeshes

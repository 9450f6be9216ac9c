#include "platform/collision/CollisionModel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/collision/TriangleGeometry.h"

namespace collision {

namespace {

constexpr int kMaxStack = 256;

// Linear part and translation of a column-major matrix, in doubles.
struct Affine {
    double l[3][3];  // l[row][col]
    double t[3];
};

Affine toAffine(const float* m) {
    Affine a;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) a.l[r][c] = m[4 * c + r];
        a.t[r] = m[12 + r];
    }
    return a;
}

// Inverse of the linear part; false when it is singular or not finite.
bool invert(const double l[3][3], double out[3][3]) {
    double c00 = l[1][1] * l[2][2] - l[1][2] * l[2][1];
    double c01 = l[1][2] * l[2][0] - l[1][0] * l[2][2];
    double c02 = l[1][0] * l[2][1] - l[1][1] * l[2][0];
    double det = l[0][0] * c00 + l[0][1] * c01 + l[0][2] * c02;
    if (det == 0.0 || !std::isfinite(det)) return false;
    double inv = 1.0 / det;
    out[0][0] = c00 * inv;
    out[1][0] = c01 * inv;
    out[2][0] = c02 * inv;
    out[0][1] = (l[0][2] * l[2][1] - l[0][1] * l[2][2]) * inv;
    out[1][1] = (l[0][0] * l[2][2] - l[0][2] * l[2][0]) * inv;
    out[2][1] = (l[0][1] * l[2][0] - l[0][0] * l[2][1]) * inv;
    out[0][2] = (l[0][1] * l[1][2] - l[0][2] * l[1][1]) * inv;
    out[1][2] = (l[0][2] * l[1][0] - l[0][0] * l[1][2]) * inv;
    out[2][2] = (l[0][0] * l[1][1] - l[0][1] * l[1][0]) * inv;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (!std::isfinite(out[r][c])) return false;
    return true;
}

double halfDiagonal(const float* lo, const float* hi) {
    double x = double(hi[0]) - lo[0], y = double(hi[1]) - lo[1], z = double(hi[2]) - lo[2];
    return 0.5 * std::sqrt(x * x + y * y + z * z);
}

// Node boxes are padded by this fraction of the scene's scale: the leaf tests
// run on triangles placed in world space while the boxes are compared in the
// first model's space, and the two roundings must never prune a touching pair.
constexpr double kPadFraction = 1e-6;

}  // namespace

CollisionModel::CollisionModel() {
    for (int i = 0; i < 16; ++i) transform_[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void CollisionModel::addTriangle(const float* c) {
    if (finalized_) throw std::logic_error("triangle added to a finalized collision model");
    pending_.insert(pending_.end(), c, c + 9);
}

void CollisionModel::addTriangle(float x1, float y1, float z1, float x2, float y2, float z2,
                                 float x3, float y3, float z3) {
    const float c[9] = {x1, y1, z1, x2, y2, z2, x3, y3, z3};
    addTriangle(c);
}

void CollisionModel::setTransform(const float* m) {
    for (int i = 0; i < 16; ++i) transform_[i] = m[i];
}

bool CollisionModel::getCollisionPoint(float* out) const {
    if (!hasContact_) return false;
    for (int i = 0; i < 3; ++i) out[i] = contact_[i];
    return true;
}

void CollisionModel::finalize() {
    if (finalized_) return;
    finalized_ = true;
    std::vector<float> kept;
    kept.reserve(pending_.size());
    for (size_t i = 0; i < pending_.size(); i += 9) {
        bool finite = true;
        for (int k = 0; k < 9; ++k) finite = finite && std::isfinite(pending_[i + k]);
        if (finite && !isDegenerate(&pending_[i])) kept.insert(kept.end(), &pending_[i], &pending_[i] + 9);
    }
    std::vector<float>().swap(pending_);
    int n = int(kept.size() / 9);
    if (n == 0) return;

    std::vector<int> order(n);
    std::vector<float> centroids(size_t(n) * 3);
    for (int i = 0; i < n; ++i) {
        order[i] = i;
        for (int k = 0; k < 3; ++k)
            centroids[3 * i + k] = (kept[9 * i + k] + kept[9 * i + 3 + k] + kept[9 * i + 6 + k]) / 3.0f;
    }
    nodes_.reserve(size_t(2 * n));
    triangles_.swap(kept);  // build() reads from here through order
    build(order, centroids, 0, n, 1);

    std::vector<float> sorted(triangles_.size());
    for (int i = 0; i < n; ++i)
        std::copy(&triangles_[9 * size_t(order[i])], &triangles_[9 * size_t(order[i])] + 9, &sorted[9 * size_t(i)]);
    triangles_.swap(sorted);
}

int CollisionModel::build(std::vector<int>& order, std::vector<float>& centroids, int begin, int end,
                          int depth) {
    depth_ = std::max(depth_, depth);
    int index = int(nodes_.size());
    nodes_.push_back(Node{});
    Node node{};
    for (int k = 0; k < 3; ++k) {
        node.lo[k] = INFINITY;
        node.hi[k] = -INFINITY;
    }
    float clo[3] = {INFINITY, INFINITY, INFINITY}, chi[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (int i = begin; i < end; ++i) {
        const float* t = &triangles_[9 * size_t(order[i])];
        for (int c = 0; c < 3; ++c) {
            for (int k = 0; k < 3; ++k) {
                node.lo[k] = std::min(node.lo[k], t[3 * c + k]);
                node.hi[k] = std::max(node.hi[k], t[3 * c + k]);
            }
        }
        for (int k = 0; k < 3; ++k) {
            clo[k] = std::min(clo[k], centroids[3 * size_t(order[i]) + k]);
            chi[k] = std::max(chi[k], centroids[3 * size_t(order[i]) + k]);
        }
    }
    if (end - begin <= kLeafSize) {
        node.first = begin;
        node.count = end - begin;
        nodes_[index] = node;
        return index;
    }
    // Median split along the longest extent of the centroids: the depth stays
    // logarithmic whatever the shape.
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (chi[k] - clo[k] > chi[axis] - clo[axis]) axis = k;
    int mid = begin + (end - begin) / 2;
    std::nth_element(order.begin() + begin, order.begin() + mid, order.begin() + end, [&](int a, int b) {
        float ca = centroids[3 * size_t(a) + axis], cb = centroids[3 * size_t(b) + axis];
        return ca < cb || (ca == cb && a < b);
    });
    node.count = 0;
    node.first = build(order, centroids, begin, mid, depth + 1);
    node.right = build(order, centroids, mid, end, depth + 1);
    nodes_[index] = node;
    return index;
}

bool CollisionModel::collision(const CollisionModel& other, const float* otherTransform) {
    if (nodes_.empty() || other.nodes_.empty()) return false;
    const float* ma = transform_;
    const float* mb = otherTransform ? otherTransform : other.transform_;

    // Other's boxes are carried into this model's space: c = La^-1 (Lb x + tb - ta).
    Affine a = toAffine(ma), b = toAffine(mb);
    double inv[3][3];
    bool prune = invert(a.l, inv);
    double rel[3][3] = {}, relT[3] = {};
    // Fifteen candidate separating axes in this model's space, with what the
    // box radii need per axis.
    double axis[15][3], absAxis[15][3], absOnB[15][3], padOn[15];
    if (prune) {
        double dt[3] = {b.t[0] - a.t[0], b.t[1] - a.t[1], b.t[2] - a.t[2]};
        for (int r = 0; r < 3; ++r) {
            relT[r] = inv[r][0] * dt[0] + inv[r][1] * dt[1] + inv[r][2] * dt[2];
            for (int c = 0; c < 3; ++c)
                rel[r][c] = inv[r][0] * b.l[0][c] + inv[r][1] * b.l[1][c] + inv[r][2] * b.l[2][c];
        }
        const Node& ra = nodes_[0];
        const Node& rb = other.nodes_[0];
        double scale = 1.0 + std::sqrt(relT[0] * relT[0] + relT[1] * relT[1] + relT[2] * relT[2]) +
                       halfDiagonal(ra.lo, ra.hi) + halfDiagonal(rb.lo, rb.hi);
        for (int r = 0; r < 3; ++r) {
            scale += std::fabs(ra.lo[r]) + std::fabs(ra.hi[r]);
            for (int c = 0; c < 3; ++c) scale += std::fabs(rel[r][c]) * (std::fabs(rb.lo[c]) + std::fabs(rb.hi[c]));
        }
        double pad = kPadFraction * scale;
        int n = 0;
        for (int i = 0; i < 3; ++i, ++n) {
            for (int k = 0; k < 3; ++k) axis[n][k] = (k == i) ? 1.0 : 0.0;
        }
        for (int j = 0; j < 3; ++j, ++n) {
            for (int k = 0; k < 3; ++k) axis[n][k] = rel[k][j];
        }
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j, ++n) {
                double e[3] = {0, 0, 0};
                e[i] = 1.0;
                double d[3] = {rel[0][j], rel[1][j], rel[2][j]};
                axis[n][0] = e[1] * d[2] - e[2] * d[1];
                axis[n][1] = e[2] * d[0] - e[0] * d[2];
                axis[n][2] = e[0] * d[1] - e[1] * d[0];
            }
        }
        for (n = 0; n < 15; ++n) {
            double l1 = 0.0;
            for (int k = 0; k < 3; ++k) {
                absAxis[n][k] = std::fabs(axis[n][k]);
                l1 += absAxis[n][k];
                absOnB[n][k] = std::fabs(rel[0][k] * axis[n][0] + rel[1][k] * axis[n][1] + rel[2][k] * axis[n][2]);
            }
            padOn[n] = pad * l1;
        }
    }

    auto overlap = [&](const Node& na, const Node& nb) {
        if (!prune) return true;
        double ha[3], hb[3], t[3];
        double cb[3];
        for (int k = 0; k < 3; ++k) {
            ha[k] = 0.5 * (double(na.hi[k]) - na.lo[k]);
            hb[k] = 0.5 * (double(nb.hi[k]) - nb.lo[k]);
            cb[k] = 0.5 * (double(nb.hi[k]) + nb.lo[k]);
        }
        for (int r = 0; r < 3; ++r) {
            double ca = 0.5 * (double(na.hi[r]) + na.lo[r]);
            t[r] = rel[r][0] * cb[0] + rel[r][1] * cb[1] + rel[r][2] * cb[2] + relT[r] - ca;
        }
        for (int n = 0; n < 15; ++n) {
            double dist = std::fabs(t[0] * axis[n][0] + t[1] * axis[n][1] + t[2] * axis[n][2]);
            double rA = ha[0] * absAxis[n][0] + ha[1] * absAxis[n][1] + ha[2] * absAxis[n][2];
            double rB = hb[0] * absOnB[n][0] + hb[1] * absOnB[n][1] + hb[2] * absOnB[n][2];
            if (dist > rA + rB + padOn[n]) return false;
        }
        return true;
    };

    struct Pair {
        int a, b;
    };
    Pair stack[kMaxStack];
    int top = 0;
    stack[top++] = Pair{0, 0};
    while (top > 0) {
        Pair p = stack[--top];
        const Node& na = nodes_[p.a];
        const Node& nb = other.nodes_[p.b];
        if (!overlap(na, nb)) continue;
        if (na.count > 0 && nb.count > 0) {
            WorldTriangle wa[kLeafSize], wb[kLeafSize];
            for (int i = 0; i < na.count; ++i) wa[i] = placeTriangle(&triangles_[9 * size_t(na.first + i)], ma);
            for (int j = 0; j < nb.count; ++j)
                wb[j] = placeTriangle(&other.triangles_[9 * size_t(nb.first + j)], mb);
            for (int i = 0; i < na.count; ++i) {
                for (int j = 0; j < nb.count; ++j) {
                    double point[3];
                    if (trianglesTouch(wa[i], wb[j], point)) {
                        for (int k = 0; k < 3; ++k) contact_[k] = float(point[k]);
                        hasContact_ = true;
                        return true;
                    }
                }
            }
            continue;
        }
        // Descend into the larger box (or the only inner node); the left child
        // is visited first.
        bool splitA = nb.count > 0 ||
                      (na.count == 0 && halfDiagonal(na.lo, na.hi) >= halfDiagonal(nb.lo, nb.hi));
        if (splitA) {
            stack[top++] = Pair{na.right, p.b};
            stack[top++] = Pair{na.first, p.b};
        } else {
            stack[top++] = Pair{p.a, nb.right};
            stack[top++] = Pair{p.a, nb.first};
        }
    }
    return false;
}

bool CollisionModel::sphereCollision(const float* centre, float radius) const {
    if (nodes_.empty()) return false;
    Affine a = toAffine(transform_);
    double inv[3][3];
    bool prune = invert(a.l, inv);
    double c[3] = {0, 0, 0}, r = 0.0;
    if (prune) {
        double d[3] = {centre[0] - a.t[0], centre[1] - a.t[1], centre[2] - a.t[2]};
        for (int k = 0; k < 3; ++k) c[k] = inv[k][0] * d[0] + inv[k][1] * d[1] + inv[k][2] * d[2];
        // A world distance maps to at most ||inv|| in model space, and
        // ||inv||^2 <= 1 + ||inv^T inv - I|| (exactly 1 for a rotation).
        double dev = 0.0, size = 1.0 + std::fabs(radius);
        for (int i = 0; i < 3; ++i) {
            size += std::fabs(c[i]);
            for (int j = 0; j < 3; ++j) {
                double s = inv[0][i] * inv[0][j] + inv[1][i] * inv[1][j] + inv[2][i] * inv[2][j];
                s -= (i == j) ? 1.0 : 0.0;
                dev += s * s;
            }
        }
        const Node& root = nodes_[0];
        for (int k = 0; k < 3; ++k) size += std::fabs(root.lo[k]) + std::fabs(root.hi[k]);
        r = std::fabs(double(radius)) * std::sqrt(1.0 + std::sqrt(dev)) + kPadFraction * size;
    }
    const double world[3] = {centre[0], centre[1], centre[2]};
    int stack[kMaxStack];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes_[stack[--top]];
        if (prune) {
            double d2 = 0.0;
            for (int k = 0; k < 3; ++k) {
                double e = 0.0;
                if (c[k] < n.lo[k]) e = n.lo[k] - c[k];
                else if (c[k] > n.hi[k]) e = c[k] - n.hi[k];
                d2 += e * e;
            }
            if (d2 > r * r) continue;
        }
        if (n.count > 0) {
            for (int i = 0; i < n.count; ++i) {
                if (triangleNearPoint(placeTriangle(&triangles_[9 * size_t(n.first + i)], transform_), world,
                                      radius))
                    return true;
            }
            continue;
        }
        stack[top++] = n.right;
        stack[top++] = n.first;
    }
    return false;
}

}  // namespace collision

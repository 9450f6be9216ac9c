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

// Eigenvectors of a symmetric 3x3 matrix (columns of v), by Jacobi
// rotations; a few sweeps are plenty for a box's axes.
void eigenvectors(double a[3][3], double v[3][3]) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) v[r][c] = (r == c) ? 1.0 : 0.0;
    for (int sweep = 0; sweep < 12; ++sweep) {
        double off = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
        if (!(off > 1e-30)) break;
        for (int p = 0; p < 2; ++p) {
            for (int q = p + 1; q < 3; ++q) {
                if (a[p][q] == 0.0) continue;
                double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
                for (int k = 0; k < 3; ++k) {
                    double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < 3; ++k) {
                    double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < 3; ++k) {
                    double vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
        }
    }
}

// Node boxes are stored in floats and grown by this fraction of their own
// size and place, and queries add this fraction of the scene's scale: the
// leaf tests run on triangles placed in world space while the boxes are
// compared in the first model's space, and the roundings of either must
// never prune a touching pair.
constexpr double kNodeGrowth = 4e-6;
constexpr float kQueryPad = 2e-5f;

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
    std::vector<float> sorted(triangles_.size());
    build(order, centroids, 0, n, 1);
    for (int i = 0; i < n; ++i)
        std::copy(&triangles_[9 * size_t(order[i])], &triangles_[9 * size_t(order[i])] + 9, &sorted[9 * size_t(i)]);
    triangles_.swap(sorted);
    // The boxes, over the triangles in their final places.
    for (Node& node : nodes_) {
        int begin = node.count > 0 ? node.first : -1, end = -1;
        // An inner node spans its leftmost to its rightmost leaf.
        const Node* l = &node;
        while (l->count == 0) l = &nodes_[size_t(l->first)];
        begin = l->first;
        const Node* r = &node;
        while (r->count == 0) r = &nodes_[size_t(r->right)];
        end = r->first + r->count;
        fitBox(node, begin, end);
    }
    for (int role = 0; role < 2; ++role) {
        placed_[role].resize(size_t(n));
        placedStamp_[role].assign(size_t(n), 0);
    }
    moved_.resize(nodes_.size());
    movedStamp_.assign(nodes_.size(), 0);
}

int CollisionModel::build(std::vector<int>& order, std::vector<float>& centroids, int begin, int end,
                          int depth) {
    depth_ = std::max(depth_, depth);
    int index = int(nodes_.size());
    nodes_.push_back(Node{});
    Node node{};
    float clo[3] = {INFINITY, INFINITY, INFINITY}, chi[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (int i = begin; i < end; ++i) {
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
    // logarithmic whatever the shape. Leaves hold consecutive triangles of
    // the final order, so an inner node spans a run of them too.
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

// The smaller of two boxes around the corners of triangles [begin, end):
// the one along the corners' principal axes and the axis-aligned one.
void CollisionModel::fitBox(Node& node, int begin, int end) const {
    const float* t = &triangles_[9 * size_t(begin)];
    const int corners = 3 * (end - begin);
    double mean[3] = {0, 0, 0};
    for (int i = 0; i < corners; ++i)
        for (int k = 0; k < 3; ++k) mean[k] += t[3 * i + k];
    for (double& m : mean) m /= corners;
    double cov[3][3] = {};
    for (int i = 0; i < corners; ++i) {
        double d[3] = {t[3 * i] - mean[0], t[3 * i + 1] - mean[1], t[3 * i + 2] - mean[2]};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) cov[r][c] += d[r] * d[c];
    }
    double v[3][3];
    eigenvectors(cov, v);
    float fitted[3][3], aligned[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int k = 0; k < 3; ++k) {
        // Axis k: column k of v, made unit in floats.
        double len = std::sqrt(v[0][k] * v[0][k] + v[1][k] * v[1][k] + v[2][k] * v[2][k]);
        for (int c = 0; c < 3; ++c) fitted[k][c] = float(v[c][k] / len);
    }
    bool usable = true;
    for (const auto& a : fitted)
        for (float x : a) usable = usable && std::isfinite(x);
    double best = INFINITY;
    for (int pick = 0; pick < 2; ++pick) {
        if (pick == 0 && !usable) continue;
        const float (*axes)[3] = pick == 0 ? fitted : aligned;
        // Extents along the stored (float) axes, in doubles.
        double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
        for (int i = 0; i < corners; ++i) {
            for (int k = 0; k < 3; ++k) {
                double p = double(axes[k][0]) * t[3 * i] + double(axes[k][1]) * t[3 * i + 1] +
                           double(axes[k][2]) * t[3 * i + 2];
                lo[k] = std::min(lo[k], p);
                hi[k] = std::max(hi[k], p);
            }
        }
        double half[3], volume = 1.0, mid[3];
        for (int k = 0; k < 3; ++k) {
            half[k] = 0.5 * (hi[k] - lo[k]);
            mid[k] = 0.5 * (hi[k] + lo[k]);
            volume *= half[k] + 1e-9;
        }
        if (!(volume < best)) continue;
        best = volume;
        // Centre in model space; what its rounding to floats moves, and the
        // axes' own rounding, is covered by growing the half extents.
        double centre[3];
        for (int c = 0; c < 3; ++c) centre[c] = axes[0][c] * mid[0] + axes[1][c] * mid[1] + axes[2][c] * mid[2];
        double extent = std::sqrt(half[0] * half[0] + half[1] * half[1] + half[2] * half[2]);
        double place = std::fabs(centre[0]) + std::fabs(centre[1]) + std::fabs(centre[2]);
        double grow = kNodeGrowth * (extent + place) + 1e-30;
        for (int k = 0; k < 3; ++k) {
            node.centre[k] = float(centre[k]);
            node.half[k] = float(half[k] + grow);
            for (int c = 0; c < 3; ++c) node.axes[k][c] = axes[k][c];
        }
        node.size = float(extent + grow);
    }
}

uint32_t CollisionModel::nextStamp() const {
    if (++stamp_ == 0) {
        for (auto& s : placedStamp_) std::fill(s.begin(), s.end(), 0u);
        std::fill(movedStamp_.begin(), movedStamp_.end(), 0u);
        stamp_ = 1;
    }
    return stamp_;
}

const WorldTriangle& CollisionModel::placed(int role, int triangle, const float* transform) const {
    if (placedStamp_[role][size_t(triangle)] != stamp_) {
        placed_[role][size_t(triangle)] = placeTriangle(&triangles_[9 * size_t(triangle)], transform);
        placedStamp_[role][size_t(triangle)] = stamp_;
    }
    return placed_[role][size_t(triangle)];
}

bool CollisionModel::collision(const CollisionModel& other, const float* otherTransform) {
    if (nodes_.empty() || other.nodes_.empty()) return false;
    const float* ma = transform_;
    const float* mb = otherTransform ? otherTransform : other.transform_;
    nextStamp();
    if (&other != this) other.nextStamp();

    // Other's nodes are carried into this model's space: c = La^-1 (Lb x + tb - ta).
    Affine a = toAffine(ma), b = toAffine(mb);
    double inv[3][3];
    bool prune = invert(a.l, inv);
    float rel[3][3] = {}, relT[3] = {};
    float pad = 0.0f, stretch = 1.0f, skew = 0.0f;
    bool rigid = false;
    if (prune) {
        double r[3][3], t[3];
        double dt[3] = {b.t[0] - a.t[0], b.t[1] - a.t[1], b.t[2] - a.t[2]};
        for (int i = 0; i < 3; ++i) {
            t[i] = inv[i][0] * dt[0] + inv[i][1] * dt[1] + inv[i][2] * dt[2];
            for (int j = 0; j < 3; ++j) r[i][j] = inv[i][0] * b.l[0][j] + inv[i][1] * b.l[1][j] + inv[i][2] * b.l[2][j];
        }
        // How far the carried axes are from orthonormal (the Frobenius norm
        // of r^T r - I): a frame built with the table square root is a few
        // parts in 10^5 off. Unit axes carried by r keep their lengths and
        // angles within dev of the right ones.
        double dev = 0.0, norm = 0.0;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                double g = r[0][i] * r[0][j] + r[1][i] * r[1][j] + r[2][i] * r[2][j] - (i == j ? 1.0 : 0.0);
                dev += g * g;
                norm += r[i][j] * r[i][j];
            }
        }
        dev = std::sqrt(dev);
        rigid = dev < 0.01;
        skew = float(2.0 * dev);
        stretch = rigid ? float(std::sqrt(1.0 + dev) * (1.0 + 1e-6)) : float(std::sqrt(norm) * (1.0 + 1e-6));
        for (int i = 0; i < 3; ++i) {
            relT[i] = float(t[i]);
            for (int j = 0; j < 3; ++j) rel[i][j] = float(r[i][j]);
        }
        const Node& ra = nodes_[0];
        const Node& rb = other.nodes_[0];
        double scale = 1.0 + std::fabs(t[0]) + std::fabs(t[1]) + std::fabs(t[2]) + ra.size + rb.size * stretch;
        for (int k = 0; k < 3; ++k) scale += std::fabs(ra.centre[k]) + stretch * std::fabs(rb.centre[k]);
        pad = float(scale) * kQueryPad;
    }

    // Other's node in this model's space, once per query.
    auto carried = [&](int index) -> const MovedNode& {
        MovedNode& m = other.moved_[size_t(index)];
        if (other.movedStamp_[size_t(index)] != other.stamp_) {
            const Node& n = other.nodes_[size_t(index)];
            for (int r = 0; r < 3; ++r) {
                m.centre[r] = rel[r][0] * n.centre[0] + rel[r][1] * n.centre[1] + rel[r][2] * n.centre[2] + relT[r];
                for (int k = 0; k < 3; ++k)
                    m.axes[k][r] = rel[r][0] * n.axes[k][0] + rel[r][1] * n.axes[k][1] + rel[r][2] * n.axes[k][2];
            }
            other.movedStamp_[size_t(index)] = other.stamp_;
        }
        return m;
    };

    auto overlap = [&](const Node& na, int indexB) {
        if (!prune) return true;
        const Node& nb = other.nodes_[size_t(indexB)];
        const MovedNode& mb = carried(indexB);
        const float d[3] = {mb.centre[0] - na.centre[0], mb.centre[1] - na.centre[1], mb.centre[2] - na.centre[2]};
        float t[3];
        for (int i = 0; i < 3; ++i) t[i] = na.axes[i][0] * d[0] + na.axes[i][1] * d[1] + na.axes[i][2] * d[2];
        const float* ea = na.half;
        if (!rigid) {
            // A sheared or scaled pair: the other node as a ball.
            float rb = stretch * std::sqrt(nb.half[0] * nb.half[0] + nb.half[1] * nb.half[1] + nb.half[2] * nb.half[2]);
            float gap2 = 0.0f;
            for (int i = 0; i < 3; ++i) {
                float e = std::fabs(t[i]) - ea[i];
                if (e > 0.0f) gap2 += e * e;
            }
            float reach = rb + pad;
            return gap2 <= reach * reach;
        }
        // Separating axes: this node's three (exact for the carried box),
        // the other node's three and the nine cross products; on the last
        // twelve the carried box may reach a little further than an
        // orthonormal one would, by at most slack.
        const float* eb = nb.half;
        const float slack = skew * (eb[0] + eb[1] + eb[2]) + pad;
        float R[3][3], A[3][3];
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                R[i][j] = na.axes[i][0] * mb.axes[j][0] + na.axes[i][1] * mb.axes[j][1] + na.axes[i][2] * mb.axes[j][2];
                A[i][j] = std::fabs(R[i][j]);
            }
        }
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(t[i]) > ea[i] + eb[0] * A[i][0] + eb[1] * A[i][1] + eb[2] * A[i][2] + pad) return false;
        }
        for (int j = 0; j < 3; ++j) {
            float dist = std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]);
            if (dist > ea[0] * A[0][j] + ea[1] * A[1][j] + ea[2] * A[2][j] + eb[j] * stretch + slack) return false;
        }
        for (int i = 0; i < 3; ++i) {
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
            for (int j = 0; j < 3; ++j) {
                const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
                float ra = ea[i1] * A[i2][j] + ea[i2] * A[i1][j];
                float rb = eb[j1] * A[i][j2] + eb[j2] * A[i][j1];
                if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb + slack) return false;
            }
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
        const Node& na = nodes_[size_t(p.a)];
        const Node& nb = other.nodes_[size_t(p.b)];
        if (!overlap(na, p.b)) continue;
        if (na.count > 0 && nb.count > 0) {
            for (int i = 0; i < na.count; ++i) {
                const WorldTriangle& wa = placed(0, na.first + i, ma);
                for (int j = 0; j < nb.count; ++j) {
                    double point[3];
                    if (trianglesTouch(wa, other.placed(1, nb.first + j, mb), point)) {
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
        bool splitA = nb.count > 0 || (na.count == 0 && na.size >= nb.size * stretch);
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
        size += root.size;
        for (int k = 0; k < 3; ++k) size += std::fabs(root.centre[k]);
        r = std::fabs(double(radius)) * std::sqrt(1.0 + std::sqrt(dev)) + kNodeGrowth * size;
    }
    const double world[3] = {centre[0], centre[1], centre[2]};
    int stack[kMaxStack];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes_[size_t(stack[--top])];
        if (prune) {
            double d[3] = {c[0] - n.centre[0], c[1] - n.centre[1], c[2] - n.centre[2]};
            double d2 = 0.0;
            for (int k = 0; k < 3; ++k) {
                double along = std::fabs(n.axes[k][0] * d[0] + n.axes[k][1] * d[1] + n.axes[k][2] * d[2]);
                double e = along - n.half[k];
                if (e > 0.0) d2 += e * e;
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

/*
 * Decides in double precision whether two triangles share a point, whether a triangle comes within
 * a radius of a point, and whether a triangle has zero area. trianglesTouch drops pairs where one
 * triangle lies strictly on one side of the other's plane, then tests each edge of either triangle
 * against the other. Edges lying in the other triangle's plane are reduced to two coordinates by
 * Projection and decided by 2D orientation signs. The sphere test measures to the closest point of
 * the triangle, or of its edges when it has no area.
 */
#include "platform/collision/TriangleGeometry.h"

#include <cmath>

namespace collision {

namespace {

struct D3 {
    double x, y, z;
};

inline D3 at(const double* p) { return D3{p[0], p[1], p[2]}; }
inline D3 sub(const D3& a, const D3& b) { return D3{a.x - b.x, a.y - b.y, a.z - b.z}; }
inline D3 add(const D3& a, const D3& b) { return D3{a.x + b.x, a.y + b.y, a.z + b.z}; }
inline D3 scale(const D3& a, double s) { return D3{a.x * s, a.y * s, a.z * s}; }
inline double dot(const D3& a, const D3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline D3 cross(const D3& a, const D3& b) {
    return D3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline bool isZero(const D3& a) { return a.x == 0.0 && a.y == 0.0 && a.z == 0.0; }

inline void store(const D3& a, double* out) {
    if (out) {
        out[0] = a.x;
        out[1] = a.y;
        out[2] = a.z;
    }
}

inline bool opposite(double a, double b) { return (a > 0.0 && b < 0.0) || (a < 0.0 && b > 0.0); }

// Sign of the volume of the tetrahedron (a, b, c, d).
inline double orient3d(const D3& a, const D3& b, const D3& c, const D3& d) {
    // Positive, negative or zero as d lies on one side of the plane through a, b, c, on the other,
    // or on it; callers compare only signs.
    return dot(cross(sub(b, a), sub(c, a)), sub(d, a));
}

// Points of a plane reduced to two coordinates, dropping the axis along
// which the plane's normal is largest (the projection keeps areas non-zero).
struct Projection {
    int u, v;
    // Example: normal (0, 0, 5) has z largest, so u = 0 and v = 1 keep x and y; ties go to the
    // earlier axis.
    explicit Projection(const D3& n) {
        double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
        if (ax >= ay && ax >= az) {
            u = 1;
            v = 2;
        } else if (ay >= az) {
            u = 0;
            v = 2;
        } else {
            u = 0;
            v = 1;
        }
    }
    double cu(const D3& p) const { return u == 0 ? p.x : (u == 1 ? p.y : p.z); }
    double cv(const D3& p) const { return v == 1 ? p.y : p.z; }
    double orient(const D3& a, const D3& b, const D3& c) const {
        return (cu(b) - cu(a)) * (cv(c) - cv(a)) - (cv(b) - cv(a)) * (cu(c) - cu(a));
    }
    // c lies within the bounding box of segment ab (c known to be on its line).
    bool within(const D3& a, const D3& b, const D3& c) const {
        return std::fmin(cu(a), cu(b)) <= cu(c) && cu(c) <= std::fmax(cu(a), cu(b)) &&
               std::fmin(cv(a), cv(b)) <= cv(c) && cv(c) <= std::fmax(cv(a), cv(b));
    }
};

// Closed segments pq and ab in one plane.
bool segmentsMeet(const Projection& pr, const D3& p, const D3& q, const D3& a, const D3& b,
                  double* contact) {
    double o1 = pr.orient(p, q, a);
    double o2 = pr.orient(p, q, b);
    double o3 = pr.orient(a, b, p);
    double o4 = pr.orient(a, b, q);
    // Strict crossing: a and b lie on opposite sides of pq, and p and q on opposite sides of ab.
    // o3 / (o3 - o4) is how far along pq the crossing lies; for example o3 = 1 and o4 = -3 give a
    // quarter of the way.
    if (opposite(o1, o2) && opposite(o3, o4)) {
        store(add(p, scale(sub(q, p), o3 / (o3 - o4))), contact);
        return true;
    }
    // Otherwise an endpoint that lies on the other segment's line and within its extent is a
    // shared point, which also covers collinear overlaps.
    if (o1 == 0.0 && pr.within(p, q, a)) {
        store(a, contact);
        return true;
    }
    if (o2 == 0.0 && pr.within(p, q, b)) {
        store(b, contact);
        return true;
    }
    if (o3 == 0.0 && pr.within(a, b, p)) {
        store(p, contact);
        return true;
    }
    if (o4 == 0.0 && pr.within(a, b, q)) {
        store(q, contact);
        return true;
    }
    return false;
}

bool pointInTriangle(const Projection& pr, const D3& p, const D3& a, const D3& b, const D3& c) {
    double o1 = pr.orient(a, b, p);
    double o2 = pr.orient(b, c, p);
    double o3 = pr.orient(c, a, p);
    // Zero signs are allowed, so points on an edge count as inside, and the test holds for either
    // winding of abc.
    return !(opposite(o1, o2) || opposite(o2, o3) || opposite(o1, o3));
}

// Closed segment pq against the closed triangle abc with normal n (non-zero).
bool segmentMeetsTriangle(const D3& p, const D3& q, const D3& a, const D3& b, const D3& c,
                          const D3& n, double* contact) {
    double dp = dot(n, sub(p, a));
    double dq = dot(n, sub(q, a));
    // dp and dq are signed distances scaled by the normal's length; both strictly on one side
    // means the segment never reaches the plane.
    if ((dp > 0.0 && dq > 0.0) || (dp < 0.0 && dq < 0.0)) return false;
    // The segment lies in the plane: an endpoint inside the triangle, or a crossing with one of
    // its edges, gives the shared point.
    if (dp == 0.0 && dq == 0.0) {
        Projection pr(n);
        if (pointInTriangle(pr, p, a, b, c)) {
            store(p, contact);
            return true;
        }
        if (pointInTriangle(pr, q, a, b, c)) {
            store(q, contact);
            return true;
        }
        return segmentsMeet(pr, p, q, a, b, contact) || segmentsMeet(pr, p, q, b, c, contact) ||
               segmentsMeet(pr, p, q, c, a, contact);
    }
    // The segment reaches the plane at one point; the line through it passes
    // the closed triangle when no two edge orientations disagree.
    double s1 = orient3d(p, q, a, b);
    double s2 = orient3d(p, q, b, c);
    double s3 = orient3d(p, q, c, a);
    if (opposite(s1, s2) || opposite(s2, s3) || opposite(s1, s3)) return false;
    // An end on the plane is stored as given; otherwise the crossing lies dp / (dp - dq) along pq,
    // for example dp = 2 and dq = -6 give 0.25.
    if (dp == 0.0) {
        store(p, contact);
    } else if (dq == 0.0) {
        store(q, contact);
    } else {
        store(add(p, scale(sub(q, p), dp / (dp - dq))), contact);
    }
    return true;
}

// Every vertex of one triangle strictly on one side of the other's plane.
bool allOneSide(const D3& n, const D3& origin, const D3& a, const D3& b, const D3& c) {
    double da = dot(n, sub(a, origin));
    double db = dot(n, sub(b, origin));
    double dc = dot(n, sub(c, origin));
    // Strict signs, so a triangle that touches the plane with a vertex is not ruled out.
    return (da > 0.0 && db > 0.0 && dc > 0.0) || (da < 0.0 && db < 0.0 && dc < 0.0);
}

D3 closestOnSegment(const D3& p, const D3& a, const D3& b) {
    D3 ab = sub(b, a);
    double len2 = dot(ab, ab);
    // A zero-length segment has a as its only point.
    if (len2 == 0.0) return a;
    double t = dot(sub(p, a), ab) / len2;
    if (t <= 0.0) return a;
    if (t >= 1.0) return b;
    return add(a, scale(ab, t));
}

// Closest point of the closed triangle abc to p, by the Voronoi regions of
// its corners and edges.
D3 closestOnTriangle(const D3& p, const D3& a, const D3& b, const D3& c) {
    D3 ab = sub(b, a), ac = sub(c, a), ap = sub(p, a);
    double d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0.0 && d2 <= 0.0) return a;
    D3 bp = sub(p, b);
    double d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0.0 && d4 <= d3) return b;
    double vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0) return add(a, scale(ab, d1 / (d1 - d3)));
    D3 cp = sub(p, c);
    double d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0.0 && d5 <= d6) return c;
    double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0) return add(a, scale(ac, d2 / (d2 - d6)));
    double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0)
        return add(b, scale(sub(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6))));
    // p lies over the face: vb and vc, each divided by the sum of all three weights, weight the
    // edges toward b and c.
    double denom = 1.0 / (va + vb + vc);
    return add(a, add(scale(ab, vb * denom), scale(ac, vc * denom)));
}

}  // namespace

WorldTriangle placeTriangle(const float* v, const float* m) {
    WorldTriangle t;
    for (int i = 0; i < 3; ++i) {
        double x = v[3 * i], y = v[3 * i + 1], z = v[3 * i + 2];
        // Without a transform the corners are only widened to double.
        if (!m) {
            t.p[i][0] = x;
            t.p[i][1] = y;
            t.p[i][2] = z;
            continue;
        }
        for (int r = 0; r < 3; ++r) {
            // Column-major: row r takes m[r], m[4 + r], m[8 + r] and the translation m[12 + r].
            // With identity rotation and m[12] = 5, corner (1, 2, 3) becomes (6, 2, 3).
            t.p[i][r] = double(m[r]) * x + double(m[4 + r]) * y + double(m[8 + r]) * z +
                        double(m[12 + r]);
        }
    }
    return t;
}

bool trianglesTouch(const WorldTriangle& ta, const WorldTriangle& tb, double* contact) {
    D3 a0 = at(ta.p[0]), a1 = at(ta.p[1]), a2 = at(ta.p[2]);
    D3 b0 = at(tb.p[0]), b1 = at(tb.p[1]), b2 = at(tb.p[2]);
    D3 na = cross(sub(a1, a0), sub(a2, a0));
    D3 nb = cross(sub(b1, b0), sub(b2, b0));
    // A zero-area triangle has no usable plane normal, so it never touches anything.
    if (isZero(na) || isZero(nb)) return false;
    // Either triangle strictly on one side of the other's plane rules out contact without the six
    // edge tests.
    if (allOneSide(nb, b0, a0, a1, a2) || allOneSide(na, a0, b0, b1, b2)) return false;
    // Two closed triangles meet exactly when an edge of one meets the other.
    return segmentMeetsTriangle(a0, a1, b0, b1, b2, nb, contact) ||
           segmentMeetsTriangle(a1, a2, b0, b1, b2, nb, contact) ||
           segmentMeetsTriangle(a2, a0, b0, b1, b2, nb, contact) ||
           segmentMeetsTriangle(b0, b1, a0, a1, a2, na, contact) ||
           segmentMeetsTriangle(b1, b2, a0, a1, a2, na, contact) ||
           segmentMeetsTriangle(b2, b0, a0, a1, a2, na, contact);
}

bool triangleNearPoint(const WorldTriangle& t, const double* centre, double radius) {
    D3 a = at(t.p[0]), b = at(t.p[1]), c = at(t.p[2]), p = at(centre);
    D3 q;
    // The face case of closestOnTriangle would divide by a sum that vanishes for such a triangle,
    // hence the separate path.
    if (isZero(cross(sub(b, a), sub(c, a)))) {
        // Zero area: the nearest of its edges.
        q = closestOnSegment(p, a, b);
        D3 q2 = closestOnSegment(p, b, c);
        if (dot(sub(q2, p), sub(q2, p)) < dot(sub(q, p), sub(q, p))) q = q2;
        D3 q3 = closestOnSegment(p, c, a);
        if (dot(sub(q3, p), sub(q3, p)) < dot(sub(q, p), sub(q, p))) q = q3;
    } else {
        q = closestOnTriangle(p, a, b, c);
    }
    D3 d = sub(q, p);
    // Squared distances are compared, so no square root is taken; a point at exactly radius counts
    // as near.
    return dot(d, d) <= radius * radius;
}

bool isDegenerate(const float* v) {
    D3 a{v[0], v[1], v[2]}, b{v[3], v[4], v[5]}, c{v[6], v[7], v[8]};
    // Exact zero test on the cross product in doubles, with no tolerance, so nearly collinear
    // corners still count as having area.
    return isZero(cross(sub(b, a), sub(c, a)));
}

}  // namespace collision

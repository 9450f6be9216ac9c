#pragma once

// Exact-as-doubles geometry shared by the tree and the brute-force reference:
// both place triangles in world space through placeTriangle and decide hits
// through trianglesTouch and triangleNearPoint, so they cannot disagree.

namespace collision {

// A triangle in world space, corners in double precision.
struct WorldTriangle {
    double p[3][3];
};

// Corners (nine floats, model space) through a column-major 4x4 transform.
// A null transform is the identity.
WorldTriangle placeTriangle(const float* corners, const float* transform);

// True when the two closed triangles share at least one point (touching,
// crossing, or overlapping in one plane). A triangle of zero area never
// touches anything. On a hit, contact (three doubles) receives a point that
// lies on both triangles.
bool trianglesTouch(const WorldTriangle& a, const WorldTriangle& b, double* contact);

// True when some point of the closed triangle lies within radius of centre.
bool triangleNearPoint(const WorldTriangle& t, const double* centre, double radius);

// Twice the area is zero: the corners are collinear or coincide.
bool isDegenerate(const float* corners);

}  // namespace collision

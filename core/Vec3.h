#pragma once

#include <cstdint>

// Table-driven square root used for every vector length in the game.
// buildSqrtTables must run once before the first call.
void buildSqrtTables();
float fastSqrt(float v);

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vec3() = default;
    Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    float dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 cross(const Vec3& o) const {
        return Vec3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
    }
    Vec3 operator+(const Vec3& o) const { return Vec3(x + o.x, y + o.y, z + o.z); }
    Vec3 operator-(const Vec3& o) const { return Vec3(x - o.x, y - o.y, z - o.z); }
    Vec3 operator*(float s) const { return Vec3(x * s, y * s, z * s); }
    Vec3 midpoint(const Vec3& o) const {
        return Vec3((x + o.x) * 0.5f, (y + o.y) * 0.5f, (z + o.z) * 0.5f);
    }
    // Where the components are equal the other vector's component is taken.
    Vec3 min(const Vec3& o) const {
        return Vec3(x < o.x ? x : o.x, y < o.y ? y : o.y, z < o.z ? z : o.z);
    }
    Vec3 max(const Vec3& o) const {
        return Vec3(x > o.x ? x : o.x, y > o.y ? y : o.y, z > o.z ? z : o.z);
    }
    // (1 - t) * this + t * o.
    Vec3 lerp(const Vec3& o, double t) const;
    float length() const { return fastSqrt(x * x + y * y + z * z); }
    // This vector divided by its (fast) length; a vector whose length comes
    // out as 0 gives the zero vector.
    Vec3 normalized() const;
    float distanceSquared(const Vec3& o) const {
        float dx = x - o.x, dy = y - o.y, dz = z - o.z;
        return dx * dx + dy * dy + dz * dz;
    }
    float distanceTo(const Vec3& o) const { return fastSqrt(distanceSquared(o)); }
    // Rotation by angle radians about axis (right-handed for a unit axis).
    Vec3 rotate(const Vec3& axis, float angle) const;
    // m: 16 floats, column-major as OpenGL keeps them; no division by w.
    Vec3 transform(const float* m) const {
        return Vec3(x * m[0] + y * m[4] + z * m[8] + m[12],
                    x * m[1] + y * m[5] + z * m[9] + m[13],
                    x * m[2] + y * m[6] + z * m[10] + m[14]);
    }
    // v times the upper-left 3x3 block of m read row by row.
    static Vec3 transform3(const float* m, const Vec3& v) {
        return Vec3(m[0] * v.x + m[1] * v.y + m[2] * v.z,
                    m[4] * v.x + m[5] * v.y + m[6] * v.z,
                    m[8] * v.x + m[9] * v.y + m[10] * v.z);
    }
    Vec3 abs() const;
    bool allLessThan(const Vec3& o) const { return x < o.x && y < o.y && z < o.z; }
    void print() const;
};

inline bool operator==(const Vec3& a, const Vec3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool operator!=(const Vec3& a, const Vec3& b) { return !(a == b); }

class Quaternion {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    Quaternion() = default;
    Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    virtual ~Quaternion() = default;
    Quaternion(const Quaternion&) = default;
    Quaternion& operator=(const Quaternion&) = default;

    // The axis is taken as given (not normalised).
    static Quaternion fromAxisAngle(const Vec3& axis, float angle);
    // 16 floats, read row by row by Vec3::transform3.
    void toMatrix(float* out) const;
};

/*
 * Supplies the table-driven square root behind vector lengths, plus the vector and quaternion
 * helpers that need more than a line. buildSqrtTables fills the table once. fastSqrt then halves
 * the exponent with integer arithmetic and looks up the mantissa. rotate builds a quaternion's
 * matrix, which transform3 reads row by row.
 */
#include "core/Vec3.h"

#include <cmath>
#include <cstring>
#include <iostream>

namespace {

// Mantissa bits of the square roots: entries 0..32767 for even biased
// exponents (argument in [2, 4)), 32768..65535 for odd ones ([1, 2)).
uint32_t sqrtTable[65536];

inline uint32_t floatBits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

inline float bitsFloat(uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

}  // namespace

void buildSqrtTables() {
    // Each i stands for the top 15 mantissa bits. The root is taken in double and only its 23
    // mantissa bits are stored; fastSqrt supplies the exponent.
    for (uint32_t i = 0; i < 32768; ++i) {
        float even = bitsFloat(0x40000000u | (i << 8));
        float odd = bitsFloat(0x3F800000u | (i << 8));
        float se = static_cast<float>(std::sqrt(static_cast<double>(even)));
        float so = static_cast<float>(std::sqrt(static_cast<double>(odd)));
        sqrtTable[i] = floatBits(se) & 0x007FFFFFu;
        sqrtTable[32768 + i] = floatBits(so) & 0x007FFFFFu;
    }
}

float fastSqrt(float v) {
    uint32_t b = floatBits(v);
    // Both zeros give zero (a negative zero would otherwise come out huge).
    if ((b & 0x7FFFFFFFu) == 0) return 0.0f;
    // Halves the unbiased exponent: 4.0 (0x40800000) gives 0x40000000, the exponent of 2.0. Bit 15
    // of the index is the exponent's low bit, so 4.0 reads entry 32768, the root of 1.0, whose
    // mantissa is 0.
    uint32_t e = ((((b - 0x3F800000u) >> 1) + 0x3F800000u) & 0x7F800000u);
    uint32_t m = sqrtTable[(b >> 8) & 0xFFFFu];
    return bitsFloat(e | m);
}

Vec3 Vec3::lerp(const Vec3& o, double t) const {
    return Vec3(static_cast<float>((1.0 - t) * x + t * o.x),
                static_cast<float>((1.0 - t) * y + t * o.y),
                static_cast<float>((1.0 - t) * z + t * o.z));
}

Vec3 Vec3::normalized() const {
    const float len = length();
    if (len == 0.0f) return Vec3();
    return Vec3(x / len, y / len, z / len);
}

Vec3 Vec3::rotate(const Vec3& axis, float angle) const {
    float m[16];
    Quaternion::fromAxisAngle(axis, angle).toMatrix(m);
    return transform3(m, *this);
}

Vec3 Vec3::abs() const { return Vec3(std::fabs(x), std::fabs(y), std::fabs(z)); }

void Vec3::print() const {
    std::cout << "x=" << x << " y=" << y << " z=" << z << std::endl;
}

Quaternion Quaternion::fromAxisAngle(const Vec3& axis, float angle) {
    double h = angle * 0.5;
    float s = static_cast<float>(std::sin(h));
    return Quaternion(axis.x * s, axis.y * s, axis.z * s, static_cast<float>(std::cos(h)));
}

void Quaternion::toMatrix(float* m) const {
    m[0] = 1 - (2 * y * y + 2 * z * z);
    m[1] = 2 * x * y - 2 * z * w;
    m[2] = 2 * x * z + 2 * y * w;
    m[3] = 0;
    m[4] = 2 * x * y + 2 * z * w;
    m[5] = 1 - (2 * x * x + 2 * z * z);
    m[6] = 2 * y * z - 2 * x * w;
    m[7] = 0;
    m[8] = 2 * x * z - 2 * y * w;
    m[9] = 2 * y * z + 2 * x * w;
    m[10] = 1 - (2 * x * x + 2 * y * y);
    m[11] = 0;
    m[12] = 0;
    m[13] = 0;
    m[14] = 0;
    m[15] = 1;
}

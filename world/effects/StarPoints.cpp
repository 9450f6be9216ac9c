/*
 * Keeps the star field's points in a cube of half edge size: scatter fills it, drift moves the
 * leading dust points with wrap-around, and bandColor picks each later point's colour by which
 * sixth-sized band its index falls in.
 */
#include "world/effects/StarPoints.h"

#include "core/GameRandom.h"

namespace starpoints {

void scatter(Vec3* points, int count, float size) {
    auto coordinate = [size]() {
        // gameRand() of 0 gives -size and GAME_RAND_MAX gives +size; with size 10 a value halfway
        // gives about 0.
        return static_cast<float>(gameRand() * 2.0 * size / static_cast<double>(GAME_RAND_MAX) - size);
    };
    for (int i = 0; i < count; ++i) {
        // Separate statements keep the order x, y, z.
        const float x = coordinate();
        const float y = coordinate();
        const float z = coordinate();
        points[i] = Vec3(x, y, z);
    }
}

float wrap(float c, float size) {
    // Only one shift is applied: with size 10, 12 becomes -8, but 35 becomes 15 and stays outside
    // the cube.
    if (c > size) return c - 2.0f * size;
    if (c < -size) return c + 2.0f * size;
    return c;
}

void drift(Vec3* points, int count, const Vec3& move, float size) {
    for (int i = 0; i < count; ++i) {
        Vec3& p = points[i];
        p = Vec3(wrap(p.x + move.x, size), wrap(p.y + move.y, size), wrap(p.z + move.z, size));
    }
}

bool bandColor(int i, int dustCount, Color& out) {
    const int a = dustCount;
    // With dustCount 5, indices 0 to 5 return false, 6 to 10 get yellow, 11 to 15, 16 to 20 and 21
    // to 25 get the three purples, and 26 on get white.
    if (i > 5 * a)
        out = Color(0.9f, 0.9f, 0.9f);
    else if (i > 4 * a)
        out = Color(0.7f, 0.0f, 0.7f);
    else if (i > 3 * a)
        out = Color(0.8f, 0.0f, 0.8f);
    else if (i > 2 * a)
        out = Color(0.9f, 0.0f, 0.9f);
    else if (i > a)
        out = Color(0.7f, 0.7f, 0.1f);
    else
        return false;
    return true;
}

}  // namespace starpoints

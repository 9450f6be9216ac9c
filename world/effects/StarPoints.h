#pragma once

#include "core/Color.h"
#include "core/Vec3.h"

// The points of the star field, in a cube of half edge `size` around the eye.
namespace starpoints {

// Every point gets x, then y, then z from gameRand(), each in [-size, size].
void scatter(Vec3* points, int count, float size);

// A coordinate moved out of [-size, size] re-enters on the other side: above
// size it loses 2 size, below -size it gains 2 size (once).
float wrap(float c, float size);

// Moves the first `count` points (the dust) by `move` and wraps each
// coordinate.
void drift(Vec3* points, int count, const Vec3& move, float size);

// The colour band of point i when dustCount points are dust: false for the
// points up to index dustCount, which keep the current colour.
bool bandColor(int i, int dustCount, Color& out);

}  // namespace starpoints

#pragma once

#include "core/IntRange.h"

// A rectangle of whole pixels. Its far edges and centre are worked out in
// 64 bits, so a rectangle from a data file that reaches past the int range
// still answers correctly.
class Rect {
public:
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    Rect() = default;
    Rect(int x_, int y_, int w, int h) : x(x_), y(y_), width(w), height(h) {}
    virtual ~Rect() = default;
    Rect(const Rect&) = default;
    Rect& operator=(const Rect&) = default;

    // Both far edges count as inside.
    bool contains(int px, int py) const {
        return x <= px && px <= farX() && y <= py && py <= farY();
    }
    // Outline in the current colour.
    void draw() const;
    // Truncated halves; a centre past the int range is the nearest end.
    void getCenter(int& cx, int& cy) const {
        cx = clampToInt(static_cast<long long>(x) + width / 2);
        cy = clampToInt(static_cast<long long>(y) + height / 2);
    }
    // x + width and y + height, the far edges.
    long long farX() const { return static_cast<long long>(x) + width; }
    long long farY() const { return static_cast<long long>(y) + height; }
};

inline bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

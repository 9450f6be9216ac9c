#pragma once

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
        return x <= px && px <= x + width && y <= py && py <= y + height;
    }
    // Outline in the current colour.
    void draw() const;
    void getCenter(int& cx, int& cy) const {
        cx = x + width / 2;
        cy = y + height / 2;
    }
};

inline bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

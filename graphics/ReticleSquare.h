#pragma once

#include "core/Rect.h"

// The on-screen square of one targetable, in window pixels with the origin
// at the lower left. It is drawn as a square whose side is the larger of the
// projected width and height, clamped between the caller's limits.
class ReticleSquare {
public:
    // Hidden, everything zero.
    ReticleSquare() = default;
    virtual ~ReticleSquare() = default;
    ReticleSquare(const ReticleSquare&) = default;
    ReticleSquare& operator=(const ReticleSquare&) = default;

    void set(float centreX, float centreY, float width, float height);
    void hide() { visible_ = false; }
    bool isVisible() const { return visible_; }

    // Clamps the side (maximum first, then minimum), stores it and gives the
    // square's edges around the centre.
    void computeBounds(float maxSide, float minSide, float& left, float& bottom, float& right,
                       float& top);
    // The square of the side stored by the last bounds computation, each
    // value truncated toward zero.
    Rect getRect() const;

    // In the current colour: corner ticks, else a full square, else corner
    // brackets. Nothing while hidden.
    void draw(float maxSide, float minSide, bool fullSquare, bool ticks);
    // Brackets with arms of a quarter of the stored side.
    void drawBrackets(float left, float bottom, float right, float top) const;
    // White brackets 4 pixels outside the square. Nothing while hidden.
    void drawHighlight(float maxSide, float minSide);

    float getCentreX() const { return centreX_; }
    float getCentreY() const { return centreY_; }
    float getWidth() const { return width_; }
    float getHeight() const { return height_; }
    float getSide() const { return side_; }

private:
    float centreX_ = 0.0f;
    float centreY_ = 0.0f;
    float width_ = 0.0f;
    float height_ = 0.0f;
    float side_ = 0.0f;
    bool visible_ = false;
};

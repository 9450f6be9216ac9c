/*
 * Keeps a targetable's projected centre and size and draws a square reticle around it with
 * immediate-mode OpenGL lines. set stores the projection and makes the square visible. draw and
 * drawHighlight both pass their limits through computeBounds, which also stores the clamped side,
 * so getRect and getSide reflect the limits of the last draw.
 */
#include "graphics/ReticleSquare.h"

#include <GL/gl.h>

#include "core/GLError.h"

void ReticleSquare::set(float centreX, float centreY, float width, float height) {
    centreX_ = centreX;
    centreY_ = centreY;
    width_ = width;
    height_ = height;
    visible_ = true;
}

void ReticleSquare::computeBounds(float maxSide, float minSide, float& left, float& bottom,
                                  float& right, float& top) {
    // Example: width 30 and height 50 with limits 100 and 20 give side 50, and edges 25 either
    // side of the centre. Width 5 and height 8 give side 20. The maximum is tested first, so if
    // minSide exceeds maxSide, a large side gets maxSide.
    float side = width_ > height_ ? width_ : height_;
    if (side > maxSide) {
        side = maxSide;
    } else if (side < minSide) {
        side = minSide;
    }
    side_ = side;
    left = centreX_ - side / 2.0f;
    right = centreX_ + side / 2.0f;
    bottom = centreY_ - side / 2.0f;
    top = centreY_ + side / 2.0f;
}

Rect ReticleSquare::getRect() const {
    // Truncation toward zero: a centre x of 100.7 with side 50 gives left 75 and width 50.
    return Rect(static_cast<int>(centreX_ - side_ / 2.0f), static_cast<int>(centreY_ - side_ / 2.0f),
                static_cast<int>(side_), static_cast<int>(side_));
}

void ReticleSquare::draw(float maxSide, float minSide, bool fullSquare, bool ticks) {
    if (!visible_) return;
    // The width is reset to 1 at the end, not to whatever it was before.
    glLineWidth(2.0f);
    float left, bottom, right, top;
    computeBounds(maxSide, minSide, left, bottom, right, top);
    // Ticks win over fullSquare when both are set.
    if (ticks) {
        // Each tick cuts across a corner, from a quarter side up the vertical edge to a quarter
        // side along the horizontal one. With side 40, its ends lie 10 pixels from the corner.
        float a = side_ / 4.0f;
        glBegin(GL_LINES);
        glVertex2f(left, bottom + a);
        glVertex2f(left + a, bottom);
        glVertex2f(right - a, bottom);
        glVertex2f(right, bottom + a);
        glVertex2f(left, top - a);
        glVertex2f(left + a, top);
        glVertex2f(right - a, top);
        glVertex2f(right, top - a);
        glEnd();
    } else if (fullSquare) {
        glBegin(GL_LINE_LOOP);
        glVertex2f(left, bottom);
        glVertex2f(left, top);
        glVertex2f(right, top);
        glVertex2f(right, bottom);
        glEnd();
    } else {
        drawBrackets(left, bottom, right, top);
    }
    glLineWidth(1.0f);
    checkGLError(__LINE__, __FILE__);
}

void ReticleSquare::drawBrackets(float left, float bottom, float right, float top) const {
    float a = side_ / 4.0f;
    // Each strip is an L shape: from a quarter side along the vertical edge, to the corner, then a
    // quarter side along the horizontal edge.
    const float strips[4][6] = {
        {left, bottom + a, left, bottom, left + a, bottom},
        {right - a, bottom, right, bottom, right, bottom + a},
        {left, top - a, left, top, left + a, top},
        {right - a, top, right, top, right, top - a},
    };
    for (const auto& s : strips) {
        glBegin(GL_LINE_STRIP);
        glVertex2f(s[0], s[1]);
        glVertex2f(s[2], s[3]);
        glVertex2f(s[4], s[5]);
        glEnd();
    }
}

void ReticleSquare::drawHighlight(float maxSide, float minSide) {
    if (!visible_) return;
    float left, bottom, right, top;
    computeBounds(maxSide, minSide, left, bottom, right, top);
    glLineWidth(2.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
    // The box is widened by 4 pixels, but drawBrackets still takes its arm length from the stored
    // side, not from the widened box.
    drawBrackets(left - 4.0f, bottom - 4.0f, right + 4.0f, top + 4.0f);
    glLineWidth(1.0f);
    checkGLError(__LINE__, __FILE__);
}

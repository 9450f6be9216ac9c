/*
 * Draws the rectangle's outline as a line loop through its four corners, with far edges from
 * 64-bit sums converted to float, then reports any GL error.
 */
#include "core/Rect.h"

#include <GL/gl.h>

#include "core/GLError.h"

void Rect::draw() const {
    glBegin(GL_LINE_LOOP);
    glVertex2f(static_cast<float>(x), static_cast<float>(y));
    glVertex2f(static_cast<float>(farX()), static_cast<float>(y));
    glVertex2f(static_cast<float>(farX()), static_cast<float>(farY()));
    glVertex2f(static_cast<float>(x), static_cast<float>(farY()));
    glEnd();
    checkGLError(__LINE__, __FILE__);
}

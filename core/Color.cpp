/*
 * Defines the shared named colours and sends a colour to OpenGL; hudColor alone can be changed.
 */
#include "core/Color.h"

#include <GL/gl.h>

const Color COLOR_SOFT_RED(0.89f, 0.0f, 0.16f);
const Color COLOR_SOFT_GREEN(0.1f, 0.86f, 0.4f);
const Color COLOR_SOFT_YELLOW(0.86f, 0.9f, 0.06f);
const Color COLOR_RED(1.0f, 0.0f, 0.0f);
const Color COLOR_GREEN(0.0f, 1.0f, 0.0f);
const Color COLOR_BLUE(0.0f, 0.0f, 1.0f);
const Color COLOR_WHITE(1.0f, 1.0f, 1.0f);
const Color COLOR_BLACK(0.0f, 0.0f, 0.0f);
const Color COLOR_GREY(0.5f, 0.5f, 0.5f);
Color hudColor(0.5f, 0.5f, 0.97f);

void Color::apply() const {
    // glColor3f sets the alpha to 1, which matches what a three-component colour holds.
    if (hasAlpha)
        glColor4f(r, g, b, a);
    else
        glColor3f(r, g, b);
}

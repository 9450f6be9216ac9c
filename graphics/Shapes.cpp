/*
 * Builds circle and ellipse outlines into OpenGL display lists at construction, replays them in
 * draw and deletes them in the destructor. Each object owns one list name from glGenLists, so
 * copying is deleted.
 */
#include "graphics/Shapes.h"

#include <GL/glew.h>

#include <cmath>

#include "core/GLError.h"
#include "core/Vec3.h"

Circle::Circle(float cx, float cy, float r) {
    list_ = glGenLists(1);
    glNewList(list_, GL_COMPILE);
    glBegin(GL_LINE_LOOP);
    // Steps of 0.05 radians run while below 6.333, slightly past 2π, so the loop ends just beyond
    // its starting point.
    for (float a = 0.0f; a < 6.333f; a += 0.05f) glVertex2f(cx + r * std::cos(a), cy + r * std::sin(a));
    glEnd();
    glEndList();
    checkGLError(__LINE__, "Circle");
}

Circle::Circle(float cx, float y, float cz, float r) {
    list_ = glGenLists(1);
    glNewList(list_, GL_COMPILE);
    glBegin(GL_LINE_LOOP);
    // The loop runs around the y axis in the xz plane, at the fixed height y.
    for (float a = 0.0f; a < 6.333f; a += 0.05f) glVertex3f(cx + r * std::cos(a), y, cz + r * std::sin(a));
    glEnd();
    glEndList();
    checkGLError(__LINE__, "Circle");
}

Circle::~Circle() {
    glDeleteLists(list_, 1);
    checkGLError(__LINE__, "Circle");
}

void Circle::draw() {
    glCallList(list_);
    checkGLError(__LINE__, "Circle");
}

namespace {

// The height of the unit half-ellipse over x, for |x| <= rx. Rounding can
// take 1 - x²/rx² a hair below 0, which the table square root must never see.
float halfHeight(float x, float rx) {
    // A zero rx gives zero height.
    float v = rx != 0.0f ? 1.0f - x * x / rx / rx : 0.0f;
    if (!(v > 0.0f)) return 0.0f;
    return fastSqrt(v);
}

}  // namespace

Ellipse::Ellipse(float rx, float ry, float cx, float cy) {
    list_ = glGenLists(1);
    glNewList(list_, GL_COMPILE);
    glBegin(GL_LINE_LOOP);
    // As t runs over a full turn, x goes from rx to -rx and back, so the upper half is traced
    // twice; the second loop does the same for the lower half in reverse.
    for (float t = 0.0f; t < 6.283f; t += 0.025f) {
        float x = rx * std::cos(t);
        glVertex2f(cx + x, cy + ry * halfHeight(x, rx));
    }
    for (float t = 6.283f; t >= 0.0f; t -= 0.025f) {
        float x = rx * std::cos(t);
        glVertex2f(cx + x, cy - ry * halfHeight(x, rx));
    }
    glEnd();
    glEndList();
    checkGLError(__LINE__, "Ellipse");
}

Ellipse::~Ellipse() {
    glDeleteLists(list_, 1);
    checkGLError(__LINE__, "Ellipse");
}

void Ellipse::draw() {
    glCallList(list_);
    checkGLError(__LINE__, "Ellipse");
}

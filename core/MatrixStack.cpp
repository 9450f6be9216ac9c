/*
 * Applies model transforms either to OpenGL's current matrix or to a software stack of
 * column-major 4x4 matrices. The stack mirrors glTranslatef, glRotatef and glMultMatrixf, so the
 * simulation can compute part positions without a GL context.
 */
#include "core/MatrixStack.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

namespace {

void setIdentity(float m[16]) {
    // Indices 0, 5, 10 and 15 are the diagonal of a 4x4 matrix.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

}  // namespace

void GlMatrix::translate(float x, float y, float z) { glTranslatef(x, y, z); }

void GlMatrix::rotate(float degrees, float x, float y, float z) { glRotatef(degrees, x, y, z); }

void GlMatrix::multiply(const float m[16]) { glMultMatrixf(m); }

MatrixStack::MatrixStack() : stack_(1) { setIdentity(stack_.back().data()); }

void MatrixStack::push() { stack_.push_back(stack_.back()); }

bool MatrixStack::pop() {
    if (stack_.size() == 1) return false;
    stack_.pop_back();
    return true;
}

void MatrixStack::loadIdentity() { setIdentity(stack_.back().data()); }

void MatrixStack::translate(float x, float y, float z) {
    // The matrix is column-major, so the offset sits in elements 12 to 14.
    const float t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    multiply(t);
}

void MatrixStack::rotate(float degrees, float x, float y, float z) {
    float r[16];
    rotationMatrix(degrees, x, y, z, r);
    multiply(r);
}

void MatrixStack::multiply(const float m[16]) {
    const float* a = stack_.back().data();
    float out[16];
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            // Computes the current matrix times m, since OpenGL multiplies on the right. The
            // product goes to a temporary first because the current matrix is still being read.
            out[col * 4 + row] = a[row] * m[col * 4] + a[4 + row] * m[col * 4 + 1] +
                                 a[8 + row] * m[col * 4 + 2] + a[12 + row] * m[col * 4 + 3];
        }
    }
    std::memcpy(stack_.back().data(), out, sizeof out);
}

void MatrixStack::read(float out[16]) const { std::memcpy(out, stack_.back().data(), 16 * sizeof(float)); }

void MatrixStack::rotationMatrix(float degrees, float x, float y, float z, float out[16]) {
    setIdentity(out);
    double len = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    // A zero axis cannot be normalised, so the identity is kept.
    if (len == 0.0) return;
    double ux = x / len, uy = y / len, uz = z / len;
    double a = double(degrees) * 3.14159265358979323846 / 180.0;
    double c = std::cos(a), s = std::sin(a), t = 1.0 - c;
    // Column-major: out[col * 4 + row].
    out[0] = float(ux * ux * t + c);
    // For 90 degrees about z, c is 0 and s is 1, so element 1 is 1 and element 4 is -1: the x axis
    // turns into y.
    out[1] = float(uy * ux * t + uz * s);
    out[2] = float(ux * uz * t - uy * s);
    out[4] = float(ux * uy * t - uz * s);
    out[5] = float(uy * uy * t + c);
    out[6] = float(uy * uz * t + ux * s);
    out[8] = float(ux * uz * t + uy * s);
    out[9] = float(uy * uz * t - ux * s);
    out[10] = float(uz * uz * t + c);
}

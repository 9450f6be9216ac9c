#pragma once

#include <array>
#include <cstddef>
#include <vector>

// The three operations that place a part of a model: the transforms of
// capital-ship parts and turrets are written once against this and run on
// the OpenGL model-view matrix when drawing, or on a MatrixStack when the
// simulation needs the same matrices without a GL context. Every operation
// multiplies the current matrix on the right, as OpenGL does.
class MatrixTarget {
public:
    virtual void translate(float x, float y, float z) = 0;
    // Rotation by degrees about the axis (x, y, z), as glRotatef makes it.
    virtual void rotate(float degrees, float x, float y, float z) = 0;
    // m: 16 floats, column-major.
    virtual void multiply(const float m[16]) = 0;

protected:
    ~MatrixTarget() = default;
};

// The current OpenGL matrix (whichever matrix mode is set).
class GlMatrix : public MatrixTarget {
public:
    void translate(float x, float y, float z) override;
    void rotate(float degrees, float x, float y, float z) override;
    void multiply(const float m[16]) override;
};

// A software stack of float matrices: starts with one identity matrix.
class MatrixStack : public MatrixTarget {
public:
    MatrixStack();

    // Copies the current matrix onto the stack.
    void push();
    // Drops the current matrix; the last one stays (returns false then).
    bool pop();
    void loadIdentity();
    void translate(float x, float y, float z) override;
    void rotate(float degrees, float x, float y, float z) override;
    void multiply(const float m[16]) override;
    // Copies the current matrix out, column-major.
    void read(float out[16]) const;
    const float* current() const { return stack_.back().data(); }
    // Number of matrices on the stack (1 when nothing is pushed).
    std::size_t depth() const { return stack_.size(); }

    // The matrix glRotatef builds: a zero axis gives the identity.
    static void rotationMatrix(float degrees, float x, float y, float z, float out[16]);

private:
    std::vector<std::array<float, 16>> stack_;
};

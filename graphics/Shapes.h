#pragma once

// Outlines compiled once into a display list; drawing replays it in the
// current colour and transformation and sets no other state. Build and
// destroy them while the OpenGL context is current.

class Circle {
public:
    // A loop of 127 points in the screen plane around (cx, cy).
    Circle(float cx, float cy, float r);
    // The same loop lying flat at height y around (cx, y, cz).
    Circle(float cx, float y, float cz, float r);
    virtual ~Circle();
    Circle(const Circle&) = delete;
    Circle& operator=(const Circle&) = delete;

    void draw();

private:
    unsigned int list_;
};

class Ellipse {
public:
    // The ellipse x²/rx² + y²/ry² = 1 around (cx, cy), each half traced twice.
    Ellipse(float rx, float ry, float cx, float cy);
    virtual ~Ellipse();
    Ellipse(const Ellipse&) = delete;
    Ellipse& operator=(const Ellipse&) = delete;

    virtual void draw();

private:
    unsigned int list_;
};

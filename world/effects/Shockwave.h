#pragma once

#include <cstdint>

#include "world/Object3d.h"

// A flat ring that widens and fades around a destroyed ship for
// duration x 3000 ms; the drawing after that ends it.
class Shockwave : public Object3d {
public:
    Shockwave(Mesh* mesh, float growth, float duration);
    ~Shockwave() override;

    int isKind(int mask) override;
    void draw() override;

    // Ring scale (in its own x and z) and alpha t ms after the start.
    static float scaleAt(int t, float growth);
    static float alphaAt(int t, float duration);
    float currentScale() const;
    float currentAlpha() const;

    // The one mesh all shock waves share ("shockwave.obj").
    static Mesh* getMesh();
    static void releaseMesh();

private:
    uint32_t startTime;
    float growth;
    float duration;
};

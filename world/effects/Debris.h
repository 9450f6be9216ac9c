#pragma once

#include "world/Object3d.h"

// A wreck piece a destroyed ship leaves behind; it drifts on by its own
// motion values in one of nine fixed orientations until the world is
// cleared.
class Debris : public Object3d {
public:
    Debris(Mesh* mesh, float maxSpeed, float roll, float pitch, float yaw);
    Debris(const Debris& other);
    ~Debris() override;

    int isKind(int mask) override;
    void update() override;

    // Orientation n of the table; n outside 0..8 gives orientation 0.
    void setOrientation(int n);
    using Object3d::setOrientation;

    static constexpr int ORIENTATIONS = 9;
};

#pragma once

#include <cstdint>

#include "cockpit/cutscenes/CutScene.h"
#include "core/Vec3.h"

class ship;

// Docking under a tanker: the player ship comes up to the tanker's docking
// point from behind and below, holds there while it is refuelled and flies
// off along the tanker's heading, watched by a camera that swings around it
// in a half circle. 13000 ms, or until a key skips it.
class RefuelCutScene : public CutScene {
public:
    static constexpr uint32_t DURATION = 13000;

    // Neither ship is owned.
    RefuelCutScene(ship* tanker, ship* player);

    bool isA(const char* name) const override;
    void update() override;
    void start() override;

    // Where the player ship docks: the tanker's docking point, raised by
    // half the player ship's height along the tanker's up.
    Vec3 dockPosition() const;
    float getCameraAngle() const { return cameraAngle_; }

protected:
    bool hasEnded() override;
    void finish() override;

private:
    // Holds the tanker still and out of the collision pass.
    void holdTanker();

    uint32_t startTime_ = 0;
    ship* tanker_;
    ship* player_;
    float cameraAngle_ = 0.0f;
};

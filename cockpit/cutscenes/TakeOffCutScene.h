#pragma once

#include <cstdint>

#include "cockpit/cutscenes/HangarSet.h"

// The launch that opens a mission: the player ship sits in the hangar and
// rolls out while the hangar light blinks from red to grey seven times.
// A key ends it. The mission screen then puts the player into space.
class TakeOffCutScene : public HangarCutScene {
public:
    static constexpr uint32_t DURATION = 9000;

    // Makes the hangar and lights it.
    TakeOffCutScene();
    ~TakeOffCutScene() override;

    // Stencil quad under the ship when shadows are on.
    void draw() override;
    bool isA(const char* name) const override;
    // Blinks the hangar light (dynamic lights only).
    void update() override;
    void start() override;

protected:
    bool hasEnded() override;
    void finish() override;
};

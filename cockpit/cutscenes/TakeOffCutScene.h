#pragma once

#include <cstdint>

#include "cockpit/cutscenes/CutScene.h"
#include "cockpit/cutscenes/HangarSet.h"

class ship;

// The launch that opens a mission: the player ship sits in the hangar and
// rolls out while the hangar light blinks from red to grey seven times.
// A key ends it. The mission screen then puts the player into space.
class TakeOffCutScene : public CutScene {
public:
    static constexpr uint32_t DURATION = 9000;

    // Makes the hangar and lights it.
    TakeOffCutScene();
    ~TakeOffCutScene() override;

    // The ship to launch (not owned). A scene without one finishes at once.
    void setShip(ship* s) { ship_ = s; }

    // Stencil quad under the ship when shadows are on.
    void draw() override;
    bool isA(const char* name) const override;
    // Blinks the hangar light (dynamic lights only).
    void update() override;
    void start() override;

    Object3d* getHangar() const { return hangar_.object(); }
    DiffuseLight& getHangarLight() { return hangar_.light(); }
    bool isStarted() const { return started_; }

protected:
    bool hasEnded() override;
    void finish() override;

private:
    ship* ship_ = nullptr;
    HangarSet hangar_;
    uint32_t startTime_ = 0;
    bool started_ = false;
    bool shadows_ = false;
};

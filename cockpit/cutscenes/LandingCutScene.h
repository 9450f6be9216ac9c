#pragma once

#include <cstdint>

#include "cockpit/cutscenes/HangarSet.h"

// The landing that ends a mission: the player ship sinks into the hangar
// while the camera pans across. It lasts until 9000 ms have passed and the
// landing music is over, or until a key skips it.
class LandingCutScene : public HangarCutScene {
public:
    static constexpr uint32_t DURATION = 9000;

    // Makes the hangar and lights it grey.
    LandingCutScene();
    ~LandingCutScene() override;

    // The landing ship (not owned); its afterburner goes off. A scene
    // without one finishes at once.
    void setShip(ship* s) override;

    // The hangar into the stencil buffer when shadows are on.
    void draw() override;
    bool isA(const char* name) const override;
    // Sinks the ship and pans the camera.
    void update() override;
    void start() override;

    // The height the ship sinks from; it ends as far below.
    float getHeight() const { return height_; }

protected:
    bool hasEnded() override;
    void finish() override;

private:
    float height_ = 0.0f;
};

#pragma once

#include <cstdint>

#include "cockpit/cutscenes/CutScene.h"
#include "cockpit/cutscenes/HangarSet.h"

class ship;

// The landing that ends a mission: the player ship sinks into the hangar
// while the camera pans across. It lasts until 9000 ms have passed and the
// landing music is over, or until a key skips it.
class LandingCutScene : public CutScene {
public:
    static constexpr uint32_t DURATION = 9000;

    // Makes the hangar and lights it grey.
    LandingCutScene();
    ~LandingCutScene() override;

    // The landing ship (not owned); its afterburner goes off. A scene
    // without one finishes at once.
    void setShip(ship* s);

    // The hangar into the stencil buffer when shadows are on.
    void draw() override;
    bool isA(const char* name) const override;
    // Sinks the ship and pans the camera.
    void update() override;
    void start() override;

    Object3d* getHangar() const { return hangar_.object(); }
    DiffuseLight& getHangarLight() { return hangar_.light(); }
    bool isStarted() const { return started_; }
    // The height the ship sinks from; it ends as far below.
    float getHeight() const { return height_; }

protected:
    bool hasEnded() override;
    void finish() override;

private:
    ship* ship_ = nullptr;
    HangarSet hangar_;
    uint32_t startTime_ = 0;
    bool started_ = false;
    bool shadows_ = false;
    float height_ = 0.0f;
};

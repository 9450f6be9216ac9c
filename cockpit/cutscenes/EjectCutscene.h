#pragma once

#include <cstdint>

#include "cockpit/cutscenes/CutScene.h"
#include "core/Vec3.h"

class EjectPod;
class Sound;
class ship;
struct GLUquadric;

// The rescue after the player ejected: for 5 s the view stays on the wreck;
// then the battle is cleared away, a rescue ship arrives (the friendly type
// when the mission picks its pilots up, else the hostile one) and a blue
// tractor beam pulls the pod up under it for 20 s; the rescue ship then
// flies off until 35 s have passed. A key ends it at any time.
class EjectCutscene : public CutScene {
public:
    static constexpr uint32_t DURATION = 35000;
    static constexpr uint32_t TOW_TIME = 20000;
    static constexpr uint32_t RESCUE_DELAY = 5000;

    EjectCutscene();
    // Frees the beam's quadrics and stops the beam's sound; the pod belongs
    // to the World's dropped list, the rescue ship to the ship factory.
    ~EjectCutscene() override;

    // The pod and the tractor beam while the pod is towed.
    void draw() override;
    bool isA(const char* name) const override;
    void update() override;
    void start() override;

    EjectPod* getPod() const { return pod_; }
    ship* getRescueShip() const { return rescueShip_; }
    bool isRescueStarted() const { return rescueStarted_; }
    bool isTowDone() const { return towDone_; }
    Vec3 getPodStart() const { return podStart_; }
    Vec3 getPodEnd() const { return podEnd_; }

protected:
    bool hasEnded() override;
    void finish() override;

private:
    void startRescue();
    void stopBeamSound();

    uint32_t startTime_ = 0;
    bool rescueStarted_ = false;
    bool towDone_ = false;
    EjectPod* pod_ = nullptr;
    ship* rescueShip_ = nullptr;
    Vec3 podStart_;
    Vec3 podEnd_;
    Vec3 cameraPosition_;
    GLUquadric* sphere_ = nullptr;
    GLUquadric* cylinder_ = nullptr;
    Sound* beamSound_ = nullptr;
};

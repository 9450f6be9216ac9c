#pragma once

#include <cstdint>
#include <vector>

#include "cockpit/cutscenes/CutScene.h"

class ship;

// The fly-by before an autopilot jump: the player's group flies past the
// autopilot camera in formation for 9000 ms. Keys do not shorten it. The
// scene restores no camera: the jump that follows makes the cockpit camera
// current.
class AutoPilotCutScene : public CutScene {
public:
    static constexpr uint32_t DURATION = 9000;

    AutoPilotCutScene() = default;

    void setPlayerShip(ship* player) { player_ = player; }
    // The friendly ships that follow the player to the next navigation
    // point; the scene keeps its own copy of the list.
    void setWingmen(ship* const* wingmen, int count);

    bool isA(const char* name) const override;
    void start() override;

    bool isStarted() const { return started_; }
    const std::vector<ship*>& getWingmen() const { return wingmen_; }

protected:
    bool hasEnded() override;

private:
    uint32_t startTime_ = 0;
    bool started_ = false;
    ship* player_ = nullptr;
    std::vector<ship*> wingmen_;
};

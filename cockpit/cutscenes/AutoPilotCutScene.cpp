/*
 * Runs the autopilot fly-by. start points the autopilot camera at the group and sends the player
 * and wingmen to full speed, with the wingmen in the player's orientation and formation and their
 * AI off. hasEnded then counts DURATION from that start. A scene given no player never starts and
 * ends at its first check.
 */
#include "cockpit/cutscenes/AutoPilotCutScene.h"

#include "audio/Sound.h"
#include "audio/SoundFactory.h"
#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "core/Timer.h"
#include "world/ship/Ship.h"

void AutoPilotCutScene::setWingmen(ship* const* wingmen, int count) {
    wingmen_.clear();
    // A null array gives an empty list whatever count says.
    for (int i = 0; wingmen && i < count; ++i) wingmen_.push_back(wingmen[i]);
}

bool AutoPilotCutScene::isA(const char* name) const { return sameName(name, "AutoPilotCutScene"); }

void AutoPilotCutScene::start() {
    if (!player_) return;
    if (Sound* sound = SoundFactory::getInstance()->getAutopilotSound()) sound->play();
    Camera::setCurrent(AutoPilotCamera::getInstance());
    startTime_ = Timer::now();
    started_ = true;

    player_->setDesiredToMax();
    player_->stopRotation();
    for (ship* wingman : wingmen_) {
        wingman->stopRotation();
        wingman->setAfterburner(false);
        wingman->setDesiredToMax();
        // Each wingman copies the player's axes before placeInFormation takes its place relative
        // to the player.
        wingman->setOrientation(player_->getForward(), player_->getUp(), player_->getRight());
        wingman->placeInFormation(player_);
        wingman->setAIEnabled(false);
    }
}

bool AutoPilotCutScene::hasEnded() {
    if (!started_) {
        // Nobody to watch: the group goes on at full speed at once.
        if (player_) player_->setDesiredToMax();
        for (ship* wingman : wingmen_) wingman->setDesiredToMax();
        return true;
    }
    return Timer::now() - startTime_ > DURATION;
}

/*
 * Docks the player under a tanker in three phases, each a fraction t of DURATION. Up to 0.35 the
 * ship closes on the dock position, and until 0.8 it stays there. After that it gets full speed
 * and is no longer placed. Each update realigns the player with the tanker, holds the tanker still
 * and swings the camera half a turn around the dock; finish makes both ships collidable again.
 */
#include "cockpit/cutscenes/RefuelCutScene.h"

#include <cmath>

#include "audio/Sound.h"
#include "audio/SoundFactory.h"
#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "core/Timer.h"
#include "world/ship/Ship.h"

namespace {

// Phases as fractions of the scene: the approach ends at 0.35, the hold at 0.8.
constexpr float kApproachEnd = 0.35f;
constexpr float kHoldEnd = 0.8f;
constexpr float kApproachBehind = 5.0f;
constexpr float kApproachAbove = 2.0f;
constexpr float kCameraDistance = 35.0f;
constexpr float kCameraStartBehind = 30.0f;
constexpr float kCameraAbove = 5.0f;
constexpr float kHalfTurn = 3.14159f;

void placeCamera(const Vec3& eye) { FixedCamera::getInstance()->setPosition(eye.x, eye.y, eye.z); }

}  // namespace

RefuelCutScene::RefuelCutScene(ship* tanker, ship* player) : tanker_(tanker), player_(player) {}

bool RefuelCutScene::isA(const char* name) const { return sameName(name, "RefuelCutScene"); }

Vec3 RefuelCutScene::dockPosition() const {
    return tanker_->getDockPoint() + tanker_->getUp() * (player_->getSize().y * 0.5f);
}

void RefuelCutScene::holdTanker() {
    tanker_->setSpeedRaw(0.0f);
    tanker_->setThrottle(0.0f);
    tanker_->setCollidable(false);
    tanker_->stopImpulse();
}

void RefuelCutScene::start() {
    startTime_ = Timer::now();
    FixedCamera* camera = FixedCamera::getInstance();
    const Vec3 dockPoint = tanker_->getDockPoint();
    const Vec3 tankerUp = tanker_->getUp();
    camera->setLookAt(dockPoint.x, dockPoint.y, dockPoint.z);
    camera->setUp(tankerUp.x, tankerUp.y, tankerUp.z);
    Camera::setCurrent(camera);

    const Vec3 dock = dockPosition();
    player_->setOrientation(tanker_->getForward(), tankerUp, tanker_->getRight());
    player_->setPosition(dock);
    // This camera place holds only until the first update, which moves the camera onto its swing.
    placeCamera(dock + tanker_->getForward() * -kCameraStartBehind + tankerUp * kCameraAbove);

    if (Sound* sound = SoundFactory::getInstance()->getRefuelSound()) sound->play();

    player_->setSpeedRaw(0.0f);
    player_->setThrottle(0.0f);
    player_->setCollidable(false);
    player_->stopImpulse();
    holdTanker();
    player_->setVisible(true);
}

void RefuelCutScene::update() {
    const Vec3 dock = dockPosition();
    const Vec3 forward = tanker_->getForward();
    const Vec3 up = tanker_->getUp();
    player_->setOrientation(forward, up, tanker_->getRight());

    const float t = static_cast<float>(Timer::now() - startTime_) / static_cast<float>(DURATION);
    if (t <= kApproachEnd) {
        // a falls from 1 to 0 over the approach. At t 0.175 it is 0.5, so the ship sits 2.5 behind
        // and 1 above the dock along the tanker's axes.
        const float a = (kApproachEnd - t) / kApproachEnd;
        player_->setPosition(dock + forward * (-kApproachBehind * a) + up * (kApproachAbove * a));
    } else if (t <= kHoldEnd) {
        player_->setPosition(dock);
    } else {
        player_->setDesiredToMax();
    }

    // At t 0 the camera is 35 ahead of the ship, at 0.5 it is 35 to its right, and at 1 it is 35
    // behind, each time 5 up along the ship's up.
    cameraAngle_ = t * kHalfTurn;
    placeCamera(dock + player_->getForward() * (kCameraDistance * std::cos(cameraAngle_)) +
                player_->getRight() * (kCameraDistance * std::sin(cameraAngle_)) +
                player_->getUp() * kCameraAbove);
    // Repeated each frame, so the tanker stays put and out of the collision pass for the whole
    // scene.
    holdTanker();
}

bool RefuelCutScene::hasEnded() { return Timer::now() - startTime_ > DURATION || isSkipped(); }

void RefuelCutScene::finish() {
    player_->setCollidable(true);
    tanker_->setCollidable(true);
}

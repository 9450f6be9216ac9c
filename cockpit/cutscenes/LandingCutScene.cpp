/*
 * Lands the player ship in the hangar. start places the ship, camera and hangar at fixed spots,
 * turns collisions and ship AI off and starts the landing music. Each update moves the ship down
 * along y and the camera along x by the fraction of DURATION gone, and finish leaves the hangar. A
 * scene without a ship does nothing and ends at its first check.
 */
#include "cockpit/cutscenes/LandingCutScene.h"

#include <algorithm>

#include "audio/Sound.h"
#include "audio/SoundFactory.h"
#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "cockpit/cutscenes/SceneMusic.h"
#include "world/Mission.h"
#include "world/World.h"
#include "world/ship/Ship.h"

namespace {

const Color kGrey(0.8f, 0.8f, 0.8f, 1.0f);
// The camera pans from one side of the hangar's mouth to the other.
const Vec3 kCameraFrom(7.0f, 0.0f, 30.0f);
const Vec3 kCameraTo(-7.0f, 0.0f, 30.0f);
constexpr float kApproachZ = -22.0f;
constexpr float kSinkSpeed = 0.1f;

}  // namespace

LandingCutScene::LandingCutScene() { hangar_.lightUp(kGrey, kGrey); }

LandingCutScene::~LandingCutScene() = default;

void LandingCutScene::setShip(ship* s) {
    ship_ = s;
    if (ship_) ship_->setAfterburner(false);
}

bool LandingCutScene::isA(const char* name) const { return sameName(name, "LandingCutScene"); }

void LandingCutScene::start() {
    if (!ship_) return;
    SceneMusic::get()->playLanding();
    markStarted();

    const Vec3 hangarSize = hangar_.object()->getSize();
    FixedCamera* camera = FixedCamera::getInstance();
    camera->setPosition(kCameraFrom.x, kCameraFrom.y, kCameraFrom.z);
    camera->setLookAt(0.0f, 0.0f, -hangarSize.z / 2.0f);
    camera->setUp(0.0f, 1.0f, 0.0f);
    Camera::setCurrent(camera);

    ship_->setOrientation(Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0));
    if (shadows_) ship_->setStencilHighlight(-0.5f * hangarSize.y);
    ship_->setSpeedRaw(kSinkSpeed);
    ship_->setThrottle(kSinkSpeed);
    ship_->stopRotation();
    ship_->stopImpulse();

    // A ship taller than the hangar starts at a quarter of the hangar's height.
    height_ = std::min(0.25f * ship_->getSize().y, 0.25f * hangarSize.y);
    ship_->setPosition(0.0f, height_, kApproachZ);

    World::instance()->setCollisionsEnabled(false);
    hangar_.enterWorld();

    if (Sound* sound = SoundFactory::getInstance()->getLandingSound()) sound->play();
    if (Mission* mission = Mission::getInstance()) mission->disableShipAI();
}

void LandingCutScene::update() {
    if (!isStarted()) return;
    // t is held at 1 once DURATION has passed, since the scene goes on until the music also stops.
    const float t = std::min(static_cast<float>(elapsed()) / static_cast<float>(DURATION), 1.0f);
    const Vec3 at = ship_->getPosition();
    // At t 0.5 the ship is at height 0; its x and z stay where they are.
    ship_->setPosition(at.x, height_ * (1.0f - t) - height_ * t, at.z);
    // At t 0.5 the camera is at x 0, straight in front of the hangar's mouth.
    const Vec3 eye = kCameraFrom * (1.0f - t) + kCameraTo * t;
    FixedCamera::getInstance()->setPosition(eye.x, eye.y, eye.z);
}

void LandingCutScene::draw() {
    if (!shadows_) return;
    Object3d* hangar = hangar_.object();
    // The hangar's shape is written as stencil value 1 before the world is drawn.
    HangarSet::writeStencil([hangar] { hangar->draw(); });
}

bool LandingCutScene::hasEnded() {
    if (!isStarted()) return true;
    if (isSkipped()) return true;
    return elapsed() > DURATION && !SceneMusic::get()->isPlaying();
}

void LandingCutScene::finish() {
    leaveHangar();
}

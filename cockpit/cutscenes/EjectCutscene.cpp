/*
 * Plays the rescue after an eject in three timed stages, each measured from start. First comes a
 * wait of RESCUE_DELAY. Then comes the tow, in which update moves the pod along a straight line
 * from podStart_ to podEnd_ over TOW_TIME, while draw renders the pod and a translucent beam. Last
 * comes a fly-off under the autopilot camera. startRescue builds the rescue on the first update
 * after the wait, and the tow's end runs once, guarded by towDone_. The beam sound is stopped by
 * whichever of the tow's end, finish or the destructor comes first.
 */
#include "cockpit/cutscenes/EjectCutscene.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include "audio/Sound.h"
#include "audio/SoundFactory.h"
#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "core/Constants.h"
#include "core/Timer.h"
#include "world/Mission.h"
#include "world/World.h"
#include "world/effects/EjectPod.h"
#include "world/ship/Ship.h"
#include "world/ship/ShipFactory.h"

namespace {

constexpr float kBeamAlpha = 0.25f;

}  // namespace

EjectCutscene::EjectCutscene() : sphere_(gluNewQuadric()), cylinder_(gluNewQuadric()) {}

EjectCutscene::~EjectCutscene() {
    stopBeamSound();
    if (sphere_) gluDeleteQuadric(sphere_);
    if (cylinder_) gluDeleteQuadric(cylinder_);
}

bool EjectCutscene::isA(const char* name) const { return sameName(name, "EjectCutscene"); }

void EjectCutscene::start() { startTime_ = Timer::now(); }

void EjectCutscene::stopBeamSound() {
    if (beamSound_) beamSound_->stop();
    beamSound_ = nullptr;
}

void EjectCutscene::startRescue() {
    beamSound_ = SoundFactory::getInstance()->getTractorBeamSound();
    if (beamSound_) {
        beamSound_->setLoop(true);
        beamSound_->play();
    }

    // Everything of the battle goes: shots and effects are deleted, ships
    // leave the World (the ship factory keeps them).
    World::instance()->endMissionCleanUp(nullptr);

    Mission* mission = Mission::getInstance();
    const bool pickedUp = mission && mission->canEject();
    // The friendly type is chosen only when a mission exists and canEject answers true; otherwise
    // the hostile type is used.
    rescueShip_ = ShipFactory::instance()->createShip((pickedUp ? goodEject : badEject) + ".ship.xml");
    rescueShip_->setSpeed(0.0f);
    rescueShip_->setAIEnabled(false);
    rescueShip_->setThrottle(0.0f);
    const float r = rescueShip_->getRadius();
    const Vec3 at = rescueShip_->getPosition();

    pod_ = new EjectPod("", at, rescueShip_->getForward(), rescueShip_->getUp(), rescueShip_->getRight());
    World::instance()->addDropped(pod_);
    const float shipHeight = rescueShip_->getSize().y;
    // Example: a rescue ship 10 high and a pod of radius 1 give d = 21, so the pod starts 21 below
    // the origin and ends 5 below the ship's position.
    const float d = 2.0f * shipHeight + pod_->getRadius();
    podStart_ = Vec3(0.0f, -d, 0.0f);
    podEnd_ = at - Vec3(0.0f, 0.5f * shipHeight, 0.0f);
    pod_->setPosition(podStart_);
    pod_->setSpeedRaw(0.0f);
    World::instance()->add(pod_);

    // The camera sits 1.5 radii to the side, 3 radii out and at the pod's starting depth; update
    // then keeps its height equal to the pod's.
    cameraPosition_ = at + Vec3(1.5f * r, -d, 3.0f * r);
    FixedCamera* camera = FixedCamera::getInstance();
    const Vec3 look = pod_->getPosition();
    const Vec3 up = rescueShip_->getUp();
    camera->setPosition(cameraPosition_.x, cameraPosition_.y, cameraPosition_.z);
    camera->setLookAt(look.x, look.y, look.z);
    camera->setUp(up.x, up.y, up.z);
    Camera::setCurrent(camera);
    Camera::setTarget(rescueShip_);
    rescueStarted_ = true;
}

void EjectCutscene::update() {
    const uint32_t now = Timer::now();
    if (!rescueStarted_) {
        if (now - startTime_ > RESCUE_DELAY) startRescue();
        return;
    }
    // t runs from 0 at the rescue's start to 1 after TOW_TIME. startRescue ran only once more than
    // RESCUE_DELAY had passed, so t is already slightly above 0 here.
    const float t = static_cast<float>(now - (startTime_ + RESCUE_DELAY)) / static_cast<float>(TOW_TIME);
    if (t <= 1.0f) {
        const Vec3 p = podStart_ * (1.0f - t) + podEnd_ * t;
        pod_->setPosition(p);
        cameraPosition_.y = p.y;
        FixedCamera::getInstance()->setPosition(cameraPosition_.x, cameraPosition_.y, cameraPosition_.z);
    } else if (!towDone_) {
        stopBeamSound();
        World::instance()->remove(pod_);
        rescueShip_->setDesiredToMax();
        Camera::setCurrent(AutoPilotCamera::getInstance());
        Camera::setTarget(rescueShip_);
        towDone_ = true;
    }
}

void EjectCutscene::draw() {
    if (!rescueStarted_ || towDone_) return;
    const Vec3 podAt = pod_->getPosition();
    const float distance = podAt.distanceTo(rescueShip_->getPosition());
    const float podRadius = pod_->getRadius();
    // Nothing is drawn once the pod's centre is within its own radius of the ship's centre.
    if (podRadius >= distance) return;

    pod_->draw();
    glPushMatrix();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glTranslatef(podAt.x, podAt.y, podAt.z);
    glColor4f(0.0f, 0.0f, 1.0f, kBeamAlpha);
    // The sphere is twice the pod's radius; the beam is a five-sided tube of 0.75 pod radii that
    // reaches distance along world +y from the pod.
    gluSphere(sphere_, 2.0 * podRadius, 30, 30);
    // The cylinder's axis from +z to world +y.
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    gluCylinder(cylinder_, 0.75 * podRadius, 0.75 * podRadius, distance, 5, 8);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glPopMatrix();
}

bool EjectCutscene::hasEnded() {
    if (isSkipped()) return true;
    return Timer::now() - startTime_ > DURATION;
}

void EjectCutscene::finish() { stopBeamSound(); }

/*
 * Runs the take-off scene on the hangar set. start places the player ship at rest behind the
 * hangar centre and starts the take-off music and sound. update blinks the hangar light across
 * DURATION, and draw marks the floor in the stencil buffer when shadows are on. hasEnded ends the
 * scene after DURATION or a skip, and finish clears the ship's highlight and leaves the hangar. A
 * scene that never started, because it had no ship, does no blinking and counts as ended at once.
 */
#include "cockpit/cutscenes/TakeOffCutScene.h"

#include <GL/glew.h>

#include "audio/Sound.h"
#include "audio/SoundFactory.h"
#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "cockpit/cutscenes/SceneMusic.h"
#include "world/ship/Ship.h"

namespace {

// The red the hangar light starts each blink with, and the grey it fades to.
const Color kBlinkRed(0.65f, 0.0f, 0.0f, 1.0f);
const Color kBlinkGrey(0.65f, 0.65f, 0.65f, 1.0f);
// Number of red-to-grey fades over the whole DURATION, each about 1286 ms long for 9000 ms.
constexpr int kBlinks = 7;
// Where the ship waits, behind the hangar's centre.
constexpr float kStartZ = -11.0f;
constexpr float kRollOutThrottle = 0.1f;
// The hangar floor, as (x, z) corners at its height.
constexpr float kFloorY = -4.65f;
constexpr float kFloorHalfX = 17.5f;
constexpr float kFloorHalfZ = 16.54f;

void playSound(Sound* sound) {
    if (sound) sound->play();
}

}  // namespace

TakeOffCutScene::TakeOffCutScene() {
    // Without dynamic lights the hangar is lit by plain white.
    hangar_.lightUp(Color(0.0f, 0.0f, 0.0f, 1.0f), Color(1.0f, 1.0f, 1.0f, 1.0f));
}

TakeOffCutScene::~TakeOffCutScene() = default;

bool TakeOffCutScene::isA(const char* name) const { return sameName(name, "TakeOffCutScene"); }

void TakeOffCutScene::start() {
    // Without a ship the scene stays unstarted, so hasEnded reports it over on its first check.
    if (!ship_) return;
    markStarted();
    hangar_.enterWorld();
    Camera::setCurrent(ChaseCamera::getInstance());

    ship_->setOrientation(Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0));
    // The ship's centre sits half its own height below the hangar origin.
    ship_->setPosition(0.0f, -0.5f * ship_->getSize().y, kStartZ);
    if (shadows_) ship_->setStencilHighlight(-0.5f * hangar_.object()->getSize().y);
    // The ship rolls out from rest under the small roll-out throttle.
    ship_->setSpeedRaw(0.0f);
    ship_->setThrottle(kRollOutThrottle);

    SceneMusic::get()->playTakeoff();
    playSound(SoundFactory::getInstance()->getTakeoffSound());
}

void TakeOffCutScene::update() {
    if (!isStarted() || !hangar_.usesDynamicLight()) return;
    // At 4500 of 9000 ms, t is 0.5 and blinks is 3.5, so f is 0.5: halfway from red to grey,
    // (0.65, 0.325, 0.325). f drops back to 0 at each whole blink.
    const float t = static_cast<float>(elapsed()) / static_cast<float>(DURATION);
    const float blinks = kBlinks * t;
    const float f = blinks - static_cast<float>(static_cast<int>(blinks));
    hangar_.light().setAmbient(Color(f * kBlinkGrey.r + (1.0f - f) * kBlinkRed.r,
                                     f * kBlinkGrey.g + (1.0f - f) * kBlinkRed.g,
                                     f * kBlinkGrey.b + (1.0f - f) * kBlinkRed.b, 1.0f));
}

void TakeOffCutScene::draw() {
    if (!shadows_) return;
    HangarSet::writeStencil([] {
        glBegin(GL_QUADS);
        glVertex3f(kFloorHalfX, kFloorY, kFloorHalfZ);
        glVertex3f(kFloorHalfX, kFloorY, -kFloorHalfZ);
        glVertex3f(-kFloorHalfX, kFloorY, -kFloorHalfZ);
        glVertex3f(-kFloorHalfX, kFloorY, kFloorHalfZ);
        glEnd();
    });
}

bool TakeOffCutScene::hasEnded() {
    if (!isStarted()) return true;
    return elapsed() > DURATION || isSkipped();
}

void TakeOffCutScene::finish() {
    // Only a started scene set the ship's stencil highlight; the hangar is left either way.
    if (isStarted() && shadows_) ship_->clearStencilHighlight();
    leaveHangar();
}

// The mission screen's controls: keys, mouse and joystick on the player's
// ship or on the turret the player mans.
#include <GL/freeglut.h>

#include <cmath>

#include "audio/Sound.h"
#include "audio/SoundFactory.h"
#include "cockpit/Camera.h"
#include "cockpit/Cameras.h"
#include "cockpit/Cockpit.h"
#include "cockpit/CommMenu.h"
#include "cockpit/cutscenes/CutScene.h"
#include "core/Settings.h"
#include "input/ForceFeedbackDevice.h"
#include "input/JoystickAxis.h"
#include "mission/Mission.h"
#include "mission/RunningMission.h"
#include "mission/briefing/NavGrid.h"
#include "shell/GameEngine.h"
#include "shell/KeyCodes.h"
#include "shell/MissionScreenParts.h"
#include "world/effects/StarField.h"
#include "world/ship/Component.h"
#include "world/ship/Ship.h"
#include "world/ship/Turret.h"
#include "world/weapons/Missile.h"

namespace {

// Axis and mouse values whose magnitude is at or below this are ignored, so a stick resting at
// 0.000005 turns nothing; the test is strict, so exactly 0.00001 is ignored too.
constexpr float kDeadZone = 0.00001f;

using keycode::kBackspace;
using keycode::kCtrlE;
using keycode::kCtrlN;
using keycode::kEnter;
using keycode::kEscape;
using keycode::kTab;

// The directional turrets of a ship.
constexpr int kLeftTurret = 1;
// Directions passed to ship::getDirectionalTurret by the view keys, the hat and the rear-turret
// keys.
constexpr int kRightTurret = 2;
constexpr int kRearTurret = 3;

// Hat 0 straight back, in hundredths of a degree; -1 is centred.
constexpr int kHatBack = 18000;
// getHat returns -1 when the hat is centred, and applyHat then leaves the view alone.
constexpr int kHatCentred = -1;

// A missing sound is skipped, so every sound helper below is a no-op when the factory has none.
void play(Sound* sound) {
    if (sound) sound->play();
}

void beep() { play(SoundFactory::getInstance()->getBeepSound()); }
void changeGunsSound() { play(SoundFactory::getInstance()->getChangeGunsSound()); }
void changeMissilesSound() { play(SoundFactory::getInstance()->getChangeMissilesSound()); }

// Shared by the mouse, stick and turret steering so that each input source uses the same
// threshold.
bool outsideDeadZone(float value) { return std::fabs(value) > kDeadZone; }

// A proportional turn outside the dead zone. A turn to the negative side by
// v is the positive side's turn by -v, so one signed call serves both.
void turnBy(Object3d* object, void (Object3d::*positiveBy)(float), float amount) {
    // Calls the member through the pointer, so one helper covers yaw, pitch and roll. For example,
    // -0.25 calls yawPositiveBy(-0.25).
    if (outsideDeadZone(amount)) (object->*positiveBy)(amount);
}

// The player's target when it is a ship, else null.
ship* targetShip(ship* player) {
    // The static_cast below depends on this isKind check; any other kind of target, or none at
    // all, gives null.
    Targetable* target = player->getTarget();
    if (!target || !target->isKind(0x10)) return nullptr;
    return static_cast<ship*>(target);
}

}  // namespace

// The toolkit answers for the modifier keys only inside its key callback.
void GameEngine::keyboard(unsigned char key, int, int) { pressKey(key, glutGetModifiers()); }

// The checks run in a fixed order: no mission, pause, cut scene, no player, then turret versus
// ship. Each one that matches ends the handling, so a key never reaches two of these branches.
void GameEngine::pressKey(unsigned char key, int modifiers) {
    // Between missions there is nothing to steer, skip or end.
    if (!mission_) return;
    // While paused only 'p' gets through, and it reaches shipKey only when there is a player, no
    // cut scene and no manned turret.
    if (paused_ && key != 'p') return;
    // A scene that is already finished but still current also swallows the key, without skipping
    // it.
    if (CutScene* scene = CutScene::getCurrent()) {
        if (!scene->isFinished()) scene->skip();
        return;
    }
    // During the briefing there is no player ship, so only Esc and 'r' act.
    ship* player = mission_ ? mission_->getPlayer() : nullptr;
    if (!player) {
        if (key == kEscape) {
            // Status 2 (aborted) while the briefing shows, otherwise 3 (pilot lost).
            endMission(briefingShowing_ ? 2 : 3);
        } else if (key == 'r' && briefingShowing_ && briefingMap_) {
            briefingMap_->restart();
        }
        return;
    }
    // In a manned turret only the shared keys act, so throttle, missiles, wingman orders and the
    // views through keys are ignored until the player leaves it.
    if (controlledTurret_) {
        commonKey(player, key);
    } else {
        shipKey(player, key, modifiers);
    }
}

// The keys that act alike in the ship and in a turret; false for any other.
bool GameEngine::commonKey(ship* player, unsigned char key) {
    switch (key) {
        case kEscape:
            endMission(2);
            return true;
        case ' ':
            keyFire_ = true;
            // A chargeable gun starts charging on the press, and keyboardUp releases the charge on
            // the release. Other guns fire each frame from keyFire_ in applyKeyShip.
            if (player->isSelectedGunChargeable()) player->startCharging();
            return true;
        case kCtrlE:
            player->eject();
            return true;
        case 'F':
            if (cockpit_) cockpit_->toggleFrameRate();
            return true;
        case 't':
            targetNext();
            return true;
        case 'u':
            beep();
            player->targetNearestEnemy();
            return true;
        case 'r':
            beep();
            player->nextSubTarget();
            return true;
        case 'l':
            beep();
            // Flips the keep-target flag on every press.
            player->setKeepTarget(!player->isKeepTarget());
            return true;
        case 'e':
            player->launchDecoy();
            return true;
        case 'I':
            player->setInvulnerable(true);
            return true;
        case 'q':
            keyRollNegative_ = true;
            return true;
        case 'w':
            keyRollPositive_ = true;
            return true;
        case ';':
            damageTarget(player);
            return true;
        case ':':
            // Does nothing when the target is not a ship.
            if (ship* target = targetShip(player)) target->eject();
            return true;
        case '\'':
            // Flips a global setting, so it stays in effect after this mission.
            Settings::instance()->setDebugDraw(!Settings::instance()->isDebugDraw());
            return true;
        default:
            return false;
    }
}

void GameEngine::shipKey(ship* player, unsigned char key, int modifiers) {
    // Shared keys are handled first, so a key listed in commonKey never reaches this switch.
    if (commonKey(player, key)) return;
    // Alt turns 'a', 'b', 'd' and 'h' into wingman orders 3, 2, 4 and 5. Without Alt, 'b' and 'h'
    // do nothing.
    const bool alt = (modifiers & GLUT_ACTIVE_ALT) != 0;
    switch (key) {
        case kBackspace:
            player->setThrottle(0.0f);
            break;
        case kEnter:
            fireMissile(player);
            break;
        case kTab:
            player->setAfterburner(true);
            break;
        case 'a':
            if (alt) {
                sendWingmanOrder(3);
            } else {
                mission_->startAutopilot();
            }
            break;
        case 'b':
            if (alt) sendWingmanOrder(2);
            break;
        case 'd':
            if (alt) {
                sendWingmanOrder(4);
            } else {
                beep();
                damageReportVisible_ = !damageReportVisible_;
                if (cockpit_) cockpit_->setDamageReportVisible(damageReportVisible_);
            }
            break;
        case 'h':
            if (alt) sendWingmanOrder(5);
            break;
        case 'c':
            beep();
            // The menu flag and the cockpit's comm menu change together, so they cannot drift
            // apart.
            setOrdersMenuOpen(!ordersMenuOpen_);
            break;
        case kCtrlN:
            beep();
            navLabelVisible_ = !navLabelVisible_;
            if (cockpit_) cockpit_->setNavSelectedVisible(navLabelVisible_);
            break;
        case 'n':
            beep();
            mission_->selectNextVisitableNav();
            break;
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
            // Converts the character to its number, so '3' gives 3.
            digitKey(key - '0');
            break;
        case '+':
        case '=':
            player->throttleUp();
            break;
        case '-':
            player->throttleDown();
            break;
        case 'g':
            nextGunType();
            break;
        case 'm':
            nextMissile();
            break;
        case 'f':
            selectAllGuns();
            break;
        case 'p':
            // resume runs while paused_ is still true and pause while it is false, and the flag
            // flips only afterwards.
            if (paused_) {
                resume();
            } else {
                pause();
            }
            paused_ = !paused_;
            break;
        case 'D':
            // Only the rear turret is turned from the keyboard while the player flies the ship.
            if (Turret* rear = player->getDirectionalTurret(kRearTurret)) rear->yaw(-1.0f);
            break;
        case 's':
            if (Turret* rear = player->getDirectionalTurret(kRearTurret)) rear->pitch(1.0f);
            break;
        case 'S':
            if (Turret* rear = player->getDirectionalTurret(kRearTurret)) rear->pitch(-1.0f);
            break;
        case 'x':
            if (Turret* rear = player->getDirectionalTurret(kRearTurret)) rear->fire();
            break;
        default:
            break;
    }
}

// An overridden comm menu takes the digit as its choice whether or not the orders menu is open.
// Otherwise a digit counts only while the orders menu is open, which then closes.
void GameEngine::digitKey(int digit) {
    CommMenu* menu = CommMenu::getInstance();
    if (menu->isOverridden()) {
        menu->setLastChoice(digit);
    } else if (ordersMenuOpen_) {
        sendWingmanOrder(digit);
        setOrdersMenuOpen(false);
    }
}

void GameEngine::setOrdersMenuOpen(bool open) {
    ordersMenuOpen_ = open;
    if (cockpit_) cockpit_->setCommMenuVisible(open);
}

// No camera change when no missile left the ship. With the missile camera on, the chase camera
// follows the new missile.
void GameEngine::fireMissile(ship* player) {
    Missile* missile = player->fireMissile();
    if (missile && missileCamera_) {
        Camera::setTarget(missile);
        Camera::setCurrent(ChaseCamera::getInstance());
    }
}


// For a target where isKind(0x20) holds, the damage goes to the selected subtarget component, and
// nothing happens when none is selected.
void GameEngine::damageTarget(ship* player) {
    ship* target = targetShip(player);
    if (!target) return;
    Object3d* victim = target;
    if (target->isKind(0x20)) {
        victim = player->getSubTargetComponent();
        if (!victim) return;
    }
    victim->damage(10000, Vec3(0, 5, 0), false);
}

// The beep plays even when there is no player; the same holds for the two sounds below.
void GameEngine::targetNext() {
    if (ship* player = mission_->getPlayer()) player->targetNext();
    beep();
}

void GameEngine::nextGunType() {
    if (ship* player = mission_->getPlayer()) player->nextGunType();
    changeGunsSound();
}

void GameEngine::nextMissile() {
    if (ship* player = mission_->getPlayer()) player->nextMissile();
    changeMissilesSound();
}

void GameEngine::selectAllGuns() {
    // Needs mission_ to be non-null, which holds for every caller shown, because they run only
    // with a player.
    if (ship* player = mission_->getPlayer()) {
        // A charge held when the guns change is fired, so it neither stays
        // nor keeps its sound going.
        if (player->isCharging()) player->releaseCharge();
        player->setAllGuns(true);
    }
    changeGunsSound();
}

// A release during a pause is dropped, so a key held across the pause keeps its flag until resume
// clears the controls.
void GameEngine::keyboardUp(unsigned char key, int, int) {
    if (paused_) return;
    // Runs before the cut-scene check: releasing any key but 'r' ends the briefing with status 4,
    // and 'r' is left to restart the map.
    if (briefingShowing_ && key != 'r') {
        briefingShowing_ = false;
        endMission(4);
        return;
    }
    // While a scene runs, releases are dropped, and a flag set before it stays set until
    // clearControls resets it.
    if (CutScene* scene = CutScene::getCurrent(); scene && !scene->isFinished()) return;
    ship* player = mission_ ? mission_->getPlayer() : nullptr;
    switch (key) {
        case ' ':
            keyFire_ = false;
            // Releasing space fires the charge started when it was pressed.
            if (player && player->isSelectedGunChargeable()) player->releaseCharge();
            break;
        case 'q':
            keyRollNegative_ = false;
            break;
        case 'w':
            keyRollPositive_ = false;
            break;
        case kTab:
            // The afterburner lit by the Tab press goes out here.
            if (player) player->setAfterburner(false);
            break;
        default:
            break;
    }
}

// Special keys count only with a player flying and no scene running.
bool GameEngine::specialKeysCount() const {
    if (paused_) return false;
    if (CutScene* scene = CutScene::getCurrent(); scene && !scene->isFinished()) return false;
    return mission_ && mission_->getPlayer();
}

void GameEngine::special(int key, int, int) {
    if (!specialKeysCount()) return;
    switch (key) {
        // F1 to F6 pick the camera; F2 to F4 man the turret on that side when the ship has one.
        case GLUT_KEY_F1:
            viewFrom(CockpitCamera::getInstance());
            break;
        case GLUT_KEY_F2:
            viewFromTurret(kLeftTurret, LeftCamera::getInstance());
            break;
        case GLUT_KEY_F3:
            viewFromTurret(kRightTurret, RightCamera::getInstance());
            break;
        case GLUT_KEY_F4:
            viewFromTurret(kRearTurret, BackCamera::getInstance());
            break;
        case GLUT_KEY_F5:
            viewFrom(ChaseCamera::getInstance());
            break;
        case GLUT_KEY_F6:
            viewFrom(AutoPilotCamera::getInstance());
            break;
        // Read by fireMissile, so the toggle affects only missiles fired later.
        case GLUT_KEY_F9:
            missileCamera_ = !missileCamera_;
            break;
        // The arrows only set flags; the apply steps of each frame turn the ship or turret while a
        // flag stays set.
        case GLUT_KEY_LEFT:
            keyLeft_ = true;
            break;
        case GLUT_KEY_RIGHT:
            keyRight_ = true;
            break;
        case GLUT_KEY_UP:
            keyUp_ = true;
            break;
        case GLUT_KEY_DOWN:
            keyDown_ = true;
            break;
        // Page Up and Insert both roll positive.
        case GLUT_KEY_PAGE_UP:
        case GLUT_KEY_INSERT:
            keyRollPositive_ = true;
            break;
        case GLUT_KEY_HOME:
            keyRollNegative_ = true;
            break;
        default:
            break;
    }
}

void GameEngine::specialUp(int key, int, int) {
    if (!specialKeysCount()) return;
    switch (key) {
        case GLUT_KEY_LEFT:
            keyLeft_ = false;
            break;
        case GLUT_KEY_RIGHT:
            keyRight_ = false;
            break;
        case GLUT_KEY_UP:
            keyUp_ = false;
            break;
        case GLUT_KEY_DOWN:
            keyDown_ = false;
            break;
        case GLUT_KEY_PAGE_UP:
        case GLUT_KEY_INSERT:
            keyRollPositive_ = false;
            break;
        case GLUT_KEY_HOME:
            keyRollNegative_ = false;
            break;
        default:
            break;
    }
}

// The cameras follow the player through that camera; the cockpit shows the
// ship's display and no turret is manned.
void GameEngine::viewFrom(Camera* camera) {
    // Needs a player and a mission, which every caller checks first.
    Camera::setTarget(mission_->getPlayer());
    Camera::setCurrent(camera);
    if (cockpit_) cockpit_->setTurretView(false, nullptr);
    controlledTurret_ = nullptr;
}

// The player mans the ship's turret in that direction, or looks through the
// camera where the ship has none.
void GameEngine::viewFromTurret(int direction, Camera* fallback) {
    // The camera target is set before the turret check, so both branches follow the player.
    ship* player = mission_->getPlayer();
    Camera::setTarget(player);
    // When the ship has a turret on that side, the player mans it; otherwise that side's camera is
    // used and any turret is let go.
    if (Turret* turret = player->getDirectionalTurret(direction)) {
        setTurretView(turret);
    } else {
        Camera::setCurrent(fallback);
        if (cockpit_) cockpit_->setTurretView(false, nullptr);
        controlledTurret_ = nullptr;
    }
}

void GameEngine::setTurretView(Turret* turret) {
    // The turret is set on the camera before that camera becomes current.
    TurretCamera* camera = TurretCamera::getInstance();
    camera->setTurret(turret);
    Camera::setCurrent(camera);
    if (cockpit_) cockpit_->setTurretView(true, turret);
    controlledTurret_ = turret;
}

void GameEngine::motion(int x, int y) {
    // The size check guards the divisions below against a zero-size window.
    if (!Settings::instance()->isMouse() || width_ <= 0 || height_ <= 0) return;
    // Maps the pointer to -0.5 .. 0.5 around the centre: with width 800, x = 600 gives (600 - 400)
    // / 800 = 0.25.
    mouseX_ = (x - 0.5f * width_) / width_;
    mouseY_ = (y - 0.5f * height_) / height_;
    // The cockpit's y counts from the bottom: with height 600, y = 100 becomes 500.
    if (cockpit_) cockpit_->setCursorPosition(x, height_ - y);
}

void GameEngine::mouseDown(int button, int, int, int) { mouseButton(button, true); }

void GameEngine::mouseUp(int button, int, int, int) { mouseButton(button, false); }

// Buttons follow GLUT numbering: 0 left, 1 middle, 2 right.
void GameEngine::mouseButton(int button, bool down) {
    if (!Settings::instance()->isMouse()) return;
    switch (button) {
        case 0:
            mouseLeft_ = down;
            break;
        case 2:
            mouseRight_ = down;
            break;
        case 1:
            // Keeps the previous middle state, so applyMouseShip can tell a change of state from a
            // held button.
            mouseMiddleBefore_ = mouseMiddle_;
            mouseMiddle_ = down;
            break;
        default:
            break;
    }
}

// Up wins over down and left over right when both are held. The star field turns with the ship
// each time.
void GameEngine::applyKeyShip(ship* player) {
    // With mouse steering on, the mouse steers and the arrows do nothing; fire and roll still
    // apply.
    if (!Settings::instance()->isMouse()) {
        if (keyUp_) {
            player->pitchPositive();
            if (starField_) starField_->pitchPositive();
        } else if (keyDown_) {
            player->pitchNegative();
            if (starField_) starField_->pitchNegative();
        }
        if (keyLeft_) {
            player->yawPositive();
            if (starField_) starField_->yawPositive();
        } else if (keyRight_) {
            player->yawNegative();
            if (starField_) starField_->yawNegative();
        }
    }
    // Chargeable guns fire on release instead of each frame.
    if (keyFire_ && !player->isSelectedGunChargeable()) player->fireGuns();
    if (keyRollPositive_) {
        player->rollPositive();
        if (starField_) starField_->rollPositive();
    } else if (keyRollNegative_) {
        player->rollNegative();
        if (starField_) starField_->rollNegative();
    }
}

void GameEngine::applyMouseShip(ship* player) {
    if (!Settings::instance()->isMouse()) return;
    // Left of the centre yaws positive; above it pitches negative (the
    // mouse keeps its sign, unlike the stick).
    turnBy(player, &Object3d::yawPositiveBy, -mouseX_);
    turnBy(player, &Object3d::pitchPositiveBy, mouseY_);
    if (mouseLeft_) player->fireGuns();
    if (mouseRight_) fireMissile(player);
    // The afterburner changes only when the middle button's state changes, so holding it does not
    // set it again each frame.
    if (mouseMiddle_ != mouseMiddleBefore_) {
        player->setAfterburner(mouseMiddle_);
        mouseMiddleBefore_ = mouseMiddle_;
    }
}

void GameEngine::applyJoystickShip(ship* player) {
    if (!joystick_) return;
    ForceFeedbackDevice& stick = *joystick_;
    // Polled before any reads, so the buttons and axes below all come from the same sample.
    stick.poll();
    if (stick.isButtonDown(0)) {
        if (player->isSelectedGunChargeable()) {
            player->startCharging();
        } else {
            player->fireGuns();
        }
    } else if (player->isSelectedGunChargeable() && !keyFire_) {
        player->releaseCharge();
    }
    if (stick.isButtonDown(1)) fireMissile(player);
    // Buttons 2 to 4 act when let go.
    if (releasedButton(2)) targetNext();
    if (releasedButton(3)) nextGunType();
    if (releasedButton(4)) nextMissile();
    // Button 5 keeps the afterburner lit while held and uses latch 3 to put it out once on
    // release.
    if (stick.isButtonDown(5)) {
        player->setAfterburner(true);
        buttonLatches_[3] = true;
    } else if (buttonLatches_[3]) {
        player->setAfterburner(false);
        buttonLatches_[3] = false;
    }
    // A missing axis reads 0, which lies inside the dead zone and turns nothing.
    const float x = xAxis_ ? xAxis_->normalize(stick.getX()) : 0.0f;
    const float y = yAxis_ ? yAxis_->normalize(stick.getY()) : 0.0f;
    // Left and forward turn positive.
    turnBy(player, &Object3d::yawPositiveBy, -x);
    turnBy(player, &Object3d::pitchPositiveBy, -y);
    if (rzAxis_) turnBy(player, &Object3d::rollPositiveBy, rzAxis_->normalize(stick.getRZ()));
    // Sets the throttle every frame, so with a throttle axis present any keyboard throttle change
    // lasts only until the next frame.
    if (throttleAxis_) player->setThrottle(throttleAxis_->throttle(stick.getThrottle()));
    applyHat();
}

// Buttons 2 to 5 keep latches 0 to 3: set while down, cleared when the
// release is handled. True on the first frame the button is up again.
bool GameEngine::releasedButton(int button) {
    // Button 2 uses latch 0 and button 5 uses latch 3. The caller must have a joystick bound.
    bool& latch = buttonLatches_[button - 2];
    if (joystick_->isButtonDown(button)) {
        latch = true;
        return false;
    }
    if (!latch) return false;
    latch = false;
    return true;
}

void GameEngine::applyHat() {
    // A stick without a hat leaves the view alone.
    if (joystick_->getHatCount() < 1) return;
    const int hat = joystick_->getHat(0);
    if (hat == kHatCentred) return;
    // The view is set again on every frame the hat is held. 0 gives the cockpit and 18000 the
    // rear. Above 18000 (for example 27000) gives left, and 1 to 17999 (for example 9000) gives
    // right.
    if (hat == 0) {
        viewFrom(CockpitCamera::getInstance());
    } else if (hat == kHatBack) {
        viewFromTurret(kRearTurret, BackCamera::getInstance());
    } else if (hat > kHatBack) {
        viewFromTurret(kLeftTurret, LeftCamera::getInstance());
    } else {
        viewFromTurret(kRightTurret, RightCamera::getInstance());
    }
}

// A turret turns by a whole step of ±1, not proportionally. It fires every frame fire is held.
void GameEngine::applyKeyTurret(Turret* turret) {
    if (!Settings::instance()->isMouse()) {
        if (keyUp_) {
            turret->pitch(1.0f);
            if (starField_) starField_->pitchPositive();
        } else if (keyDown_) {
            turret->pitch(-1.0f);
            if (starField_) starField_->pitchNegative();
        }
        if (keyLeft_) {
            turret->yaw(1.0f);
            if (starField_) starField_->yawPositive();
        } else if (keyRight_) {
            turret->yaw(-1.0f);
            if (starField_) starField_->yawNegative();
        }
    }
    if (keyFire_) turret->fire();
}

void GameEngine::applyMouseTurret(Turret* turret) {
    if (!Settings::instance()->isMouse()) return;
    // Same signs as the ship's mouse steering: right of the centre turns the turret by a negative
    // amount.
    if (outsideDeadZone(mouseX_)) turret->yaw(-mouseX_);
    if (outsideDeadZone(mouseY_)) turret->pitch(mouseY_);
    if (mouseLeft_) turret->fire();
}

void GameEngine::applyJoystickTurret(Turret* turret) {
    if (!joystick_) return;
    ForceFeedbackDevice& stick = *joystick_;
    stick.poll();
    if (stick.isButtonDown(0)) turret->fire();
    if (releasedButton(2)) targetNext();
    // Buttons 3 to 5 only keep their latches here: the ship's steering acts
    // on their release after the player leaves the turret.
    for (int button = 3; button <= 5; ++button) {
        // Latch 3 (button 5) set here puts the afterburner out on the first ship frame after the
        // button is let go.
        if (stick.isButtonDown(button)) buttonLatches_[button - 2] = true;
    }
    const float x = xAxis_ ? xAxis_->normalize(stick.getX()) : 0.0f;
    const float y = yAxis_ ? yAxis_->normalize(stick.getY()) : 0.0f;
    // Both stick axes are negated, as in the ship's steering.
    if (outsideDeadZone(x)) turret->yaw(-x);
    if (outsideDeadZone(y)) turret->pitch(-y);
    applyHat();
}

void GameEngine::sendWingmanOrder(int digit) {
    CommActionsView& actions = missionScreenParts().commActions();
    // The actions are refreshed before the player check, so even an order with no player re-reads
    // the mission.
    actions.refresh();
    ship* player = mission_ ? mission_->getPlayer() : nullptr;
    if (!player) return;
    switch (digit) {
        case 1: {
            ship* target = targetShip(player);
            // A missing or dead target sends nothing for order 1.
            if (!target || target->isDead()) break;
            // A target whose IFF reads -1 is taunted. The mission's landing ship gets a landing
            // request, and any other ship is asked for its status.
            if (target->getIff() == -1) {
                actions.taunt();
            } else if (target == mission_->getLandingShip()) {
                actions.requestLanding();
            } else {
                actions.askTargetStatus();
            }
            break;
        }
        case 2:
            // AI mode 0 orders forming up; any other mode orders breaking to attack.
            if (player->getAIMode() == 0) {
                actions.formUp();
            } else {
                actions.breakAndAttack();
            }
            break;
        case 3:
            actions.attackMyTarget();
            break;
        case 4:
            actions.askWingmenStatus();
            break;
        case 5:
            actions.help();
            break;
        default:
            break;
    }
}

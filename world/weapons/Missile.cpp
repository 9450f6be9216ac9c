/*
 * Flies one missile. Each update steers toward the target's aim point when tracking, moves through
 * Targetable::update, keeps the engine sound and the tail glow in place, and kills the missile
 * once its lifetime has passed. On any collision it damages only what canHit accepts, counts hits
 * and kills for the player, always plays an explosion and always dies. Near a decoy it may lose
 * its target for good. Both kill and the destructor hand the camera back when it was following the
 * missile.
 */
#include "world/weapons/Missile.h"

#include <GL/glew.h>

#include <cstring>

#include "audio/SoundFactory.h"
#include "audio/SoundSource.h"
#include "world/Camera.h"
#include "core/GameRandom.h"
#include "core/Timer.h"
#include "world/Mission.h"
#include "world/effects/Billboard.h"
#include "world/weapons/Weapon.h"
#include "world/WeaponTargets.h"
#include "world/World.h"

namespace {

// Turn-rate changes take effect at once.
constexpr float MISSILE_ANGULAR_ACCELERATION = 9999999.0f;
constexpr float GLOW_SIZE = 4.0f;
constexpr float EXPLOSION_SIZE = 12.0f;

}  // namespace

Missile::Missile(Mesh* mesh_, Vec3 position_, Vec3 forward_, Vec3 up_, Vec3 right_,
                 FacingGauge armor_, float velocity, float roll_, float pitch_, float yaw_,
                 float acceleration_, ScreenImage* image_, const std::string& name_, int damage,
                 float range_, bool tracking_, bool damagesCapships_, bool damagesTurrets_,
                 SoundSource* engineSound_, Texture* engineGlowTexture, Texture* exhaustTexture,
                 float spoofChance_, int lifetime)
    : Targetable(mesh_, position_, forward_, up_, right_, FacingGauge(0, 0, 0, 0), armor_,
                 velocity, roll_, pitch_, yaw_, acceleration_, MISSILE_ANGULAR_ACCELERATION,
                 image_, name_),
      hitDamage(damage), damagesCapships(damagesCapships_), damagesTurrets(damagesTurrets_),
      engineSound(engineSound_), spoofChance(spoofChance_), rangeSquared(range_ * range_),
      tracking(tracking_),
      endTime(Timer::now() + static_cast<uint32_t>(lifetime)) {
    setRange(range_);
    setDesiredToMax();
    engineGlow = std::make_unique<WorldOrientedBillboard>(engineGlowTexture, GLOW_SIZE, GLOW_SIZE);
    engineGlow->setFaceCamera(false);
    // Without an exhaust texture there is no exhaust billboard, and draw skips the trail.
    if (exhaustTexture) {
        exhaust = std::make_unique<WorldOrientedBillboard>(exhaustTexture, GLOW_SIZE, GLOW_SIZE);
        exhaust->setFaceCamera(false);
    }
}

Missile::~Missile() {
    releaseSound(engineSound);
    // The camera must not keep pointing at a missile that no longer exists.
    if (Camera::getTarget() == this) Camera::setTarget(nullptr);
}

bool Missile::isA(const char* className) {
    return std::strcmp(className, "Missile") == 0 || Targetable::isA(className);
}

int Missile::isKind(int mask) { return mask & 0x7; }

bool Missile::isOwnedBy(Object3d* other) { return other == owner; }

Color Missile::getIffColor(Targetable*) { return Color(0.9f, 0.9f, 0.0f); }

Vec3 Missile::getAimPoint() {
    if (!target) return Vec3();
    // Only targets that match mask 0x20 and are CapitalParts can be aimed at by part.
    if (target->isKind(0x20)) {
        auto* parts = dynamic_cast<CapitalParts*>(target);
        // A stale or unset part index homes on the ship itself.
        if (parts && subTarget >= 0 && subTarget < parts->getPartCount()) {
            return parts->getComponentPosition(subTarget);
        }
    }
    return target->getPosition();
}

void Missile::update() {
    rollPositive();
    if (tracking && target) {
        Vec3 direction = seek.getDirection(getPosition(), getAimPoint());
        // The Seek direction is the raw offset to the aim point, not a unit vector. A missile
        // whose target was cleared, or that does not track, keeps its heading.
        steerToward(direction.x, direction.y, direction.z, 0.75f);
    }
    Targetable::update();

    if (engineSound) {
        if (engineSound->isPlaying()) {
            engineSound->setPosition(position.x, position.y, position.z);
            engineSound->applyPosition();
        } else {
            // Once the sound has finished it is deleted here and nulled, so neither this branch
            // nor the destructor touches it again.
            delete engineSound;
            engineSound = nullptr;
        }
    }

    // Just behind the tail.
    Vec3 glow = getWorldCenter() + forward * (-0.5f * getSize().z - 0.1f);
    engineGlow->setPosition(glow);
    engineGlow->setAxis(up.x, up.y, up.z);
    if (exhaust) {
        Vec3 cameraUp = Camera::getCurrent()->getUp();
        exhaust->setAxis(cameraUp.x, cameraUp.y, cameraUp.z);
    }

    // The check is strictly greater, so the missile lives through the update at exactly endTime.
    if (Timer::now() > endTime) kill();
}

void Missile::draw() {
    Targetable::draw();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    if (exhaust) {
        // Newest puff opaque, oldest clear.
        int n = trail->count();
        for (int i = n - 1; i >= 0; --i) {
            exhaust->setPosition(trail->get(i));
            // For example, with 5 puffs the alphas run from 1 at i = 4 down to 0 at i = 0. A
            // single puff is drawn fully opaque, which also avoids dividing by zero.
            exhaust->setAlpha(n == 1 ? 1.0f : static_cast<float>(i) / static_cast<float>(n - 1));
            exhaust->draw();
        }
    }
    engineGlow->draw();
    glDisable(GL_BLEND);
}

bool Missile::canHit(Object3d* other) {
    // The two flag checks come first, so a matching object is accepted even if it would fail the
    // later tests.
    if (other->isKind(0x100) && damagesTurrets) return true;
    if (other->isKind(0x80) && damagesCapships) return true;
    // An object matching 0x2 is hit unless it also matches 0x20.
    if (other->isKind(0x2)) return !other->isKind(0x20);
    return false;
}

void Missile::collide(Object3d* other) {
    if (canHit(other)) {
        // A wreck already going down is hit again, but counts one kill only:
        // the hit that brought it down.
        const bool wasDying = isDyingShip(other);
        other->damage(hitDamage, getPosition(), firedByPlayer);
        Mission* mission = Mission::getInstance();
        if (firedByPlayer && mission) {
            if (!wasDying && isDyingShip(other)) mission->addPlayerKill();
            mission->addMissileHit();
        }
    }
    // The sound, the explosion and the kill happen even when canHit refused the object.
    SoundSource* bang = SoundFactory::getInstance()->createMissileExplosionSound();
    bang->setPosition(position.x, position.y, position.z);
    bang->setFront(forward.x, forward.y, forward.z);
    bang->play();
    // No explosion effect is added when no ExplosionMaker is installed.
    if (ExplosionMaker* maker = ExplosionMaker::installed()) {
        World::instance()->addExplosion(maker->makeExplosion(getPosition(), EXPLOSION_SIZE));
    }
    kill();
}

void Missile::checkDecoy(Vec3 decoyPosition) {
    if (spoofChance == 0.0f) return;
    // The decoy must lie within the missile's own range, compared squared to avoid a square root.
    if (getPosition().distanceSquared(decoyPosition) > rangeSquared) return;
    float r = static_cast<float>(gameRand()) / 32767.0f;
    // For example, with spoofChance 0.3 a roll of 9000 gives about 0.275, which is below the
    // chance, so the missile is spoofed.
    if (r < spoofChance) loseTarget(decoyPosition);
}

// The decoy's position is ignored; clearing the target stops all further steering.
void Missile::loseTarget(Vec3) { setTarget(nullptr); }

void Missile::kill() {
    Object3d::kill();
    // A camera following this missile is returned to the player, or to nothing when no mission
    // exists.
    if (Camera::getTarget() == this) {
        Mission* mission = Mission::getInstance();
        Camera::setTarget(mission ? mission->getPlayer() : nullptr);
        Camera::setCurrent(nullptr);  // the cockpit camera
    }
}

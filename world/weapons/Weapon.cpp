/*
 * Runs one gun shot in the world. The constructor takes the shot's mesh, speed and turn rates from
 * the gun definition, registers a point light and keeps the firing sound. update moves the sound
 * and the light with the shot each frame. collide applies damage and the player's mission
 * statistics, then kills the shot. draw either places the gun's shared billboard or draws the
 * mesh. The destructor unregisters the light and passes the sound to releaseSound.
 */
#include "world/weapons/Weapon.h"

#include <GL/glew.h>

#include <cstring>

#include "audio/SoundFactory.h"
#include "audio/SoundSource.h"
#include "graphics/LightManager.h"
#include "world/Mission.h"
#include "world/effects/Billboard.h"
#include "world/weapons/WeaponDef.h"
#include "world/WeaponTargets.h"
#include "world/weapons/WeaponsParser.h"

void releaseSound(SoundSource* sound) {
    if (!sound) return;
    if (!sound->isPlaying()) {
        delete sound;
        return;
    }
    // The catch takes every exception, so this function keeps its never-throws promise even when
    // it is called from a destructor.
    try {
        SoundFactory::getInstance()->track(sound);
    } catch (...) {
        // No audio service to hand it to: stop it rather than leave it.
        delete sound;
    }
}

weapon::weapon(GunDef* definition_, Vec3 position_, Vec3 forward_, Vec3 up_, Vec3 right_,
               SoundSource* sound_)
    : Object3d(definition_->getMesh(), position_, forward_, up_, right_,
               definition_->getVelocity(), definition_->getRoll(), definition_->getPitch(),
               definition_->getYaw(), 0.0f, 0.0f),
      definition(definition_), sound(sound_) {
    setRange(definition->getRange());
    light.setDiffuse(definition->getColor());
    light.setAttenuation(1.0f, 0.005f, 0.0f);
    light.setPosition(position.x, position.y, position.z);
    // The manager holds the address of this member, so the destructor must remove it before the
    // object goes away.
    LightManager::getInstance().addLocalLight(&light);
}

weapon::~weapon() {
    LightManager::getInstance().removeLocalLight(&light);
    releaseSound(sound);
}

bool weapon::isA(const char* className) {
    return std::strcmp(className, "weapon") == 0 || Object3d::isA(className);
}

int weapon::isKind(int mask) { return mask & 0x9; }

bool weapon::isOwnedBy(Object3d* other) { return other == owner || other == ownerShip; }

bool weapon::canDamage(Object3d* other) {
    if (other->isKind(0x100) && definition->getDamagesTurrets()) return true;
    if (other->isKind(0x80) && definition->getDamagesCapships()) return true;
    if (!other->isKind(0x2)) return false;
    if (other->isKind(0x20)) return false;
    if (other->isKind(0x10)) return !isDyingShip(other);
    return true;
}

int weapon::getHitDamage() const {
    // For example, damage 25 with a multiplier of 1.5 gives 37.5, which truncates to 37.
    return truncateToInt(static_cast<float>(definition->getDamage()) * damageMultiplier);
}

void weapon::collide(Object3d* other) {
    if (canDamage(other)) {
        // The dying check below runs after this damage, so a hit that leaves the ship dying counts
        // as the player's kill.
        other->damage(getHitDamage(), getPosition(), firedByPlayer);
        Mission* mission = Mission::getInstance();
        if (firedByPlayer && mission) {
            if (isDyingShip(other)) mission->addPlayerKill();
            mission->addGunHit();
        }
    }
    // A shot that touches anything is spent.
    kill();
}

void weapon::update() {
    Object3d::update();
    if (sound) {
        if (sound->isPlaying()) {
            sound->setPosition(position.x, position.y, position.z);
            sound->applyPosition();
        } else {
            // A finished sound is deleted here, so the destructor's releaseSound then receives
            // null and does nothing.
            delete sound;
            sound = nullptr;
        }
    }
    light.setPosition(position.x, position.y, position.z);
}

void weapon::draw() {
    AxisAlignedBillboard* shot = definition->getShotModel();
    if (shot) {
        // Every shot of the gun shares the billboard: place it for this one.
        shot->setPosition(position);
        shot->setOrientation(forward, up, right);
        shot->draw();
    } else {
        // Without a billboard, the mesh is drawn with lighting switched off so the scene lights do
        // not shade it, and lighting is switched back on for whatever is drawn next.
        glDisable(GL_LIGHTING);
        Object3d::draw();
        glEnable(GL_LIGHTING);
    }
}

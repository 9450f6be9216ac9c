#pragma once

#include "graphics/DiffuseLight.h"
#include "world/Object3d.h"

class GunDef;
class SoundSource;

// One gun shot: flies straight from the muzzle at the gun's speed, lights
// its surroundings, carries its firing sound along and dies when it has
// flown the gun's range or touches anything. The World deletes it once dead.
class weapon : public Object3d {
public:
    // Takes over the sound.
    weapon(GunDef* definition, Vec3 position, Vec3 forward, Vec3 up, Vec3 right,
           SoundSource* sound);
    // A sound still playing goes on to its end under the audio service.
    ~weapon() override;

    bool isA(const char* className) override;
    int isKind(int mask) override;
    // The shooter and, for a turret's shot, the ship carrying the turret.
    bool isOwnedBy(Object3d* other) override;
    void collide(Object3d* other) override;
    void update() override;
    void draw() override;

    void setOwner(Object3d* o) { owner = o; }
    void setOwnerShip(Object3d* s) { ownerShip = s; }
    void setFiredByPlayer() { firedByPlayer = true; }
    void setDamageMultiplier(float m) { damageMultiplier = m; }
    // Whether a hit on other does damage (the first rule that applies):
    // turrets when the gun damages turrets; components when it damages
    // capital ships; nothing that is not targetable; no capital-ship hull;
    // a ship unless it is dying; any other targetable.
    bool canDamage(Object3d* other);
    // The damage of one hit: the gun's damage times the multiplier, truncated.
    int getHitDamage() const;

    GunDef* getDefinition() const { return definition; }
    Object3d* getOwner() const { return owner; }
    Object3d* getOwnerShip() const { return ownerShip; }
    bool isFiredByPlayer() const { return firedByPlayer; }
    float getDamageMultiplier() const { return damageMultiplier; }
    SoundSource* getSound() const { return sound; }
    const DiffuseLight& getLight() const { return light; }

private:
    GunDef* definition;
    Object3d* owner = nullptr;
    Object3d* ownerShip = nullptr;
    bool firedByPlayer = false;
    SoundSource* sound;
    DiffuseLight light;
    float damageMultiplier = 1.0f;
};

// Hands a sound that still plays to the audio service, which deletes it when
// it ends; deletes one that has stopped. Never throws.
void releaseSound(SoundSource* sound);

#pragma once

#include "core/Vec3.h"

class WeaponDef;

// A weapon hard point of a ship or turret: where the weapon sits, which
// weapon of "weapons.xml" it carries and how much ammunition is left.
class Mount {
public:
    // Unlimited ammunition.
    Mount(const Vec3& position, int weaponId);
    Mount(const Vec3& position, int weaponId, int ammo);
    // A copy starts full.
    Mount(const Mount& other);
    Mount& operator=(const Mount& other) = default;
    virtual ~Mount() = default;

    Vec3 getPosition() const { return position_; }
    int getWeaponId() const { return weaponId_; }
    int getAmmo() const { return ammo_; }
    int getMaxAmmo() const { return maxAmmo_; }
    bool isUnlimited() const { return maxAmmo_ == -1; }
    bool hasAmmo() const { return isUnlimited() || ammo_ > 0; }
    // On an unlimited mount the count goes below -1; nothing reads it there.
    void useAmmo();
    void reload() { ammo_ = maxAmmo_; }

    // The definition from the weapons factory; null for an id it does not hold.
    WeaponDef* getWeapon() const;
    // Throws OutOfBoundsException("weaponsfactory") for an id the weapons
    // factory does not hold.
    bool isMissile() const;

private:
    Vec3 position_;
    int weaponId_;
    int maxAmmo_;
    int ammo_;
};

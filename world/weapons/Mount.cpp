/*
 * Holds one weapon hard point: its position, its weapon id and an ammunition count, where a
 * maximum of -1 marks unlimited ammunition. The weapon's details are looked up in the weapons
 * factory on every call.
 */
#include "world/weapons/Mount.h"

#include <limits>

#include "world/weapons/WeaponsFactory.h"

Mount::Mount(const Vec3& position, int weaponId)
    : position_(position), weaponId_(weaponId), maxAmmo_(-1), ammo_(-1) {}

Mount::Mount(const Vec3& position, int weaponId, int ammo)
    : position_(position), weaponId_(weaponId), maxAmmo_(ammo), ammo_(ammo) {}

Mount::Mount(const Mount& other)
    : position_(other.position_), weaponId_(other.weaponId_), maxAmmo_(other.maxAmmo_),
      ammo_(other.maxAmmo_) {}

WeaponDef* Mount::getWeapon() const {
    return weaponsfactory::instance()->getDefinition(weaponId_);
}

bool Mount::isMissile() const { return weaponsfactory::instance()->isMissile(weaponId_); }

void Mount::useAmmo() {
    // The count stops at the smallest int, so an unlimited mount that starts at -1 and keeps
    // firing never overflows.
    if (ammo_ > std::numeric_limits<int>::min()) --ammo_;
}

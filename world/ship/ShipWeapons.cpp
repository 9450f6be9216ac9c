// A ship's guns, charged shots, missiles with their lock, decoys and the
// gun lead indicator.
#include <algorithm>

#include "core/Timer.h"
#include "world/Mission.h"
#include "world/ship/CapitalShip.h"
#include "world/CombatServices.h"
#include "world/weapons/Missile.h"
#include "world/weapons/Mount.h"
#include "world/ship/Ship.h"
#include "world/weapons/Weapon.h"
#include "world/weapons/WeaponDef.h"
#include "world/weapons/WeaponsFactory.h"
#include "world/World.h"

// ---- Guns ----

GunDef* ship::gunDefOf(int mountIndex) {
    // dynamic_cast yields null when the mount's weapon is not a GunDef. The index is not checked,
    // so callers must pass a valid one.
    return dynamic_cast<GunDef*>(gunMounts[static_cast<std::size_t>(mountIndex)]->getWeapon());
}

// gunMayFire decides from the refire delay, the ship's energy and the mount's ammo. On success,
// the mount spends ammo and energy drops by the gun's cost; for example, 50 energy minus a cost of
// 8 leaves 42. The shot starts at the muzzle in world coordinates along the ship's axes. A refused
// shot returns null so callers can skip it.
weapon* ship::fireGun(int i) {
    if (i < 0 || i >= getGunCount()) return nullptr;
    Mount* m = gunMounts[static_cast<std::size_t>(i)];
    GunDef* d = gunDefOf(i);
    if (!d) return nullptr;
    uint32_t now = Timer::now();
    if (!gunMayFire(now, lastFireTimes[static_cast<std::size_t>(i)], d->getRefireDelay(), energy,
                    d->getEnergy(), m->hasAmmo())) {
        return nullptr;
    }
    m->useAmmo();
    energy -= static_cast<float>(d->getEnergy());
    Vec3 muzzle = localToWorld(m->getPosition());
    weapon* shot =
        weaponsfactory::instance()->createGun(m->getWeaponId(), muzzle, forward, up, right);
    lastFireTimes[static_cast<std::size_t>(i)] = now;
    shot->setOwner(this);
    if (isPlayer) {
        shot->setFiredByPlayer();
        if (Mission* mission = Mission::getInstance()) mission->addGunShot();
    }
    return shot;
}

// An index one past the last gun type means all guns; with 3 types, index 3 selects all of them.
bool ship::isAllGunsSelected() const {
    return selectedGunType >= static_cast<int>(gunTypes.size());
}

// In all-guns mode, only unlimited, non-chargeable mounts fire. Otherwise, every mount whose
// weapon id matches the selected type fires.
void ship::fireGuns() {
    if (gunMounts.empty()) return;
    if (isAllGunsSelected()) {
        for (int i = 0; i < getGunCount(); ++i) {
            GunDef* d = gunDefOf(i);
            if (gunMounts[static_cast<std::size_t>(i)]->isUnlimited() && d && !d->isChargeable()) {
                fireGun(i);
            }
        }
        return;
    }
    int id = gunTypes[static_cast<std::size_t>(selectedGunType)];
    for (int i = 0; i < getGunCount(); ++i) {
        if (gunMounts[static_cast<std::size_t>(i)]->getWeaponId() == id) fireGun(i);
    }
}

// Switching type drops any charge in progress.
void ship::nextGunType() {
    chargeStart = 0;
    if (gunMounts.empty()) return;
    selectedGunType = nextGunTypeIndex(selectedGunType, getGunTypeCount());
}

// On moves the index past the last type; off returns to the first type.
void ship::setAllGuns(bool on) { selectedGunType = on ? getGunTypeCount() : 0; }

// All-guns mode reports the first mount's gun. If no mount carries the selected type,
// weaponAssertFailed is called.
GunDef* ship::getSelectedGunDef() {
    if (gunMounts.empty()) return nullptr;
    if (isAllGunsSelected()) return gunDefOf(0);
    int id = gunTypes[static_cast<std::size_t>(selectedGunType)];
    for (int i = 0; i < getGunCount(); ++i) {
        if (gunMounts[static_cast<std::size_t>(i)]->getWeaponId() == id) return gunDefOf(i);
    }
    weaponAssertFailed("found", "ship", __LINE__);
}

bool ship::isSelectedGunChargeable() {
    if (isAllGunsSelected()) return false;
    GunDef* d = getSelectedGunDef();
    return d && d->isChargeable();
}

// Only the first call starts the clock; later calls while the button is held keep the original
// start time.
void ship::startCharging() {
    if (chargeStart == 0) chargeStart = Timer::now();
}

// The fraction is elapsed time over the gun's charge time, capped at 1. With a charge time of
// 2000, 500 elapsed gives 0.25 and 3000 elapsed gives 1.
float ship::getChargeFraction() {
    if (isAllGunsSelected()) return 0.0f;
    GunDef* d = getSelectedGunDef();
    if (!d || d->getChargeTime() <= 0) return 0.0f;
    float f = static_cast<float>(Timer::now() - chargeStart) / static_cast<float>(d->getChargeTime());
    return std::min(f, 1.0f);
}

// Every mount of the selected type fires with the charge fraction as its damage multiplier; shots
// that fireGun refuses are skipped. The charge is cleared even in all-guns mode, where nothing
// fires.
void ship::releaseCharge() {
    if (chargeStart == 0) return;
    if (!isAllGunsSelected()) {
        float f = getChargeFraction();
        int id = gunTypes[static_cast<std::size_t>(selectedGunType)];
        for (int i = 0; i < getGunCount(); ++i) {
            if (gunMounts[static_cast<std::size_t>(i)]->getWeaponId() != id) continue;
            if (weapon* shot = fireGun(i)) shot->setDamageMultiplier(f);
        }
    }
    chargeStart = 0;
}

// stepChargeSound picks which sound index to stop and which to play; a negative index means none.
void ship::updateChargeSound() {
    CombatServices& services = CombatServices::get();
    bool charging = chargeStart != 0;
    bool playing = chargeSound.current >= 0 && services.isChargeSoundPlaying(chargeSound.current);
    float fraction = charging ? getChargeFraction() : 0.0f;
    ChargeSoundStep step = stepChargeSound(chargeSound, charging, playing, fraction);
    if (step.stop >= 0) services.stopChargeSound(step.stop);
    if (step.play >= 0) services.playChargeSound(step.play);
}

std::string ship::getGunName() {
    GunDef* d = getSelectedGunDef();
    return d ? d->getName() : "No guns";
}

ScreenImage* ship::getGunGroupIcon() {
    GunDef* d = getSelectedGunDef();
    return d ? d->getIcon() : nullptr;
}

// The first mount of the selected type decides; when no mount matches, the answer is unlimited.
bool ship::isSelectedGunUnlimited() {
    if (isAllGunsSelected()) return true;
    int id = gunTypes[static_cast<std::size_t>(selectedGunType)];
    for (Mount* m : gunMounts) {
        if (m->getWeaponId() == id) return m->isUnlimited();
    }
    return true;
}

// Adds up ammo over the limited mounts of the selected type only; all-guns mode reports 0.
int ship::getSelectedGunAmmo() {
    if (isAllGunsSelected()) return 0;
    int id = gunTypes[static_cast<std::size_t>(selectedGunType)];
    int total = 0;
    for (Mount* m : gunMounts) {
        if (m->getWeaponId() == id && !m->isUnlimited()) total += m->getAmmo();
    }
    return total;
}

void ship::replenishGuns() {
    for (Mount* m : gunMounts) m->reload();
}

// ---- Missiles ----

MissileLauncher* ship::launcherDefOf(int mountIndex) {
    return dynamic_cast<MissileLauncher*>(
        launcherMounts[static_cast<std::size_t>(mountIndex)]->getWeapon());
}

// Assumes selectedLauncher is a valid index whenever launchers exist.
MissileLauncher* ship::getSelectedLauncherDef() {
    if (launcherMounts.empty()) return nullptr;
    return launcherDefOf(selectedLauncher);
}

bool ship::missileNeedsLock() {
    MissileLauncher* d = getSelectedLauncherDef();
    return d && d->getLockTime() > 0;
}

// Wraps around: with 3 launchers, index 2 moves to 0. Any lock in progress is reset.
void ship::nextMissile() {
    if (launcherMounts.empty() || missilesSystem.isDestroyed()) return;
    selectedLauncher = (selectedLauncher + 1) % getMissileLauncherCount();
    resetMissileLock();
}

// Keeps the current launcher when it damages capital ships and has ammo. Otherwise it picks the
// first launcher in mount order that does both and resets the lock.
bool ship::selectCapshipMissile() {
    MissileLauncher* current = getSelectedLauncherDef();
    if (current && current->getDamagesCapships() &&
        launcherMounts[static_cast<std::size_t>(selectedLauncher)]->hasAmmo()) {
        return true;
    }
    for (int i = 0; i < getMissileLauncherCount(); ++i) {
        MissileLauncher* d = launcherDefOf(i);
        if (d && launcherMounts[static_cast<std::size_t>(i)]->hasAmmo() && d->getDamagesCapships()) {
            selectedLauncher = i;
            resetMissileLock();
            return true;
        }
    }
    return false;
}

// Same rule as the capital-ship choice, but it needs a tracking launcher that does not damage
// capital ships.
bool ship::selectFighterMissile() {
    MissileLauncher* current = getSelectedLauncherDef();
    if (current && !current->getDamagesCapships() && current->isTracking() &&
        launcherMounts[static_cast<std::size_t>(selectedLauncher)]->hasAmmo()) {
        return true;
    }
    for (int i = 0; i < getMissileLauncherCount(); ++i) {
        MissileLauncher* d = launcherDefOf(i);
        if (d && launcherMounts[static_cast<std::size_t>(i)]->hasAmmo() &&
            !d->getDamagesCapships() && d->isTracking()) {
            selectedLauncher = i;
            resetMissileLock();
            return true;
        }
    }
    return false;
}

// Launchers that acquire their own target only need some target to exist. Against a target of kind
// 0x20, the selected part must exist and be intact: parts of kind 0x100 need a launcher that
// damages turrets, other parts need one that damages capital ships. Any other target accepts only
// launchers that do not damage capital ships.
bool ship::hasMissileTarget() {
    if (launcherMounts.empty() || missilesSystem.isDestroyed()) return false;
    if (!launcherMounts[static_cast<std::size_t>(selectedLauncher)]->hasAmmo()) return false;
    if (!target) return false;
    MissileLauncher* d = getSelectedLauncherDef();
    if (!d) return false;
    if (d->acquiresNewTarget()) return true;
    if (target->isKind(0x20)) {
        // A part index that names no part gives no missile target.
        Component* part = getSubTargetComponent();
        if (!part || part->isDestroyed()) return false;
        return part->isKind(0x100) ? d->getDamagesTurrets() : d->getDamagesCapships();
    }
    return !d->getDamagesCapships();
}

bool ship::canFireMissile() { return hasMissileTarget() && missileState == MISSILE_CAN_FIRE; }

// Aims at the selected part's position and radius when the target is a capital ship with a valid
// part; otherwise it aims at the target's center and radius. Both out-pointers are written, so
// neither may be null.
Vec3 ship::missileAimPoint(float* radiusOut, float* radiusSquaredOut) {
    if (CapitalShip* cap = capitalTarget()) {
        if (Component* part = getSubTargetComponent()) {
            *radiusOut = part->getRadius();
            *radiusSquaredOut = part->getRadiusSquared();
            return cap->getComponentPosition(subTarget);
        }
    }
    *radiusOut = target->getRadius();
    *radiusSquaredOut = target->getRadiusSquared();
    return target->getPosition();
}

float ship::distanceToTarget() {
    if (!target) weaponAssertFailed("target != NULL", "ship", __LINE__);
    float r, r2;
    Vec3 aim = missileAimPoint(&r, &r2);
    return position.distanceTo(aim);
}

// Gathers the inputs for stepMissileLock; the cone, range and timing fields are filled only when
// there is a target. The new state and lock start are stored for every ship, but lock sounds play
// only for the player. preLockOn records whether this ship started the pre-lock loop, so it stops
// only a loop it started.
void ship::updateMissileLock() {
    LockInputs in;
    in.systemDestroyed = missilesSystem.isDestroyed();
    in.hasTarget = hasMissileTarget();
    in.now = Timer::now();
    in.lockStart = lockStart;
    in.lastMissileTime = lastMissileTime;
    if (in.hasTarget) {
        MissileLauncher* d = getSelectedLauncherDef();
        float r, r2;
        Vec3 aim = missileAimPoint(&r, &r2);
        in.inCone = d->isTargetInCone(this, aim, r, r2);
        in.needsLock = d->getLockTime() > 0;
        in.distance = position.distanceTo(aim);
        in.range = d->getRange();
        in.lockTime = d->getLockTime();
        in.refireDelay = d->getRefireDelay();
    }
    LockStep step = stepMissileLock(missileState, in);
    missileState = step.state;
    lockStart = step.lockStart;
    if (!isPlayer) return;
    CombatServices& services = CombatServices::get();
    if (step.stopPreLock && preLockOn) {
        services.stopPreLock();
        preLockOn = false;
    }
    if (step.playLock) services.playLockSound();
    // Restarts the pre-lock loop if it is not playing while the step asks to keep it.
    if (step.keepPreLock && !services.isPreLockPlaying()) {
        services.startPreLockLoop();
        preLockOn = true;
    }
}

void ship::resetMissileLock() { missileState = resetLockState(missileState); }

// Records the firing time and drops back to no lock, so the next missile needs a new lock.
void ship::onMissileFired() {
    if (missileState != MISSILE_CAN_FIRE) {
        weaponAssertFailed("missilestate == MISSILE_CAN_FIRE", "ship", __LINE__);
    }
    lastMissileTime = Timer::now();
    missileState = MISSILE_NO_LOCK;
}

// Launchers that need no lock report 1. Otherwise progress is elapsed time over lock time until
// the lock time is reached; with a lock time of 1500, 600 elapsed gives 0.4.
float ship::getMissileLockProgress() {
    MissileLauncher* d = getSelectedLauncherDef();
    if (!d || d->getLockTime() <= 0) return 1.0f;
    uint32_t now = Timer::now();
    if (now < lockStart + static_cast<uint32_t>(d->getLockTime())) {
        return static_cast<float>(now - lockStart) / static_cast<float>(d->getLockTime());
    }
    return 1.0f;
}

std::string ship::getMissileName() {
    if (launcherMounts.empty() || missilesSystem.isDestroyed()) return "No missiles";
    MissileLauncher* d = getSelectedLauncherDef();
    return d ? d->getName() : "No missiles";
}

int ship::getMissileAmmo() {
    if (launcherMounts.empty() || missilesSystem.isDestroyed()) return 0;
    return launcherMounts[static_cast<std::size_t>(selectedLauncher)]->getAmmo();
}

ScreenImage* ship::getMissileIcon() {
    if (launcherMounts.empty() || missilesSystem.isDestroyed()) return nullptr;
    MissileLauncher* d = getSelectedLauncherDef();
    return d ? d->getIcon() : nullptr;
}

// The reticle shows only for launchers that need a lock, and only while locking or locked.
Decoration* ship::getMissileReticle() {
    MissileLauncher* d = getSelectedLauncherDef();
    if (!d || d->getLockTime() <= 0) return nullptr;
    if (missileState != MISSILE_CAN_FIRE && missileState != MISSILE_LOCKING) return nullptr;
    return d->getReticle();
}

void ship::replenishMissiles() {
    for (Mount* m : launcherMounts) m->reload();
}

// Ammo is spent before the missile is made. A launcher that acquires its own target asks the World
// for the nearest enemy and aims at part 0 when that enemy is of kind 0x20. Any other launcher
// takes the current target, with the selected part or -1 when no part is valid. When the player's
// limited launcher runs empty, selection moves to a fighter missile.
Missile* ship::fireMissile() {
    if (!canFireMissile()) return nullptr;
    Mount* m = launcherMounts[static_cast<std::size_t>(selectedLauncher)];
    m->useAmmo();
    MissileLauncher* d = getSelectedLauncherDef();
    Vec3 start = localToWorld(m->getPosition());
    Missile* missile =
        weaponsfactory::instance()->createMissile(m->getWeaponId(), start, forward, up, right);
    missile->setOwner(this);
    if (d->acquiresNewTarget()) {
        Targetable* found = World::instance()->findNearestEnemy(this, !d->attacksEnemiesOnly());
        if (found) {
            missile->setTarget(found);
            if (found->isKind(0x20)) missile->setSubTarget(0);
        }
    } else {
        missile->setTarget(target);
        if (capitalTarget()) missile->setSubTarget(getSubTargetComponent() ? subTarget : -1);
    }
    onMissileFired();
    if (isPlayer) {
        missile->setFiredByPlayer();
        if (Mission* mission = Mission::getInstance()) mission->addMissileFired();
        CombatServices::get().playMissileForce();
        if (!m->isUnlimited() && !m->hasAmmo()) selectFighterMissile();
    }
    return missile;
}

// ---- Decoys and the lead indicator ----

void ship::launchDecoy() {
    // Each decoy costs one from the count and starts half a ship length behind the center; a ship
    // 10 long drops it 5 behind.
    if (decoys <= 0) return;
    decoys -= 1;
    Vec3 at = getWorldCenter() - forward * (getSize().z * 0.5f);
    CombatServices::get().launchDecoy(at);
}

void ship::decoysAgainstMissiles() {
    uint32_t now = Timer::now();
    // AI ships with a missile incoming launch at most one decoy per 500 ms. The signed 64-bit
    // difference stays negative, rather than wrapping, if now is below lastDecoyTime.
    if (isAIEnabled() && missileIncoming && static_cast<int64_t>(now) - lastDecoyTime > 500) {
        launchDecoy();
        lastDecoyTime = now;
    }
}

void ship::updateLeadIndicator() {
    // Only the player's cockpit shows the lead point.
    if (!isPlayer || !target || !Mission::getInstance() || gunMounts.empty()) return;
    GunDef* d = getSelectedGunDef();
    if (!d) return;
    // The pursuit direction uses the selected gun's shot speed and the target's motion. The point
    // 10 units along it from the eye is projected into window coordinates and stored in
    // leadIndicator.
    Vec3 direction = pursuit.getDirection(position, d->getVelocity(), target->getPosition(),
                                          target->getSpeed(), target->getForward(), 0.5f);
    projectToWindow(getEyePosition() + direction * 10.0f, &leadIndicator);
}

// The per-frame decisions of computer-controlled ships, and the targeting
// that the AI, the player's controls and the cockpit share.
#include "core/Constants.h"
#include "core/Timer.h"
#include "world/Mission.h"
#include "world/ship/RadioVoice.h"
#include "world/ship/CapitalShip.h"
#include "world/ship/Ship.h"
#include "world/weapons/WeaponDef.h"
#include "world/World.h"

// ---- Steering ----

void ship::think() {
    // Mode 3 is checked before the jump-in and AI-enabled tests, so a ship that is jumping out
    // keeps updating even when its AI is off.
    if (aiMode == 3) {
        updateJumpOut();
        return;
    }
    if (jumpingIn || !isAIEnabled()) return;
    // Without a mission, enemies count as alive.
    Mission* mission = Mission::getInstance();
    // A side-1 ship drops into formation mode once the mission reports no living enemies; nothing
    // in this method switches it back to mode 0.
    if (getIff() == 1 && mission && !mission->areEnemiesAlive()) aiMode = 1;
    Vec3 avoid;
    // Obstacle avoidance overrides fleeing, pursuit and formation flying for the whole frame.
    if (World::instance()->findObstacle(this, &avoid)) {
        avoidObstacle(avoid);
        return;
    }
    // Only modes 0 (fight) and 1 (formation) steer here; any other mode does nothing after the
    // obstacle check.
    if (aiMode == 0) {
        if (shouldFlee()) {
            flee();
        } else {
            pursueTarget();
        }
    } else if (aiMode == 1) {
        followFormation();
    }
}

bool ship::shouldFlee() {
    // Passes whether any shield reads below 0.38 and whether the ship has shields at all; the
    // actual decision is made in shouldFleeWith.
    return shouldFleeWith(getEnergy(), getMaxEnergy(), shields.isAnyBelow(0.38f), shields.hasAny());
}

void ship::flee() {
    Targetable* threat = World::instance()->findNearestEnemy(this, false);
    if (!threat) return;
    // Flee produces a velocity away from the nearest enemy at afterburner speed, and the ship
    // turns toward it; with no enemy it keeps its course.
    turnToward(Flee().getVelocity(position, threat->getPosition(), afterburnerSpeed));
}

void ship::pursueTarget() {
    if (!target) return;
    // The ship seeks from a point ahead of itself, so it steers from where it is heading. At speed
    // 200 that point is 100 units along forward.
    Vec3 ahead = position + forward * (speed * 0.5f);
    Vec3 d = Seek().getDirection(ahead, target->getPosition());
    // The last argument differs by behaviour: 0.2 for pursuit, 0.5 for avoidance and 0.0 for
    // formation.
    steerToward(d.x, d.y, d.z, 0.2f);
}

void ship::avoidObstacle(Vec3 point) {
    Vec3 v = ObstacleAvoidance().getSteeringPoint(position, forward, point, getMaxSpeed());
    steerToward(v.x, v.y, v.z, 0.5f);
}

void ship::followFormation() {
    Mission* mission = Mission::getInstance();
    if (!mission) return;
    // The formation leader is always the mission's player ship.
    Targetable* leader = mission->getPlayer();
    if (!leader) return;
    Vec3 slot = formationSlot(leader->getPosition(), leader->getForward(), leader->getUp(),
                              leader->getRight(), leader->getSpeed(), formationOffset);
    Vec3 d = Seek().getDirection(position, slot);
    steerToward(d.x, d.y, d.z, 0.0f);
}

// The offset is measured along the leader's axes: x along right, y along up, z along forward. An
// offset of (-50, 0, -30) puts the ship 50 units against right and 30 units behind, with the
// leader's orientation.
void ship::placeInFormation(ship* leader) {
    Vec3 p = leader->getPosition() + leader->getRight() * formationOffset.x +
             leader->getUp() * formationOffset.y + leader->getForward() * formationOffset.z;
    setPosition(p);
    setOrientation(leader->getForward(), leader->getUp(), leader->getRight());
}

// ---- AI firing ----

void ship::fireGunsAtTarget() {
    if (!isAIEnabled() || !target || gunMounts.empty()) return;
    // The guns hold fire while energy is below 15% of maximum (energy*20 < max*3). With a maximum
    // of 1000, an energy of 149 gives 2980 < 3000, so the ship holds.
    if (static_cast<double>(energy) * 20.0 < static_cast<double>(maxEnergy) * 3.0) return;
    GunDef* d = getSelectedGunDef();
    if (!d) return;
    Vec3 targetPosition = target->getPosition();
    float distance = position.distanceTo(targetPosition);
    // c compares the unit direction to the target with forward; 1 means the target is dead ahead.
    float c = steeringUnit(targetPosition - position).dot(forward);
    if (aiGunsMayFire(energy, maxEnergy, distance, d->getRange(), c)) fireGuns();
}

void ship::fireMissilesAtTarget() {
    if (!isAIEnabled() || launcherMounts.empty() || missilesSystem.isDestroyed() || !target) return;
    uint32_t now = Timer::now();
    float distance = position.distanceTo(target->getPosition());
    // A kind-0x20 target uses only the capital-ship missile rule and never falls through to the
    // fighter rule.
    if (target->isKind(0x20)) {
        if (selectCapshipMissile() && canFireMissile() &&
            aiCapshipMissileAllowed(now, lastAIMissileTime, distance)) {
            fireMissile();
            lastAIMissileTime = now;
        }
        return;
    }
    // A fighter target must also have some shield below 0.15. The timing rule is told whether this
    // is the same target as the last missile, so repeat shots can be spaced differently.
    if (selectFighterMissile() &&
        aiFighterMissileAllowed(now, lastAIMissileTime, target == lastMissileTarget, distance) &&
        canFireMissile() && target->shieldsGauge()->isAnyBelow(0.15f)) {
        fireMissile();
        lastAIMissileTime = now;
        lastMissileTarget = target;
    }
}

// ---- Targeting ----

CapitalShip* ship::capitalTarget() {
    // A kind-0x20 target that is not a CapitalShip still yields nullptr.
    if (!target || !target->isKind(0x20)) return nullptr;
    return dynamic_cast<CapitalShip*>(target);
}

Component* ship::getSubTargetComponent() {
    CapitalShip* cap = capitalTarget();
    // subTarget indexes the capital ship's parts; an out-of-range index gives no component.
    if (!cap || !isValidPart(subTarget, cap->getComponentCount())) return nullptr;
    return cap->getComponent(subTarget);
}

void ship::changeTarget(Targetable* t) {
    // Reassigning the current target keeps both its sub-target and its missile lock.
    if (t == target) return;
    target = t;
    subTarget = 0;
    resetMissileLock();
}

void ship::setTarget(Targetable* t) { changeTarget(t); }

void ship::clearTarget() {
    target = nullptr;
    subTarget = 0;
    resetMissileLock();
}

void ship::targetNearestEnemy() { changeTarget(World::instance()->findNearestEnemy(this, false)); }

void ship::targetNext() {
    World* world = World::instance();
    Targetable* t = world->nextTarget(target);
    // The ship skips itself once; if the next entry is itself again, it is the only candidate and
    // the target is cleared. Unlike changeTarget, this always resets the lock.
    if (t == this) t = world->nextTarget(t);
    if (t == this) t = nullptr;
    target = t;
    subTarget = 0;
    resetMissileLock();
}

void ship::autoTarget() {
    // The player keeps the current target while it stays in the view cone.
    if (target && isInViewCone(target)) return;
    changeTarget(World::instance()->findTargetInCone(this));
}

void ship::updateTargeting() {
    if (isPlayer) {
        if (keepTarget && target) return;
        autoTarget();
    } else if (!target) {
        // Every ship but the player's, also one whose AI is off (a capital
        // ship, for its cargo scan and its parts' aim).
        targetNearestEnemy();
    }
}

void ship::targetAttacker() { changeTarget(World::instance()->findAttacker(this, this)); }

void ship::nextSubTarget() {
    CapitalShip* cap = capitalTarget();
    if (!cap) return;
    int count = cap->getComponentCount();
    // An invalid index restarts at part 0; otherwise the index wraps around. With 3 parts, 2
    // becomes 0.
    if (!isValidPart(subTarget, count)) {
        subTarget = 0;
    } else {
        subTarget = (subTarget + 1) % count;
    }
}

// ---- Side and cargo ----

void ship::setIff(int side) {
    // Changing side always drops the target and sub-target.
    target = nullptr;
    subTarget = 0;
    // A wingman voice is created only when the ship becomes side 1 from another side; whichever
    // voice results is then told the new side.
    if (side == 1 && iff != 1) replaceCommVoice(&RadioVoices::createWingmanVoice);
    if (commVoice) commVoice->setSide(side);
    iff = side;
    // Side -1 fights (mode 0); every other side flies formation (mode 1).
    aiMode = side == -1 ? 0 : 1;
}

// The manager keeps the old voice: a line of it may still be queued.
bool ship::replaceCommVoice(VoiceMaker make) {
    RadioVoices* comms = RadioVoices::installed();
    if (!commVoice || !comms) return false;
    // make is a member function of the voice manager; the new voice reuses the old voice's name.
    RadioVoice* voice = (comms->*make)(commName, commVoice->getName(), this);
    if (!voice) return false;
    commVoice = voice;
    return true;
}

void ship::recreateCommVoice() {
    // The replacement voice is given the current side explicitly.
    if (replaceCommVoice(&RadioVoices::createLandingVoice)) commVoice->setSide(getIff());
}

void ship::scanTargetCargo() {
    // A ship other than the player's scans only when scanAllowed is set.
    if (!isPlayer && !scanAllowed) return;
    if (!target || !target->isKind(0x10)) return;
    auto* other = dynamic_cast<ship*>(target);
    if (!other || !other->hasCargoAboard() || other->isCargoIdentified()) return;
    // Cargo is identified when the scaled distance is under 1000, and only once per ship, because
    // identified cargo is skipped above.
    if (position.distanceTo(other->getPosition()) / distanceFactor < 1000.0f) other->identifyCargo();
}

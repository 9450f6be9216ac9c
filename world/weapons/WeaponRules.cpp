/*
 * Implements the ship's weapon and AI decisions as free functions. Each takes what it needs as
 * arguments, and the caller applies the returned state, lock start and sound requests itself.
 * stepMissileLock starts from the incoming state and lock start. It either drops to no launcher or
 * no lock, or makes at most one transition. stepChargeSound is the only function that changes its
 * argument, the charge state. Clock values are widened to 64 bits, so sums do not wrap and a clock
 * earlier than the last event gives a negative gap.
 */
#include "world/weapons/WeaponRules.h"

#include <cstdio>
#include <cstdlib>

void weaponAssertFailed(const char* expression, const char* file, int line) {
    // The output is flushed before abort, so the message is not lost in a buffer.
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, file, line);
    std::fflush(stderr);
    std::abort();
}

LockStep stepMissileLock(int state, const LockInputs& in) {
    LockStep out;
    out.state = state;
    out.lockStart = in.lockStart;

    // Checked first: without a launcher there is no target to speak of.
    if (in.systemDestroyed || state == MISSILE_NO_LAUNCHER) {
        // A lock in progress is also told to stop its pre-lock sound.
        if (state == MISSILE_LOCKING) out.stopPreLock = true;
        out.state = MISSILE_NO_LAUNCHER;
        return out;
    }
    // Losing the target or leaving the cone drops every other state to no lock, even can-fire.
    if (!in.hasTarget || !in.inCone) {
        out.stopPreLock = true;
        out.state = MISSILE_NO_LOCK;
        return out;
    }

    int64_t now = in.now;
    switch (state) {
    case MISSILE_CAN_FIRE:
        // A launcher with no lock time stays ready at any distance. With one, a range of 300 and a
        // distance of 320 give out of range.
        if (in.needsLock && in.range < in.distance) out.state = MISSILE_OUT_OF_RANGE;
        break;
    case MISSILE_LOCKING:
        if (in.range < in.distance) {
            out.state = MISSILE_OUT_OF_RANGE;
            out.stopPreLock = true;
        } else if (now >= static_cast<int64_t>(in.lockStart) + in.lockTime) {
            out.state = MISSILE_CAN_FIRE;
            out.stopPreLock = true;
            out.playLock = true;
        } else {
            out.keepPreLock = true;
        }
        break;
    case MISSILE_OUT_OF_RANGE:
        if (in.range >= in.distance) {
            out.state = MISSILE_LOCKING;
            // Coming back into range restarts the lock from now, so any earlier lock progress is
            // lost.
            out.lockStart = in.now;
        }
        break;
    case MISSILE_NO_LOCK:
        // With lastMissileTime 10000 and refireDelay 800, the state stays no lock until now
        // reaches 10800.
        if (now < static_cast<int64_t>(in.lastMissileTime) + in.refireDelay) break;
        if (!in.needsLock) {
            out.state = MISSILE_CAN_FIRE;
        } else if (in.range < in.distance) {
            out.state = MISSILE_OUT_OF_RANGE;
        } else {
            out.state = MISSILE_LOCKING;
            out.lockStart = in.now;
        }
        break;
    default:
        weaponAssertFailed("false", "ship", __LINE__);
    }
    return out;
}

bool gunMayFire(uint32_t now, uint32_t lastFire, int refireDelay, float energy, int cost,
                bool hasAmmo) {
    // For example, now 5000, lastFire 4800 and delay 250 give a gap of 200, which is under 250, so
    // the gun may not fire.
    if (static_cast<int64_t>(now) - static_cast<int64_t>(lastFire) < refireDelay) return false;
    // Energy exactly equal to the cost is allowed, since 10 - 10 is 0 and not below 0.
    if (energy - static_cast<float>(cost) < 0.0f) return false;
    return hasAmmo;
}

int nextGunTypeIndex(int selected, int typeCount) {
    if (typeCount <= 1) return selected;
    // With 3 types the selection runs 0, 1, 2, 3 (all guns), then back to 0. With one type or
    // none, the selection never changes.
    return (selected + 1) % (typeCount + 1);
}

ChargeSoundStep stepChargeSound(ChargeSoundState& s, bool charging, bool currentPlaying,
                                float fraction) {
    ChargeSoundStep step;
    // Stopping the charge also clears both stages, so the next charge starts again from sound 0.
    if (!charging) {
        step.stop = s.current;
        s.current = -1;
        s.secondStage = false;
        s.thirdStage = false;
        return step;
    }
    if (s.current < 0) {
        step.play = 0;
    } else if (currentPlaying) {
        return step;
    } else if (fraction >= 1.0f && s.secondStage && s.thirdStage) {
        step.play = 3;
    } else if (fraction >= 0.5f && s.secondStage) {
        step.play = 2;
        s.thirdStage = true;
    } else {
        step.play = 1;
        s.secondStage = true;
    }
    s.current = step.play;
    return step;
}

bool shouldFleeWith(int energy, int maxEnergy, bool anyShieldLow, bool hasShields) {
    // For example, energy 4 of 100 gives 0.04, which is below 0.05, so the ship flees. A maximum
    // of 0 skips the division.
    if (maxEnergy > 0 && static_cast<float>(energy) / static_cast<float>(maxEnergy) < 0.05f) {
        return true;
    }
    return anyShieldLow && hasShields;
}

bool aiGunsMayFire(float energy, float maxEnergy, float distance, float range, float c) {
    // 15 percent, compared without rounding: energy / max < 3 / 20.
    if (static_cast<double>(energy) * 20.0 < static_cast<double>(maxEnergy) * 3.0) return false;
    // A target at exactly the gun's range still counts as in range.
    if (distance > range) return false;
    return c >= 0.95f && c <= 1.05f;
}

bool aiCapshipMissileAllowed(uint32_t now, uint32_t lastAIMissileTime, float distance) {
    // The test is strict: exactly 55000 after the last missile is not enough.
    return static_cast<int64_t>(now) - lastAIMissileTime > AI_CAPSHIP_MISSILE_DELAY &&
           distance < AI_CAPSHIP_MISSILE_DISTANCE;
}

bool aiFighterMissileAllowed(uint32_t now, uint32_t lastAIMissileTime, bool sameTarget,
                             float distance) {
    return static_cast<int64_t>(now) - lastAIMissileTime > AI_FIGHTER_MISSILE_DELAY &&
           !sameTarget && distance < AI_FIGHTER_MISSILE_DISTANCE;
}

Vec3 formationSlot(Vec3 leaderPosition, Vec3 forward, Vec3 up, Vec3 right, float leaderSpeed,
                   Vec3 offset) {
    // For example, leader speed 40 puts the slot 50 ahead; an offset of (10, 0, -5) then moves it
    // 10 to the right and 5 back, for 45 ahead.
    return leaderPosition + forward * (1.25f * leaderSpeed) + forward * offset.z + up * offset.y +
           right * offset.x;
}

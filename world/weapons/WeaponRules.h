#pragma once

#include <cstdint>

#include "core/Vec3.h"

// The decisions behind a ship's guns, missiles and AI, kept free of the
// ship so that each can be checked on its own against a fake clock.

// Missile-lock states of a ship.
constexpr int MISSILE_CAN_FIRE = 0;
constexpr int MISSILE_LOCKING = 1;
constexpr int MISSILE_OUT_OF_RANGE = 2;
constexpr int MISSILE_NO_LOCK = 3;
constexpr int MISSILE_NO_LAUNCHER = 4;

// Stops the program naming the broken invariant, the file and the line.
[[noreturn]] void weaponAssertFailed(const char* expression, const char* file, int line);

// What the lock step sees of the ship, its launcher and its target.
struct LockInputs {
    bool systemDestroyed = false;  // the Missiles system
    bool hasTarget = false;        // a target the selected missile may fire at
    bool inCone = false;           // the aim point lies in the launcher's lock cone
    bool needsLock = false;        // the launcher has a lock time
    float distance = 0.0f;         // to the aim point
    float range = 0.0f;            // of the launcher
    uint32_t now = 0;
    uint32_t lockStart = 0;
    int lockTime = 0;
    uint32_t lastMissileTime = 0;
    int refireDelay = 0;
};

// The outcome of one lock step; the sound requests concern the player only.
struct LockStep {
    int state = MISSILE_NO_LOCK;
    uint32_t lockStart = 0;
    bool stopPreLock = false;
    // Still locking: the pre-lock sound should loop (start it unless it plays).
    bool keepPreLock = false;
    bool playLock = false;
};

// One frame of the missile-lock state machine. A destroyed Missiles system
// gives MISSILE_NO_LAUNCHER from any state, and that state is kept.
LockStep stepMissileLock(int state, const LockInputs& in);

// The state after a selection or target change: no lock, except that a ship
// without a working launcher stays without one.
inline int resetLockState(int state) {
    return state == MISSILE_NO_LAUNCHER ? MISSILE_NO_LAUNCHER : MISSILE_NO_LOCK;
}

// Whether a gun mount may fire now: its refire delay has passed since its
// last shot, the energy covers the cost, and it has ammunition.
bool gunMayFire(uint32_t now, uint32_t lastFire, int refireDelay, float energy, int cost,
                bool hasAmmo);

// The selection after the next-gun key: with two or more types the cycle
// runs through every type and then the all-guns entry (index typeCount).
int nextGunTypeIndex(int selected, int typeCount);

// The charge sound of a charging gun: sound 0 when charging starts, then each
// time the playing sound ends, sound 1, sound 2 from half a charge and sound
// 3 (again and again) once full.
struct ChargeSoundState {
    int current = -1;  // the sound playing or last played, -1 none
    bool secondStage = false;
    bool thirdStage = false;
};
struct ChargeSoundStep {
    int stop = -1;  // sound to stop, -1 none
    int play = -1;  // sound to play, -1 none
};
ChargeSoundStep stepChargeSound(ChargeSoundState& s, bool charging, bool currentPlaying,
                                float fraction);

// Whether an AI ship should turn away: nearly out of gun energy (energy and
// its maximum are whole numbers, divided as fractions; no maximum never
// counts), or a shield facing low on a ship that has shields.
bool shouldFleeWith(int energy, int maxEnergy, bool anyShieldLow, bool hasShields);

// Whether an AI ship fires its guns: at least 15 percent energy, the target
// within the gun's range, and c, the cosine between the nose and the
// direction to the target, in [0.95, 1.05].
bool aiGunsMayFire(float energy, float maxEnergy, float distance, float range, float c);

// The AI's missile rules, world distances (not scaled by the constants).
constexpr uint32_t AI_CAPSHIP_MISSILE_DELAY = 55000;
constexpr uint32_t AI_FIGHTER_MISSILE_DELAY = 35000;
constexpr float AI_CAPSHIP_MISSILE_DISTANCE = 300.0f;
constexpr float AI_FIGHTER_MISSILE_DISTANCE = 225.0f;
bool aiCapshipMissileAllowed(uint32_t now, uint32_t lastAIMissileTime, float distance);
bool aiFighterMissileAllowed(uint32_t now, uint32_t lastAIMissileTime, bool sameTarget,
                             float distance);

// A ship's place in formation: beside the leader by the slot offset (right,
// up, forward), and ahead of it by 1.25 seconds of the leader's speed.
Vec3 formationSlot(Vec3 leaderPosition, Vec3 forward, Vec3 up, Vec3 right, float leaderSpeed,
                   Vec3 offset);

// Whether a selected part index names a part of a capital ship with that
// many parts.
inline bool isValidPart(int index, int partCount) { return index >= 0 && index < partCount; }

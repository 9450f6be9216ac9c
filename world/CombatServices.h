#pragma once

#include "core/Vec3.h"

// What a ship's weapons and a capital ship's end ask of the game around
// them: the cockpit's charge and lock sounds, decoys, the force effect of a
// missile launch, and the large shock wave of a capital ship. The game
// installs its own; tests install recorders.
class CombatServices {
public:
    virtual ~CombatServices() = default;

    // The services in use; the game's own unless a test installed others.
    static CombatServices& get();
    // Installs services (null: back to the game's own). Not owned.
    static void install(CombatServices* services);

    // The four charge sounds of a charging gun (0 to 3).
    virtual void playChargeSound(int index) = 0;
    virtual void stopChargeSound(int index) = 0;
    virtual bool isChargeSoundPlaying(int index) = 0;

    // The player's missile-lock sounds: the looping pre-lock tone and the
    // lock tone.
    virtual bool isPreLockPlaying() = 0;
    virtual void startPreLockLoop() = 0;
    virtual void stopPreLock() = 0;
    virtual void playLockSound() = 0;

    // A decoy dropped at that point with its sound; the World may let it
    // draw missiles off.
    virtual void launchDecoy(Vec3 at) = 0;
    // The player's joystick effect of a missile launch.
    virtual void playMissileForce() = 0;

    // A shock wave of the given growth and duration value at that point.
    virtual void addShockwave(Vec3 at, Vec3 forward, Vec3 up, Vec3 right, float growth,
                              float duration) = 0;
    // The explosion sound, left where the audio service puts new sounds.
    virtual void playExplosionSound() = 0;
};

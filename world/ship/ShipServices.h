#pragma once

#include <string>

#include "core/Vec3.h"

class Object3d;
class SoundSource;

// What a ship asks of the game around it when it is hit, dies, ejects or
// jumps: sounds, force feedback on the player's joystick, and the effects
// it leaves in the World. The game installs its own; tests install
// recorders.
class ShipServices {
public:
    enum class Sound { ShieldHit, ArmorHit, Explosion, Jump };
    enum class Force { Explode, Collision, ShieldHit, ArmorHit };

    virtual ~ShipServices() = default;

    // The services in use; the game's own unless a test installed others.
    static ShipServices& get();
    // Installs services (null: back to the game's own). Not owned.
    static void install(ShipServices* services);

    // A short sound at a point, played once and freed by the audio service.
    virtual void playSound(Sound sound, Vec3 at) = 0;
    // The player's looping afterburner sound, left where it starts; the
    // audio service frees it once it has been stopped.
    virtual SoundSource* startAfterburnerSound(Vec3 at) = 0;
    virtual void stopAfterburnerSound(SoundSource* sound) = 0;
    virtual void playCargoIdSound() = 0;
    // Silences the cockpit's missile-alert and eject-warning sounds.
    virtual void stopCockpitAlerts() = 0;

    // Whether a joystick with force feedback is present.
    virtual bool hasForceFeedback() = 0;
    // direction in hundredths of a degree; negative: not directional.
    virtual void playForce(Force force, int direction) = 0;

    // An explosion of that size at a point.
    virtual void addExplosion(Vec3 at, float size) = 0;
    // The shock wave of a ship's destruction.
    virtual void addShockwave(Vec3 at, Vec3 forward, Vec3 up, Vec3 right) = 0;
    // A jump hole with that frame, scaled to the ship's size.
    virtual void addJumpHole(Vec3 at, Vec3 right, Vec3 up, Vec3 forward, Vec3 size) = 0;
    // A wreck piece let go by a destroyed ship: into the World, and kept
    // there until the mission's clean-up frees it.
    virtual void releaseDebris(Object3d* piece) = 0;
    // The pod of an ejected pilot, flying along forward; the World keeps it
    // as the debris.
    virtual void addEjectPod(const std::string& name, Vec3 at, Vec3 forward, Vec3 up,
                             Vec3 right) = 0;
};

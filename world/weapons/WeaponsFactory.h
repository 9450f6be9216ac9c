#pragma once

#include <memory>
#include <vector>

#include "core/Vec3.h"
#include "world/weapons/WeaponDef.h"

class Missile;
class SoundSource;
class Texture;
class weapon;

// The weapons of one mission: the definitions of "weapons.xml", indexed by
// weapon id. The game shell destroys the factory when a mission ends and
// when it launches one, so every mission reads the file again.
class weaponsfactory {
public:
    // The factory, made on first use. A missing "weapons.xml" throws
    // FileNotFoundException("weapons.xml") and leaves no factory.
    static weaponsfactory* instance();
    // Deletes the factory and its definitions; shots and missiles it made
    // are not touched.
    static void destroy();

    virtual ~weaponsfactory();
    weaponsfactory(const weaponsfactory&) = delete;
    weaponsfactory& operator=(const weaponsfactory&) = delete;

    // The definition with its graphics loaded; null for an id it does not hold.
    WeaponDef* getDefinition(int id);
    // Throws OutOfBoundsException("weaponsfactory") for an id it does not hold.
    bool isMissile(int id);
    int getCount() const { return static_cast<int>(definitions_.size()); }

    // A new source for the firing sound (guns) or engine sound (missiles) of
    // the weapon, not yet placed or started; the caller owns it. A sound
    // number that "sounds.xml" does not list gives a silent source and, once
    // per weapon, a console line naming the weapon and the number.
    SoundSource* createSound(int id);

    // A new shot of the gun with that id, started with its firing sound at
    // the muzzle and already in the World, which deletes it after it dies.
    // Throws OutOfBoundsException("weaponsfactory") unless the id names a gun.
    weapon* createGun(int id, Vec3 position, Vec3 forward, Vec3 up, Vec3 right);
    // A new missile of the type with that id, started with its engine sound
    // and already in the World (where every live decoy has had its chance).
    // Throws OutOfBoundsException("weaponsfactory") unless the id names a
    // missile type.
    Missile* createMissile(int id, Vec3 position, Vec3 forward, Vec3 up, Vec3 right);
    // The engine-glow texture, loaded by the first missile of this factory.
    Texture* getEngineGlowTexture() const { return engineGlowTexture_; }
    // Loads the engine-glow texture now unless this factory has it.
    void loadEngineGlowTexture();

private:
    weaponsfactory();
    // The definition of that kind, loaded; throws for any other id.
    WeaponDef* loadedDefinition(int id, bool missile);

    std::vector<std::unique_ptr<WeaponDef>> definitions_;
    Texture* engineGlowTexture_ = nullptr;
    // The weapons whose missing sound has been reported.
    std::vector<bool> soundReported_;
};

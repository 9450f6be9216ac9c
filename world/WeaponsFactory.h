#pragma once

#include <memory>
#include <vector>

#include "core/Vec3.h"
#include "world/WeaponDef.h"

class SoundSource;
class Texture;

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

private:
    weaponsfactory();

    std::vector<std::unique_ptr<WeaponDef>> definitions_;
    Texture* engineGlowTexture_ = nullptr;
    // The weapons whose missing sound has been reported.
    std::vector<bool> soundReported_;
};

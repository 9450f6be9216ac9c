/*
 * Keeps one lazily created factory that owns the weapon definitions parsed from the weapons file
 * and builds live shots and missiles from them. The constructor checks the file, parses it and
 * sizes a per-weapon "sound reported" flag list to match the definitions. createGun and
 * createMissile both use loadedDefinition to check the kind and load graphics, then createSound,
 * then place and start the sound before giving the new object to the World. The engine-glow
 * texture is loaded at most once per factory and passed to each missile it creates.
 */
#include "world/weapons/WeaponsFactory.h"

#include <iostream>

#include "audio/SoundFactory.h"
#include "core/Exceptions.h"
#include "core/Sax.h"
#include "graphics/TextureFactory.h"
#include "world/weapons/Missile.h"
#include "world/weapons/Weapon.h"
#include "world/weapons/WeaponsParser.h"
#include "world/World.h"

namespace {

const char* const WEAPONS_FILE = "weapons.xml";

// Null until instance() first runs, and null again after destroy().
weaponsfactory* theFactory = nullptr;

}  // namespace

weaponsfactory* weaponsfactory::instance() {
    // If the constructor throws, new frees the memory and the pointer stays null, so the next call
    // tries the file again.
    if (!theFactory) theFactory = new weaponsfactory();
    return theFactory;
}

void weaponsfactory::destroy() {
    // Deleting null does nothing, so a second destroy() is harmless; the definitions go with the
    // factory through their unique_ptrs.
    delete theFactory;
    theFactory = nullptr;
}

weaponsfactory::weaponsfactory() {
    // Without the file no ship could be armed: say so now rather than when
    // the first mount asks for its weapon.
    checkFileExists(WEAPONS_FILE);
    WeaponsParser parser(WEAPONS_FILE);
    definitions_ = parser.takeDefinitions();
    // One flag per definition, all false, so any id that passes the bounds check in createSound
    // also indexes this list.
    soundReported_.assign(definitions_.size(), false);
}

weaponsfactory::~weaponsfactory() = default;

WeaponDef* weaponsfactory::getDefinition(int id) {
    // Here an unknown id gives null, while the other lookups throw.
    if (id < 0 || id >= getCount()) return nullptr;
    WeaponDef* definition = definitions_[static_cast<size_t>(id)].get();
    // Graphics are loaded when a definition is asked for, not when the file is parsed.
    definition->load();
    return definition;
}

bool weaponsfactory::isMissile(int id) {
    if (id < 0 || id >= getCount()) throw OutOfBoundsException("weaponsfactory");
    return definitions_[static_cast<size_t>(id)]->isMissile();
}

SoundSource* weaponsfactory::createSound(int id) {
    if (id < 0 || id >= getCount()) throw OutOfBoundsException("weaponsfactory");
    WeaponDef* definition = definitions_[static_cast<size_t>(id)].get();
    SoundFactory* audio = SoundFactory::getInstance();
    bool missile = definition->isMissile();
    int index = definition->getSound();
    int listed = missile ? audio->getMissileSoundCount() : audio->getWeaponSoundCount();
    // The valid range depends on the kind: a missile with sound 3 is checked against the missile
    // sound count, so with two missile sounds listed it falls through to the silent source.
    if (index < 0 || index >= listed) {
        // The flag makes the console line appear once per weapon id; later shots of the same
        // weapon stay silent without printing.
        if (!soundReported_[static_cast<size_t>(id)]) {
            soundReported_[static_cast<size_t>(id)] = true;
            std::cout << "Weapon " << id << " \"" << definition->getName() << "\": no "
                      << (missile ? "missile" : "weapon") << " sound " << index
                      << " in sounds.xml" << std::endl;
        }
        // Callers always get a usable source, so the firing code needs no null check.
        return new SilentSoundSource();
    }
    return missile ? audio->createMissileSound(index) : audio->createWeaponSound(index);
}

WeaponDef* weaponsfactory::loadedDefinition(int id, bool missile) {
    if (id < 0 || id >= getCount()) throw OutOfBoundsException("weaponsfactory");
    WeaponDef* definition = definitions_[static_cast<size_t>(id)].get();
    // A gun id asked for as a missile, or the reverse, throws the same exception as a bad id.
    if (definition->isMissile() != missile) throw OutOfBoundsException("weaponsfactory");
    definition->load();
    return definition;
}

weapon* weaponsfactory::createGun(int id, Vec3 position, Vec3 forward, Vec3 up, Vec3 right) {
    // The downcast relies on loadedDefinition having rejected missile types.
    auto* gun = static_cast<GunDef*>(loadedDefinition(id, false));
    // The unique_ptr frees the sound if anything throws before the pointer is handed to the shot.
    std::unique_ptr<SoundSource> sound(createSound(id));
    sound->setPosition(position.x, position.y, position.z);
    sound->play();
    auto* shot = new weapon(gun, position, forward, up, right, sound.release());
    // The World keeps the shot; the pointer returned is the one it holds.
    World::instance()->add(shot);
    return shot;
}

void weaponsfactory::loadEngineGlowTexture() {
    if (!engineGlowTexture_) engineGlowTexture_ = loadAlphaTexture("missileengineglow.png");
}

Missile* weaponsfactory::createMissile(int id, Vec3 position, Vec3 forward, Vec3 up, Vec3 right) {
    auto* type = static_cast<MissileLauncher*>(loadedDefinition(id, true));
    std::unique_ptr<SoundSource> sound(createSound(id));
    sound->setPosition(position.x, position.y, position.z);
    sound->play();
    // Loaded before the constructor call, because each missile receives the texture pointer.
    loadEngineGlowTexture();
    auto* missile = new Missile(type->getMesh(), position, forward, up, right, type->getArmor(),
                                type->getVelocity(), type->getRoll(), type->getPitch(),
                                type->getYaw(), type->getSpeedValue(), type->getImage(),
                                type->getName(), type->getDamage(), type->getRange(),
                                type->isTracking(), type->getDamagesCapships(),
                                type->getDamagesTurrets(), sound.release(), engineGlowTexture_,
                                type->getExhaustTexture(), type->getSpoofChance(),
                                type->getLifetime());
    // Missiles go through addMissile rather than add.
    World::instance()->addMissile(missile);
    return missile;
}

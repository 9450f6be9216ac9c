/*
 * Implements ShipServices for the game itself. GameShipServices forwards each request to the
 * singleton that serves it: SoundFactory for sounds, ForceEffectSet for joystick forces, and World
 * for explosions, shock waves, jump holes, debris and eject pods. get() returns the object set
 * through install() when one is set. Otherwise it returns a function-local GameShipServices
 * created on first use, so install(nullptr) falls back to the game's own. The installed pointer
 * sits in a function-local static inside an anonymous namespace, so only get and install can reach
 * it.
 */
#include "world/ship/ShipServices.h"

#include "audio/SoundFactory.h"
#include "input/ForceEffectHandle.h"
#include "input/ForceEffectSet.h"
#include "input/JoystickManager.h"
#include "world/effects/EjectPod.h"
#include "world/effects/Explosion.h"
#include "world/effects/JumpHole.h"
#include "world/effects/Shockwave.h"
#include "world/World.h"

namespace {

// The game's own: the audio service, the player's joystick and the World.
class GameShipServices : public ShipServices {
public:
    // Makes a fresh source for the requested sound, places it at the point and plays it.
    void playSound(Sound sound, Vec3 at) override {
        SoundFactory* audio = SoundFactory::getInstance();
        SoundSource* source = nullptr;
        switch (sound) {
        case Sound::ShieldHit: source = audio->createShieldHitSound(); break;
        case Sound::ArmorHit: source = audio->createArmorHitSound(); break;
        case Sound::Explosion: source = audio->createExplosionSound(); break;
        case Sound::Jump: source = audio->createJumpSound(); break;
        }
        source->setPosition(at.x, at.y, at.z);
        source->play();
    }

    // Returns a looping source that is already playing; the caller keeps it and later passes it to
    // stopAfterburnerSound.
    SoundSource* startAfterburnerSound(Vec3 at) override {
        SoundSource* source = SoundFactory::getInstance()->createAfterburnerSound();
        source->setLoop(true);
        source->setPosition(at.x, at.y, at.z);
        source->play();
        return source;
    }

    // A null sound is ignored.
    void stopAfterburnerSound(SoundSource* sound) override {
        if (sound) sound->stop();
    }

    void playCargoIdSound() override { SoundFactory::getInstance()->getCargoIdSound()->play(); }

    void stopCockpitAlerts() override {
        SoundFactory* audio = SoundFactory::getInstance();
        audio->getMissileAlertSound()->stop();
        audio->getEjectSound()->stop();
    }

    bool hasForceFeedback() override {
        return JoystickManager::instance().getForceFeedbackJoystick() != nullptr;
    }

    // Does nothing when there is no effect set or no effect for this force. A negative direction
    // leaves the effect's current direction unchanged.
    void playForce(Force force, int direction) override {
        ForceEffectSet* set = ForceEffectSet::getInstance();
        if (!set) return;
        ForceEffectHandle* effect = nullptr;
        switch (force) {
        case Force::Explode: effect = set->getExplode(); break;
        case Force::Collision: effect = set->getCollision(); break;
        case Force::ShieldHit: effect = set->getShieldHit(); break;
        case Force::ArmorHit: effect = set->getArmorHit(); break;
        }
        if (!effect) return;
        if (direction >= 0) effect->setDirection(direction);
        effect->play();
    }

    void addExplosion(Vec3 at, float size) override {
        World::instance()->addExplosion(new Explosion(at.x, at.y, at.z, size));
    }

    // The parameters arrive as forward, up, right and are passed on in that same order.
    void addShockwave(Vec3 at, Vec3 forward, Vec3 up, Vec3 right) override {
        auto* wave = new Shockwave(Shockwave::getMesh(), 1.0f, 1.0f);
        wave->setPosition(at);
        wave->setOrientation(forward, up, right);
        World::instance()->add(wave);
    }

    // The parameters arrive as right, up, forward, but setOrientation takes forward, up, right.
    // The hole goes into the World's effects through addEffect, not through add.
    void addJumpHole(Vec3 at, Vec3 right, Vec3 up, Vec3 forward, Vec3 size) override {
        auto* hole = new JumpHole(JumpHole::getMesh());
        hole->setPosition(at);
        hole->setOrientation(forward, up, right);
        hole->setSize(size.x, size.y, size.z);
        World::instance()->addEffect(hole);
    }

    // The piece is both added to the World and listed as dropped.
    void releaseDebris(Object3d* piece) override {
        World* world = World::instance();
        world->add(piece);
        world->addDropped(piece);
    }

    void addEjectPod(const std::string& name, Vec3 at, Vec3 forward, Vec3 up,
                     Vec3 right) override {
        // Handled like debris: added to the World and to its dropped list.
        auto* pod = new EjectPod(name, at, forward, up, right);
        World* world = World::instance();
        world->add(pod);
        world->addDropped(pod);
    }
};

// Returns a reference to the static pointer so install can assign through it.
ShipServices*& installed() {
    static ShipServices* services = nullptr;
    return services;
}

}  // namespace

ShipServices& ShipServices::get() {
    if (ShipServices* s = installed()) return *s;
    static GameShipServices game;
    return game;
}

void ShipServices::install(ShipServices* services) { installed() = services; }

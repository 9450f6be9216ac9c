/*
 * Sends the combat requests of weapons and capital ships to the SoundFactory singleton, the
 * force-feedback joystick and the World, unless another implementation has been installed. get()
 * returns the installed pointer when it is non-null, and otherwise a function-local game
 * implementation built on first use. install only swaps that pointer and takes no ownership, so an
 * installed object must outlive every call that reaches it through get().
 */
#include "world/CombatServices.h"

#include "audio/Sound.h"
#include "audio/SoundFactory.h"
#include "audio/SoundSource.h"
#include "input/ForceEffectHandle.h"
#include "input/ForceEffectSet.h"
#include "input/JoystickManager.h"
#include "world/weapons/Decoy.h"
#include "world/effects/Shockwave.h"
#include "world/World.h"

namespace {

// The game's own: the audio service, the player's joystick and the World.
class GameCombatServices : public CombatServices {
public:
    void playChargeSound(int index) override {
        SoundFactory::getInstance()->getChargeSound(index)->play();
    }
    void stopChargeSound(int index) override {
        SoundFactory::getInstance()->getChargeSound(index)->stop();
    }
    bool isChargeSoundPlaying(int index) override {
        return SoundFactory::getInstance()->getChargeSound(index)->isPlaying();
    }

    bool isPreLockPlaying() override {
        return SoundFactory::getInstance()->getPreMissileLockSound()->isPlaying();
    }
    // Looping is switched on before play, so the pre-lock tone repeats until stopPreLock.
    void startPreLockLoop() override {
        Sound* sound = SoundFactory::getInstance()->getPreMissileLockSound();
        sound->setLoop(true);
        sound->play();
    }
    void stopPreLock() override { SoundFactory::getInstance()->getPreMissileLockSound()->stop(); }
    void playLockSound() override { SoundFactory::getInstance()->getMissileLockSound()->play(); }

    // The sound and the decoy are separate objects: the sound is placed at the point and played,
    // and a new Decoy at the same point goes to the World's decoy list.
    void launchDecoy(Vec3 at) override {
        SoundSource* sound = SoundFactory::getInstance()->createDecoySound();
        sound->setPosition(at.x, at.y, at.z);
        sound->play();
        auto* decoy = new Decoy();
        decoy->setPosition(at);
        World::instance()->addDecoy(decoy);
    }

    void playMissileForce() override {
        // Nothing plays without a force-feedback joystick; the effect set and its missile effect
        // are each checked for null as well.
        if (!JoystickManager::instance().getForceFeedbackJoystick()) return;
        ForceEffectSet* set = ForceEffectSet::getInstance();
        if (set && set->getMissile()) set->getMissile()->play();
    }

    void addShockwave(Vec3 at, Vec3 forward, Vec3 up, Vec3 right, float growth,
                      float duration) override {
        auto* wave = new Shockwave(Shockwave::getMesh(), growth, duration);
        wave->setPosition(at);
        wave->setOrientation(forward, up, right);
        World::instance()->add(wave);
    }

    void playExplosionSound() override { SoundFactory::getInstance()->createExplosionSound()->play(); }
};

// The installed pointer lives in a function-local static, so it is null before any install,
// whatever order the program's statics are initialised in.
CombatServices*& installed() {
    static CombatServices* services = nullptr;
    return services;
}

}  // namespace

CombatServices& CombatServices::get() {
    if (CombatServices* s = installed()) return *s;
    // The game's implementation is built only the first time get finds nothing installed.
    static GameCombatServices game;
    return game;
}

// install(nullptr) sends the next get back to the game's own implementation.
void CombatServices::install(CombatServices* services) { installed() = services; }

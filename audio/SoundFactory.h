#pragma once

#include "audio/Sample3d.h"
#include "audio/Sound.h"
#include "audio/SoundSource.h"

#include <list>
#include <memory>
#include <vector>

constexpr int NUM_CHARGESOUNDS = 4;

// The game's audio service: sets up the audio device once, loads the fixed
// game samples and those that "sounds.xml" names, hands out sounds and
// sources, owns the short-lived sources it tracks and pauses all output.
class SoundFactory {
public:
    // The one service, made (and initialised) on the first call.
    static SoundFactory* getInstance();
    // Deletes the service at program exit; the next getInstance makes a new one.
    static void destroyInstance();

    virtual ~SoundFactory();
    SoundFactory(const SoundFactory&) = delete;
    SoundFactory& operator=(const SoundFactory&) = delete;

    // Sets up the device on the first call made while sound or music is on,
    // then reads "sounds.xml" and builds every sample, sound and the listener
    // anew, releasing the previous ones.
    void init();

    Sound* getAutopilotSound() { return autopilotSound_.get(); }
    Sound* getMissileLockSound() { return missileLockSound_.get(); }
    Sound* getPreMissileLockSound() { return preMissileLockSound_.get(); }
    Sound* getLandingSound() { return landingSound_.get(); }
    Sound* getTakeoffSound() { return takeoffSound_.get(); }
    Sound* getChangeGunsSound() { return changeGunsSound_.get(); }
    Sound* getChangeMissilesSound() { return changeMissilesSound_.get(); }
    Sound* getMissileAlertSound() { return missileAlertSound_.get(); }
    Sound* getEjectSound() { return ejectSound_.get(); }
    Sound* getBeepSound() { return beepSound_.get(); }
    Sound* getBeep2Sound() { return beep2Sound_.get(); }
    Sound* getTractorBeamSound() { return tractorBeamSound_.get(); }
    Sound* getMissionAccomplishedSound() { return missionAccomplishedSound_.get(); }
    Sound* getMissionFailedSound() { return missionFailedSound_.get(); }
    // Loaded on the first call after each init.
    Sound* getRefuelSound();
    Sound* getCargoIdSound();
    // index 0 to NUM_CHARGESOUNDS - 1; any other index stops the program.
    Sound* getChargeSound(int index);

    // A new source for the sample; the caller decides who owns it.
    SoundSource* createSource(Sample3d* sample);
    // From now on the service owns the source and deletes it once it has finished.
    SoundSource* track(SoundSource* source);

    // Tracked sources.
    SoundSource* createShieldHitSound() { return track(createSource(shieldHitSample_.get())); }
    SoundSource* createArmorHitSound() { return track(createSource(armorHitSample_.get())); }
    SoundSource* createExplosionSound() { return track(createSource(explosionSample_.get())); }
    SoundSource* createMissileExplosionSound() { return track(createSource(missileExplosionSample_.get())); }
    SoundSource* createAfterburnerSound() { return track(createSource(afterburnerSample_.get())); }
    SoundSource* createDecoySound() { return track(createSource(decoySample_.get())); }
    SoundSource* createJumpSound() { return track(createSource(jumpSample_.get())); }

    // Sources the caller owns, by the sound number of "weapons.xml"; a number
    // outside the list gives a silent source.
    SoundSource* createWeaponSound(int index);
    SoundSource* createMissileSound(int index);
    // Lengths of the two lists of "sounds.xml".
    int getWeaponSoundCount() const { return weaponSoundCount_; }
    int getMissileSoundCount() const { return missileSoundCount_; }

    Listener* getListener() { return listener_.get(); }

    // Deletes every tracked source that no longer plays.
    void reapFinished();
    // Deletes every tracked source.
    void deleteAll();
    void pauseAll();
    void resumeAll();

    bool is3dInUse() const { return use3d_; }
    size_t trackedCount() const { return tracked_.size(); }

private:
    SoundFactory();
    void setUpDevice();
    void releaseAll();

    std::unique_ptr<Sample3d> shieldHitSample_;
    std::unique_ptr<Sample3d> armorHitSample_;
    int weaponSoundCount_ = 0;
    std::vector<std::unique_ptr<Sample3d>> weaponSamples_;
    int missileSoundCount_ = 0;
    std::vector<std::unique_ptr<Sample3d>> missileSamples_;
    std::unique_ptr<Sample3d> explosionSample_;
    std::unique_ptr<Sample3d> decoySample_;
    std::unique_ptr<Sample3d> afterburnerSample_;
    std::unique_ptr<Sound> autopilotSound_;
    std::unique_ptr<Sound> missileLockSound_;
    std::unique_ptr<Sound> preMissileLockSound_;
    std::unique_ptr<Sound> landingSound_;
    std::unique_ptr<Sound> takeoffSound_;
    std::unique_ptr<Sound> changeGunsSound_;
    std::unique_ptr<Sound> changeMissilesSound_;
    std::unique_ptr<Sound> missileAlertSound_;
    std::unique_ptr<Sound> ejectSound_;
    std::unique_ptr<Sample3d> missileExplosionSample_;
    bool initialised_ = false;
    std::unique_ptr<Sound> chargeSounds_[NUM_CHARGESOUNDS];
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<Sound> beepSound_;
    std::unique_ptr<Sound> beep2Sound_;
    std::unique_ptr<Sound> tractorBeamSound_;
    std::list<SoundSource*> tracked_;
    bool use3d_ = false;
    std::unique_ptr<Sound> missionAccomplishedSound_;
    std::unique_ptr<Sound> missionFailedSound_;
    std::unique_ptr<Sound> refuelSound_;
    std::unique_ptr<Sound> cargoIdSound_;
    std::unique_ptr<Sample3d> jumpSample_;
};

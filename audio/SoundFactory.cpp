/*
 * Builds and runs the audio service as one lazily created instance. The constructor opens the
 * device at most once through setUpDevice, and init reads sounds.xml and rebuilds every sample,
 * sound and the listener. Sources come from createSource, which picks a silent, stereo or surround
 * kind from the sound switch and use3d_. Tracked ones stay in tracked_ until reapFinished or
 * deleteAll deletes them. Teardown runs in a fixed order: tracked sources first, then the
 * listener, then the samples, and the device is closed last.
 */
#include "audio/SoundFactory.h"

#include "audio/AudioSwitches.h"
#include "audio/SoundsXmlHandler.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

using audioplatform::audioBackend;
using audioplatform::OpenResult;

// Stops the program on a broken invariant, also in release builds.
#define SOUND_ASSERT(expr)                                                                          \
    do {                                                                                            \
        if (!(expr)) {                                                                              \
            std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", #expr, "SoundFactory", \
                         __LINE__);                                                                 \
            std::fflush(stderr);                                                                    \
            std::abort();                                                                           \
        }                                                                                           \
    } while (0)

namespace {

// Null until the first getInstance, and null again after destroyInstance.
SoundFactory* theFactory = nullptr;

constexpr int kFrequency = 44100;

}  // namespace

// Creates the service on the first call, which also runs init through the constructor.
SoundFactory* SoundFactory::getInstance() {
    if (!theFactory) {
        theFactory = new SoundFactory();
    }
    return theFactory;
}

// A second call deletes null, which does nothing.
void SoundFactory::destroyInstance() {
    delete theFactory;
    theFactory = nullptr;
}

SoundFactory::SoundFactory() {
    // Cleared before init so that init decides whether to open the device.
    initialised_ = false;
    init();
}

SoundFactory::~SoundFactory() {
    // Tracked sources go first, while their samples still exist; the device closes only if
    // setUpDevice ran, which includes a failed open.
    deleteAll();
    listener_.reset();
    releaseAll();
    if (initialised_) {
        audioBackend().close();
    }
}

void SoundFactory::setUpDevice() {
    initialised_ = true;  // one attempt per run, whatever its outcome
    // Opened3d enables positioned sources and the 3D listener, and OpenedNo3d gives stereo
    // sources. Failed switches sound and music off for the run and returns before start, leaving
    // use3d_ false.
    switch (audioBackend().open(kFrequency)) {
    case OpenResult::Opened3d:
        std::cout << "Initialized 3d sound" << std::endl;
        use3d_ = true;
        break;
    case OpenResult::OpenedNo3d:
        std::cout << "Initialized sound, no 3d sound support found" << std::endl;
        use3d_ = false;
        break;
    case OpenResult::Failed:
        std::cout << "Could not init sound, disabling sound and music" << std::endl;
        audioswitch::disableAudio();
        use3d_ = false;
        return;
    }
    std::cout << "Sound card: " << audioBackend().deviceName() << std::endl;
    audioBackend().start();
    // Failing to set the 3D factors only prints; use3d_ stays true.
    if (use3d_ && !audioBackend().set3dFactors()) {
        std::cout << "Could not set factors" << std::endl;
    }
}

// Samples and sounds of the previous init; freeing a sample stops its playbacks.
void SoundFactory::releaseAll() {
    shieldHitSample_.reset();
    armorHitSample_.reset();
    weaponSamples_.clear();
    missileSamples_.clear();
    explosionSample_.reset();
    decoySample_.reset();
    afterburnerSample_.reset();
    autopilotSound_.reset();
    missileLockSound_.reset();
    preMissileLockSound_.reset();
    landingSound_.reset();
    takeoffSound_.reset();
    changeGunsSound_.reset();
    changeMissilesSound_.reset();
    missileAlertSound_.reset();
    ejectSound_.reset();
    missileExplosionSample_.reset();
    for (auto& sound : chargeSounds_) {
        sound.reset();
    }
    beepSound_.reset();
    beep2Sound_.reset();
    tractorBeamSound_.reset();
    missionAccomplishedSound_.reset();
    missionFailedSound_.reset();
    refuelSound_.reset();
    cargoIdSound_.reset();
    jumpSample_.reset();
}

void SoundFactory::init() {
    // Sound or music on is enough to open the device. With both off no device opens, the samples
    // load as zero handles and the listener is silent.
    if ((audioswitch::soundOn() || audioswitch::musicOn()) && !initialised_) {
        setUpDevice();
    }

    // Read before anything is released, so if the reader throws, the previous samples, sounds and
    // sources remain.
    SoundsXmlHandler handler("sounds.xml");

    // Tracked sources play from the samples about to go.
    deleteAll();
    releaseAll();

    afterburnerSample_ = std::make_unique<Sample3d>("afterburner.wav", use3d_);
    armorHitSample_ = std::make_unique<Sample3d>(handler.getArmorSound().c_str(), use3d_);
    shieldHitSample_ = std::make_unique<Sample3d>(handler.getShieldSound().c_str(), use3d_);
    explosionSample_ = std::make_unique<Sample3d>(handler.getExplosionSound().c_str(), use3d_);
    decoySample_ = std::make_unique<Sample3d>("decoy.wav", use3d_);
    autopilotSound_ = std::make_unique<Sound>("autopilot.wav");
    missileLockSound_ = std::make_unique<Sound>("missile lock.wav");
    preMissileLockSound_ = std::make_unique<Sound>("premissilelock.wav");
    landingSound_ = std::make_unique<Sound>("landing.wav");
    takeoffSound_ = std::make_unique<Sound>("takeoff.wav");
    changeGunsSound_ = std::make_unique<Sound>("changeguns.wav");
    changeMissilesSound_ = std::make_unique<Sound>("changemissiles.wav");
    missileAlertSound_ = std::make_unique<Sound>("missilealert.wav");
    ejectSound_ = std::make_unique<Sound>("ejectsound.wav");
    beepSound_ = std::make_unique<Sound>("beep.wav");
    beep2Sound_ = std::make_unique<Sound>("beep2.wav");
    tractorBeamSound_ = std::make_unique<Sound>("tractorbeam.wav");
    missionAccomplishedSound_ = std::make_unique<Sound>("missionaccomplished.wav");
    missionFailedSound_ = std::make_unique<Sound>("missionfailed.wav");
    missileExplosionSample_ = std::make_unique<Sample3d>("missileexplosion.wav", use3d_);
    // The counts are kept next to the vectors so that createWeaponSound and createMissileSound
    // check an index against what was loaded. For example, three weapon names give samples 0 to 2,
    // and index 3 returns a silent source.
    weaponSoundCount_ = handler.getWeaponSoundCount();
    missileSoundCount_ = handler.getMissileSoundCount();
    weaponSamples_.resize(static_cast<size_t>(weaponSoundCount_));
    missileSamples_.resize(static_cast<size_t>(missileSoundCount_));
    static const char* const chargeNames[NUM_CHARGESOUNDS] = {"charge1.wav", "charge2.wav", "charge3.wav",
                                                              "charge4.wav"};
    for (int i = 0; i < NUM_CHARGESOUNDS; ++i) {
        chargeSounds_[i] = std::make_unique<Sound>(chargeNames[i]);
    }
    // Cleared so that getRefuelSound and getCargoIdSound load anew after this init.
    refuelSound_.reset();
    cargoIdSound_.reset();
    jumpSample_ = std::make_unique<Sample3d>("jumpsound.wav", use3d_);
    for (int i = 0; i < weaponSoundCount_; ++i) {
        weaponSamples_[static_cast<size_t>(i)] =
            std::make_unique<Sample3d>(handler.getWeaponSound(i).c_str(), use3d_);
    }
    for (int i = 0; i < missileSoundCount_; ++i) {
        missileSamples_[static_cast<size_t>(i)] =
            std::make_unique<Sample3d>(handler.getMissileSound(i).c_str(), use3d_);
    }

    // use3d_ keeps its value from the one open, so later inits choose the same listener kind.
    if (use3d_) {
        listener_ = std::make_unique<Listener>();
    } else {
        listener_ = std::make_unique<SilentListener>();
    }
}

Sound* SoundFactory::getRefuelSound() {
    // Loads the file only when the slot is empty; later calls return the same Sound until the next
    // init.
    if (!refuelSound_) {
        refuelSound_ = std::make_unique<Sound>("refuel.wav");
    }
    return refuelSound_.get();
}

Sound* SoundFactory::getCargoIdSound() {
    if (!cargoIdSound_) {
        cargoIdSound_ = std::make_unique<Sound>("cargoid.wav");
    }
    return cargoIdSound_.get();
}

Sound* SoundFactory::getChargeSound(int index) {
    // Index 4 or -1 aborts the program even in release builds.
    SOUND_ASSERT(index < NUM_CHARGESOUNDS);
    SOUND_ASSERT(index >= 0);
    return chargeSounds_[index].get();
}

SoundSource* SoundFactory::createSource(Sample3d* sample) {
    // The switch is checked first, so with sound off even a loaded sample gives a silent source; a
    // null sample gives a source whose handle is zero.
    if (!audioswitch::soundOn()) {
        return new SilentSoundSource();
    }
    if (use3d_) {
        return new SurroundSound(sample);
    }
    return new StereoSound(sample);
}

SoundSource* SoundFactory::track(SoundSource* source) {
    // The pointer is also handed back, but it stays valid only until reapFinished or deleteAll
    // deletes it. A source never played counts as not playing and goes at the next reap.
    tracked_.push_back(source);
    return source;
}

SoundSource* SoundFactory::createWeaponSound(int index) {
    if (index < 0 || index >= weaponSoundCount_) {
        std::cout << "No weapon sound " << index << " in sounds.xml" << std::endl;
        return new SilentSoundSource();
    }
    return createSource(weaponSamples_[static_cast<size_t>(index)].get());
}

SoundSource* SoundFactory::createMissileSound(int index) {
    if (index < 0 || index >= missileSoundCount_) {
        std::cout << "No missile sound " << index << " in sounds.xml" << std::endl;
        return new SilentSoundSource();
    }
    return createSource(missileSamples_[static_cast<size_t>(index)].get());
}

void SoundFactory::reapFinished() {
    // Erases before deleting, so the iterator stays valid; null entries are kept. With sound off
    // every ChannelSource reports not playing and is deleted, and so is a silent one-shot, while a
    // silent loop stays until it is stopped.
    for (auto it = tracked_.begin(); it != tracked_.end();) {
        SoundSource* source = *it;
        if (source && !source->isPlaying()) {
            it = tracked_.erase(it);
            delete source;
        } else {
            ++it;
        }
    }
}

void SoundFactory::deleteAll() {
    // Deletes whatever the state; each ChannelSource destructor stops its channel.
    for (SoundSource* source : tracked_) {
        delete source;
    }
    tracked_.clear();
}

void SoundFactory::pauseAll() {
    // With both switches off, including after a failed open, the device is left untouched.
    if (!audioswitch::soundOn() && !audioswitch::musicOn()) {
        return;
    }
    if (!audioBackend().pause()) {
        std::cout << "Could not pause the sounds" << std::endl;
    }
}

void SoundFactory::resumeAll() {
    if (!audioswitch::soundOn() && !audioswitch::musicOn()) {
        return;
    }
    // Resumes through start, the call that began output in setUpDevice.
    if (!audioBackend().start()) {
        std::cout << "Could not resume the sounds" << std::endl;
    }
}

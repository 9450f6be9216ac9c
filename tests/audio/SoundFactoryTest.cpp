/*
 * Tests the sound service against the counting backend, which records every call, load, free and
 * channel state. Each fixture test runs in a temporary folder whose sounds.xml lists two weapon
 * sounds and one missile sound. The singleton is destroyed after each test, so settings chosen in
 * one test cannot shape the next. Tests set the switches before the first getInstance, since that
 * call decides whether the device opens.
 */
#include <gtest/gtest.h>

#include "audio/Music.h"
#include "audio/SoundFactory.h"
#include "core/Exceptions.h"
#include "core/Settings.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

using audioplatform::ChannelState;
using audioplatform::OpenResult;
using audiotest::CountingBackend;
using audiotest::ScopedBackend;
using audiotest::setAudioSettings;
using audiotest::soundsXml;
using testsupport::ScopedWorkingDir;
using testsupport::TempDir;
using testsupport::writeFile;

// The service on a counting backend, in a folder holding "sounds.xml".
class SoundFactoryTest : public testing::Test {
protected:
    void SetUp() override { writeFile(dir.file("sounds.xml"), soundsXml({"laser.wav", "ion.wav"}, {"dart.wav"})); }
    void TearDown() override { SoundFactory::destroyInstance(); }

    TempDir dir;
    ScopedWorkingDir inside{dir.path()};
    CountingBackend backend;
    // ScopedBackend follows the backend it installs, so it is destroyed first and clears the
    // active backend before the backend goes away.
    ScopedBackend use{&backend};
};

TEST_F(SoundFactoryTest, AllOffMakesNoDeviceCallsAndStaysSilent) {
    setAudioSettings(false, false);
    SoundFactory* factory = SoundFactory::getInstance();

    std::unique_ptr<SoundSource> weapon(factory->createWeaponSound(0));
    SoundSource* shield = factory->createShieldHitSound();
    EXPECT_NE(dynamic_cast<SilentSoundSource*>(weapon.get()), nullptr);
    EXPECT_NE(dynamic_cast<SilentSoundSource*>(shield), nullptr);
    EXPECT_NE(dynamic_cast<SilentListener*>(factory->getListener()), nullptr);
    factory->getListener()->setFront(0, 0, -1);
    factory->getListener()->applyPosition();
    factory->getBeepSound()->play();
    EXPECT_FALSE(factory->getBeepSound()->isPlaying());
    factory->getBeepSound()->stop();
    factory->pauseAll();
    factory->resumeAll();
    std::unique_ptr<Music> music(MusicFactory::getInstance()->getMusic("menu.mp3", true));
    music->play();
    EXPECT_FALSE(music->isPlaying());
    music->stop();
    music.reset();
    factory->reapFinished();
    SoundFactory::destroyInstance();

    // Zero calls covers every step above, including destroying the factory.
    EXPECT_EQ(backend.calls, 0);
}

TEST_F(SoundFactoryTest, MissingSoundsXmlThrowsAlsoWithSoundOff) {
    setAudioSettings(false, false);
    std::remove("sounds.xml");
    // sounds.xml is read even with sound off; once the file exists again the next getInstance
    // succeeds, so the failed attempt leaves no broken instance behind.
    EXPECT_THROW(SoundFactory::getInstance(), FileNotFoundException);
    writeFile(dir.file("sounds.xml"), soundsXml());
    EXPECT_NE(SoundFactory::getInstance(), nullptr);
}

TEST_F(SoundFactoryTest, SwitchedOnLaterTheNextInitOpensOnce) {
    setAudioSettings(false, false);
    SoundFactory* factory = SoundFactory::getInstance();
    EXPECT_EQ(backend.opens, 0);

    setAudioSettings(true, false);
    testing::internal::CaptureStdout();
    // Turning sound on does not open the device by itself; init does, prints the device name and
    // loads the samples.
    factory->init();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Initialized 3d sound\nSound card: Counting device\n");
    EXPECT_EQ(backend.opens, 1);
    EXPECT_TRUE(factory->is3dInUse());
    EXPECT_NE(std::find(backend.loaded.begin(), backend.loaded.end(), "laser.wav"), backend.loaded.end());
    std::unique_ptr<SoundSource> source(factory->createWeaponSound(1));
    EXPECT_NE(dynamic_cast<SurroundSound*>(source.get()), nullptr);
    EXPECT_EQ(typeid(*factory->getListener()), typeid(Listener));

    // A second init must not reopen a device that is already open.
    factory->init();
    EXPECT_EQ(backend.opens, 1);
}

TEST_F(SoundFactoryTest, FailedOpenDisablesAudioAndIsNeverRetried) {
    backend.openResult = OpenResult::Failed;
    setAudioSettings(true, true);
    testing::internal::CaptureStdout();
    SoundFactory* factory = SoundFactory::getInstance();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not init sound, disabling sound and music\n");
    EXPECT_FALSE(Settings::instance()->isSoundOn());
    EXPECT_FALSE(Settings::instance()->isMusicOn());
    // The single call is the failed open; nothing else reaches the backend.
    EXPECT_EQ(backend.calls, 1);

    setAudioSettings(true, true);
    // Even with the switches turned on again, init does not retry the failed open.
    factory->init();
    EXPECT_EQ(backend.opens, 1);
}

TEST_F(SoundFactoryTest, WithoutThreeDSourcesAreStereoAndTheListenerSilent) {
    backend.openResult = OpenResult::OpenedNo3d;
    setAudioSettings(true, false);
    testing::internal::CaptureStdout();
    SoundFactory* factory = SoundFactory::getInstance();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Initialized sound, no 3d sound support found\nSound card: Counting device\n");
    EXPECT_NE(dynamic_cast<StereoSound*>(factory->createExplosionSound()), nullptr);
    EXPECT_NE(dynamic_cast<SilentListener*>(factory->getListener()), nullptr);
    // A silent listener makes no backend calls at all when its position is applied.
    int before = backend.calls;
    factory->getListener()->applyPosition();
    EXPECT_EQ(backend.calls, before);
}

TEST_F(SoundFactoryTest, ReapTakesAdjacentFinishedSourcesAtOnce) {
    setAudioSettings(true, false);
    SoundFactory* factory = SoundFactory::getInstance();
    SoundSource* sources[4] = {factory->createShieldHitSound(), factory->createArmorHitSound(),
                               factory->createJumpSound(), factory->createDecoySound()};
    for (SoundSource* s : sources) {
        s->play();
    }
    ASSERT_EQ(backend.channels.size(), 4u);
    // Channel handles follow play order, so shield is 1, armor 2, jump 3 and decoy 4; stopping 1,
    // 2 and 4 leaves only the jump sound playing.
    backend.channels[1] = ChannelState::Stopped;
    backend.channels[2] = ChannelState::Stopped;
    backend.channels[4] = ChannelState::Stopped;

    factory->reapFinished();
    // One reap must drop all three finished sources, the adjacent first two included, leaving only
    // jump tracked.
    EXPECT_EQ(factory->trackedCount(), 1u);
    EXPECT_TRUE(sources[2]->isPlaying());

    // Reaping again with nothing finished changes nothing.
    factory->reapFinished();
    EXPECT_EQ(factory->trackedCount(), 1u);
    factory->deleteAll();
    EXPECT_EQ(factory->trackedCount(), 0u);
    EXPECT_EQ(backend.channels[3], ChannelState::Stopped);  // deleting a source stops it
}

TEST_F(SoundFactoryTest, SoundNumbersOutsideTheListGiveSilentSources) {
    setAudioSettings(true, false);
    SoundFactory* factory = SoundFactory::getInstance();
    struct Case {
        bool weapon;
        int index;
        bool silent;
        const char* line;
    };
    // sounds.xml lists weapon sounds 0 and 1 and missile sound 0; any other index, negative ones
    // too, gives a silent source and one printed line.
    const Case cases[] = {
        {true, 0, false, ""},
        {true, 1, false, ""},
        {true, 2, true, "No weapon sound 2 in sounds.xml\n"},
        {true, -1, true, "No weapon sound -1 in sounds.xml\n"},
        {false, 0, false, ""},
        {false, 1, true, "No missile sound 1 in sounds.xml\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        std::unique_ptr<SoundSource> source(c.weapon ? factory->createWeaponSound(c.index)
                                                     : factory->createMissileSound(c.index));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line) << c.weapon << " " << c.index;
        EXPECT_EQ(dynamic_cast<SilentSoundSource*>(source.get()) != nullptr, c.silent)
            << c.weapon << " " << c.index;
    }
}

TEST_F(SoundFactoryTest, InitReleasesThePreviousSamplesAndSounds) {
    setAudioSettings(true, false);
    SoundFactory* factory = SoundFactory::getInstance();
    Sound* refuel = factory->getRefuelSound();
    // The refuel sound is made once and then handed back on each call.
    EXPECT_EQ(factory->getRefuelSound(), refuel);
    size_t firstLoads = backend.loaded.size();
    // 25 fixed samples and sounds, two weapon sounds, one missile sound, the refuel sound.
    ASSERT_EQ(firstLoads, 29u);
    EXPECT_TRUE(backend.freed.empty());

    factory->init();
    // Handles count up from 1 in load order, so sorted frees of exactly 1 to 29 mean every earlier
    // sample was freed once.
    std::vector<audioplatform::SampleHandle> freed = backend.freed;
    std::sort(freed.begin(), freed.end());
    ASSERT_EQ(freed.size(), firstLoads);
    for (size_t i = 0; i < freed.size(); ++i) {
        EXPECT_EQ(freed[i], i + 1);
    }
    factory->getRefuelSound();
    // init dropped the cached refuel sound, so asking for it again loads refuel.wav a second time.
    EXPECT_EQ(std::count(backend.loaded.begin(), backend.loaded.end(), "refuel.wav"), 2);
}

TEST_F(SoundFactoryTest, LoopsStopAndSamplesFreeAfterSoundIsSwitchedOff) {
    setAudioSettings(true, true);
    auto sound = std::make_unique<Sound>("alarm.wav");
    sound->setLoop(true);
    sound->play();
    std::unique_ptr<Music> music(MusicFactory::getInstance()->getMusic("menu.mp3", true));
    int before = backend.calls;

    // Switching sound off does not cut existing objects off from the backend: the stop, the sample
    // free and the stream free make the three further calls.
    setAudioSettings(false, false);
    sound->stop();
    EXPECT_EQ(backend.stopped.size(), 1u);
    sound.reset();
    EXPECT_EQ(backend.freed.size(), 1u);
    music.reset();  // frees the stream
    EXPECT_EQ(backend.calls, before + 3);
}

TEST_F(SoundFactoryTest, ListenerRejectionAndPauseFailurePrintOneLine) {
    setAudioSettings(true, false);
    SoundFactory* factory = SoundFactory::getInstance();
    Listener* listener = factory->getListener();
    listener->setPosition(1, 2, 3);
    listener->setFront(0, 0, -1);
    listener->setTop(0, 1, 0);
    testing::internal::CaptureStdout();
    listener->applyPosition();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The backend gets position, velocity, front and top in that order, so index 0 is the position
    // and indices 2 and 3 are the front and top vectors.
    EXPECT_FLOAT_EQ(backend.listener[0].z, 3.0f);
    EXPECT_FLOAT_EQ(backend.listener[2].z, -1.0f);
    EXPECT_FLOAT_EQ(backend.listener[3].y, 1.0f);

    backend.listenerAccepts = false;
    backend.pauseWorks = false;
    testing::internal::CaptureStdout();
    listener->applyPosition();
    factory->pauseAll();
    // A rejected listener update and a failed pause each print one line and nothing more.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Bad set 3d position\nCould not pause the sounds\n");
}

using SoundFactoryDeathTest = SoundFactoryTest;

TEST_F(SoundFactoryDeathTest, ChargeSoundIndexIsChecked) {
    // The threadsafe style re-executes the test binary for each death check instead of only
    // forking.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setAudioSettings(false, false);
    SoundFactory* factory = SoundFactory::getInstance();
    // Charge sounds exist even with sound off; indices 0 to 3 are valid and distinct, and 4 or -1
    // abort with the failing check as the message.
    EXPECT_NE(factory->getChargeSound(3), nullptr);
    EXPECT_NE(factory->getChargeSound(0), factory->getChargeSound(3));
    EXPECT_DEATH(factory->getChargeSound(4), "index < NUM_CHARGESOUNDS");
    EXPECT_DEATH(factory->getChargeSound(-1), "index >= 0");
}

}  // namespace

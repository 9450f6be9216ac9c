/*
 * Checks that with no usable audio device, creating the sound service prints one line and switches
 * sound and music off. After that, sounds, the beep, the listener, music and a second init all
 * stay silent and print nothing.
 */
#include <gtest/gtest.h>

#include "audio/Music.h"
#include "audio/SoundFactory.h"
#include "core/Settings.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TestSupport.h"

#include <memory>
#include <string>

namespace {

// Run where OpenAL Soft knows no such driver, so the device cannot open.
TEST(NoDevice, OneLineThenSilence) {
    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir inside(dir.path());
    testsupport::writeFile(dir.file("sounds.xml"), audiotest::soundsXml({"laser.wav"}));
    audiotest::writeTone(dir.file("laser.wav"), 0.2);
    audiotest::writeTone(dir.file("theme.wav"), 0.2);
    // Both switches are on, so creating the factory must try the device.
    audiotest::setAudioSettings(true, true);

    testing::internal::CaptureStdout();
    SoundFactory* factory = SoundFactory::getInstance();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not init sound, disabling sound and music\n");
    EXPECT_FALSE(Settings::instance()->isSoundOn());
    EXPECT_FALSE(Settings::instance()->isMusicOn());

    testing::internal::CaptureStdout();
    std::unique_ptr<SoundSource> source(factory->createWeaponSound(0));
    source->play();
    factory->getBeepSound()->play();
    factory->getListener()->applyPosition();
    std::unique_ptr<Music> music(MusicFactory::getInstance()->getMusic("theme.wav", false));
    music->play();
    factory->init();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(dynamic_cast<SilentSoundSource*>(source.get()), nullptr);
    EXPECT_FALSE(factory->getBeepSound()->isPlaying());
    EXPECT_FALSE(music->isPlaying());
    // The singleton is destroyed so the disabled service does not carry over into later tests.
    SoundFactory::destroyInstance();
}

}  // namespace

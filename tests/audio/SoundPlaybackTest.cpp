/*
 * Tests sound playback through an OpenAL backend opened as a loopback device with no streaming
 * thread, so mixing and playback only move forward when a test calls render. Each test runs in a
 * temporary working directory holding a one-second tone and a sounds file built by soundsXml
 * around the tone's name. SetUp creates the SoundFactory singleton while capturing what it prints,
 * and TearDown destroys it. render turns the mixed stereo into per-channel RMS levels and a count
 * of left-channel sign changes, which the tests use to check panning, distance and pitch. The
 * fields are built in their declared order and destroyed in reverse, so the backend outlives the
 * factory and the working directory outlives both.
 */
#include <gtest/gtest.h>

#include "audio/SoundFactory.h"
#include "core/Timer.h"
#include "platform/audio/OpenAlBackend.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using audioplatform::ChannelHandle;
using audioplatform::ChannelState;
using audioplatform::OpenAlBackend;
using audioplatform::OpenAlOptions;
using audiotest::ScopedBackend;
using audiotest::setAudioSettings;
using audiotest::soundsXml;
using audiotest::writeTone;
using testsupport::ScopedWorkingDir;
using testsupport::TempDir;
using testsupport::writeFile;

// Turns render's duration into frames: 0.01 s is 441 frames, or 882 interleaved int16 samples.
constexpr int kRate = 44100;

// With no streaming thread, nothing advances between render calls, so the tests decide exactly how
// much audio has played.
OpenAlOptions loopback() {
    OpenAlOptions options;
    options.loopback = true;
    options.streamingThread = false;
    return options;
}

// Sounds that show their newest channel.
class ProbeSound : public Sound {
public:
    using Sound::Sound;
    ChannelHandle channel() const { return channel_; }
};

// Levels are in raw int16 units, up to 32767 for a full-scale square wave.
struct Levels {
    double left = 0.0;
    double right = 0.0;
    int crossings = 0;  // sign changes of the left channel
};

// The service on a loopback device that mixes only when the test renders.
class PlaybackTest : public testing::Test {
protected:
    // The 80 and 30 reappear as the effect and voice gains 0.8 and 0.3 in
    // GainIsTheVolumeOfTheKind.
    void SetUp() override {
        setAudioSettings(true, true, 80, 30, 60);
        writeTone(dir.file("tone.wav"), 1.0);
        writeFile(dir.file("sounds.xml"), soundsXml({"tone.wav"}));
        // The capture must end before any test starts its own, because gtest keeps only one stdout
        // capture open at a time.
        testing::internal::CaptureStdout();
        factory = SoundFactory::getInstance();
        startup = testing::internal::GetCapturedStdout();
    }
    void TearDown() override { SoundFactory::destroyInstance(); }

    // Sizes the buffer as frames times two channels, so backend.render is given the frame count.
    // Squares are taken as double so the sums cannot overflow. A crossing compares each left
    // sample with the left sample one frame earlier (i - 2), and zero counts as non-negative. RMS
    // divides by the frame count: 0.25 s gives 11025 frames.
    Levels render(double seconds) {
        std::vector<int16_t> out(static_cast<size_t>(seconds * kRate) * 2);
        backend.render(out.data(), static_cast<int>(out.size() / 2));
        Levels levels;
        double l = 0.0, r = 0.0;
        for (size_t i = 0; i + 1 < out.size(); i += 2) {
            l += double(out[i]) * out[i];
            r += double(out[i + 1]) * out[i + 1];
            if (i >= 2 && (out[i] < 0) != (out[i - 2] < 0)) {
                ++levels.crossings;
            }
        }
        levels.left = std::sqrt(l / (out.size() / 2));
        levels.right = std::sqrt(r / (out.size() / 2));
        return levels;
    }

    TempDir dir;
    // Relative names such as "tone.wav" and "sounds.xml" resolve inside dir from here on.
    ScopedWorkingDir inside{dir.path()};
    OpenAlBackend backend{loopback()};
    ScopedBackend use{&backend};
    SoundFactory* factory = nullptr;
    std::string startup;
};

TEST_F(PlaybackTest, StartUpReportsTheDeviceAndEveryMissingSample) {
    // rfind starting at position 0 can only match at the start, so this checks a prefix.
    EXPECT_EQ(startup.rfind("Initialized 3d sound\nSound card: ", 0), 0u) << startup;
    EXPECT_NE(startup.find("Could not load sample armor.wav\n"), std::string::npos);
    EXPECT_NE(startup.find("Could not load sample missile lock.wav\n"), std::string::npos);
    EXPECT_EQ(startup.find("Could not load sample tone.wav"), std::string::npos);

    // Without an armor sound the armor sample is made from an empty name.
    writeFile(dir.file("sounds.xml"), "<sounds><shieldsound><sound name=\"tone.wav\"/></shieldsound></sounds>");
    testing::internal::CaptureStdout();
    factory->init();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Could not load sample \n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Initialized"), std::string::npos);
}

// Ten channels per sound is the limit: the eleventh play drops the one that has played longest,
// and stop acts only on the channel of the latest play.
TEST_F(PlaybackTest, EleventhPlayOfASoundCutsTheLongestAndStopHaltsTheNewest) {
    ProbeSound sound("tone.wav");
    std::vector<ChannelHandle> channels;
    for (int i = 0; i < 11; ++i) {
        sound.play();
        channels.push_back(sound.channel());
        // Rendering between plays gives each channel its own age; by the eleventh play, channel 0
        // has played for 100 ms and channel 10 for none.
        render(0.01);
    }
    EXPECT_EQ(backend.channelState(channels[0]), ChannelState::Stopped);
    for (int i = 1; i < 11; ++i) {
        EXPECT_EQ(backend.channelState(channels[static_cast<size_t>(i)]), ChannelState::Playing) << i;
    }
    EXPECT_EQ(backend.playingSourceCount(), 10);
    EXPECT_TRUE(sound.isPlaying());

    sound.stop();
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(backend.playingSourceCount(), 9);
    EXPECT_EQ(backend.channelState(channels[1]), ChannelState::Playing);
    EXPECT_EQ(backend.channelState(channels[10]), ChannelState::Stopped);
}

// Eleven sources share one sample and each plays once, so the first is pushed out in the same way
// as in the previous test.
TEST_F(PlaybackTest, TheOverriddenStereoSoundIsReapedAndSparesTheNewcomer) {
    Sample3d sample("tone.wav", false);
    std::vector<SoundSource*> sources;
    for (int i = 0; i < 11; ++i) {
        sources.push_back(factory->track(new StereoSound(&sample)));
        sources.back()->play();
        render(0.01);
    }
    EXPECT_FALSE(sources[0]->isPlaying());
    EXPECT_TRUE(sources[10]->isPlaying());

    factory->reapFinished();  // deletes the first, which stops its stale channel
    EXPECT_EQ(factory->trackedCount(), 10u);
    // Deleting the first source must leave the newest playing and the count at ten.
    EXPECT_TRUE(sources[10]->isPlaying());
    EXPECT_EQ(backend.playingSourceCount(), 10);
    factory->deleteAll();
    EXPECT_EQ(backend.playingSourceCount(), 0);
}

// Each kind's gain is its volume over 100, and setVolume on a playing voice changes the live
// channel at once.
TEST_F(PlaybackTest, GainIsTheVolumeOfTheKind) {
    ProbeSound effect("tone.wav");
    ProbeSound voice("tone.wav");
    voice.setVoice();
    effect.play();
    voice.play();
    EXPECT_FLOAT_EQ(backend.channelGain(effect.channel()), 0.8f);
    EXPECT_FLOAT_EQ(backend.channelGain(voice.channel()), 0.3f);
    voice.setVolume(45);
    EXPECT_FLOAT_EQ(backend.channelGain(voice.channel()), 0.45f);

    // The same trick as ProbeSound: it exposes channel_ of a SurroundSound.
    struct ProbeSource : SurroundSound {
        using SurroundSound::SurroundSound;
        ChannelHandle channel() const { return channel_; }
    };
    Sample3d sample("tone.wav", true);
    ProbeSource source(&sample);
    source.play();
    EXPECT_FLOAT_EQ(backend.channelGain(source.channel()), 0.8f);
}

TEST_F(PlaybackTest, PausedNothingPlays) {
    Sound sound("tone.wav");
    sound.setLoop(true);
    sound.play();
    // The caller owns what createWeaponSound returns, hence the unique_ptr.
    std::unique_ptr<SoundSource> source(factory->createWeaponSound(0));
    source->setLoop(true);
    source->play();
    ASSERT_TRUE(sound.isPlaying());
    ASSERT_TRUE(source->isPlaying());

    // pauseAll and resumeAll reach both a plain Sound and a factory-made source.
    factory->pauseAll();
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_FALSE(source->isPlaying());
    factory->resumeAll();
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(PlaybackTest, SilentFailuresPrintTheirLine) {
    // Made while sound was off: nothing loaded, nothing played, nothing printed.
    setAudioSettings(false, false);
    Sound early("tone.wav");
    setAudioSettings(true, false);
    testing::internal::CaptureStdout();
    early.play();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(early.isPlaying());
    EXPECT_EQ(backend.playingSourceCount(), 0);

    testing::internal::CaptureStdout();
    // The load failure is printed once, when the sample is built. Each play then prints its own
    // error line, so two plays give two lines.
    Sample3d missing("nothing.wav", true);
    SurroundSound source(&missing);
    source.play();
    source.play();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Could not load sample nothing.wav\nerror in 3d sound play\nerror in 3d sound play\n");
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(PlaybackTest, FreeingASampleStopsItsPlaybacks) {
    auto sample = std::make_unique<Sample3d>("tone.wav", true);
    SurroundSound first(sample.get());
    StereoSound second(sample.get());
    first.setLoop(true);
    first.play();
    second.play();
    ASSERT_EQ(backend.playingSourceCount(), 2);
    // Both sounds still hold the raw pointer. Destroying the sample stops the looping one and the
    // one-shot.
    sample.reset();
    EXPECT_EQ(backend.playingSourceCount(), 0);
    EXPECT_FALSE(first.isPlaying());
    EXPECT_FALSE(second.isPlaying());
}

// Guns and missiles keep their sources across a mission start, whose init
// frees the samples those sources were made on: an old source plays nothing.
TEST_F(PlaybackTest, ASourceMadeBeforeTheServiceIsSetUpAgainPlaysNothing) {
    std::unique_ptr<SoundSource> gun(factory->createWeaponSound(0));
    gun->play();
    render(0.05);
    ASSERT_TRUE(gun->isPlaying());
    gun->stop();

    // init frees the samples the gun was made on, so its next play only prints the error, while a
    // source made afterwards plays normally.
    factory->init();
    testing::internal::CaptureStdout();
    gun->play();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "error in 3d sound play\n");
    render(0.05);
    EXPECT_FALSE(gun->isPlaying());
    EXPECT_EQ(backend.playingSourceCount(), 0);

    std::unique_ptr<SoundSource> fresh(factory->createWeaponSound(0));
    fresh->play();
    render(0.05);
    EXPECT_TRUE(fresh->isPlaying());
}

TEST_F(PlaybackTest, ListenerNeedsTwoCrossingDirections) {
    struct Case {
        Vec3 front;
        Vec3 top;
        bool accepted;
    };
    // Length does not matter: the second row's top has length 2 and is accepted. A zero vector is
    // rejected, and so is a top along the front's own line, as in the last row.
    const Case cases[] = {
        {Vec3(0, 0, -1), Vec3(0, 1, 0), true},
        {Vec3(0.6f, 0, -0.8f), Vec3(0, 2, 0), true},
        {Vec3(0, 0, 0), Vec3(0, 1, 0), false},
        {Vec3(0, 0, -1), Vec3(0, 0, 0), false},
        {Vec3(0, 0, -1), Vec3(0, 0, 3), false},
    };
    Listener* listener = factory->getListener();
    for (const Case& c : cases) {
        listener->setFront(c.front.x, c.front.y, c.front.z);
        listener->setTop(c.top.x, c.top.y, c.top.z);
        testing::internal::CaptureStdout();
        listener->applyPosition();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.accepted ? "" : "Bad set 3d position\n")
            << c.front.x << " " << c.front.z << " / " << c.top.y << " " << c.top.z;
    }
}

TEST_F(PlaybackTest, DirectionPansDistanceBarelyAttenuatesNoDoppler) {
    // A weapon sound heard by a listener at the origin, up +y.
    Listener* listener = factory->getListener();
    // It renders 50 ms before measuring 250 ms, so the levels are taken once the source is placed
    // and steady.
    auto heard = [&](Vec3 at, Vec3 velocity, Vec3 front) {
        listener->setFront(front.x, front.y, front.z);
        listener->setTop(0, 1, 0);
        listener->applyPosition();
        std::unique_ptr<SoundSource> own(factory->createWeaponSound(0));
        own->setPosition(at.x, at.y, at.z);
        own->setVelocity(velocity.x, velocity.y, velocity.z);
        own->play();
        render(0.05);  // let the panning settle
        Levels levels = render(0.25);
        own->stop();
        return levels;
    };
    // Facing -z with up +y, +x is on the listener's right; facing +z turns it to the left.
    Levels right = heard(Vec3(5, 0, 0), Vec3(), Vec3(0, 0, -1));
    EXPECT_GT(right.right, 2.0 * right.left);
    Levels turned = heard(Vec3(5, 0, 0), Vec3(), Vec3(0, 0, 1));
    EXPECT_GT(turned.left, 2.0 * turned.right);
    Levels left = heard(Vec3(-5, 0, 0), Vec3(), Vec3(0, 0, -1));
    EXPECT_GT(left.left, 2.0 * left.right);

    Levels near = heard(Vec3(0, 0, -1), Vec3(), Vec3(0, 0, -1));
    Levels far = heard(Vec3(0, 0, -80), Vec3(), Vec3(0, 0, -1));
    // Going from 1 to 80 units may cost at most 15% of the level and must never make the sound
    // louder.
    EXPECT_GT(far.left, 0.85 * near.left);
    EXPECT_LE(far.left, near.left);

    // The velocity carries the source from -80 straight toward the listener. A Doppler shift would
    // raise the pitch and add crossings, so staying within 2 of the static count shows no shift.
    Levels rushing = heard(Vec3(0, 0, -80), Vec3(0, 0, 300), Vec3(0, 0, -1));
    EXPECT_NEAR(rushing.crossings, far.crossings, 2);
    EXPECT_GT(far.crossings, 200);  // 440 Hz over a quarter second
}

}  // namespace

/*
 * Tests how music objects are chosen and how streams behave over time. The first test uses the
 * counting backend with music off. The fixture runs a real OpenAL backend on a loopback device
 * without a streaming thread, so advance both renders the audio and does the stream work. The
 * global musicTrackEnded flag is cleared around each test.
 */
#include <gtest/gtest.h>

#include "audio/Music.h"
#include "audio/SoundFactory.h"
#include "platform/audio/OpenAlBackend.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TestSupport.h"

#include <sndfile.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using audioplatform::OpenAlBackend;
using audioplatform::OpenAlOptions;
using audiotest::CountingBackend;
using audiotest::ScopedBackend;
using audiotest::setAudioSettings;
using audiotest::writeTone;
using testsupport::ScopedWorkingDir;
using testsupport::TempDir;
using testsupport::writeFile;

struct NameCase {
    const char* name;
    bool stream;
};

// The choice rests on a case-sensitive "mp3" or "wav" anywhere in the name: "wavelength.ogg"
// streams, while "A.MP3" and the empty name do not.
TEST(MusicFactory, StreamsOnlyForMp3OrWavInTheName) {
    CountingBackend backend;
    ScopedBackend use(&backend);
    setAudioSettings(false, false);
    const NameCase cases[] = {
        {"a.mp3", true},  {"x.wav", true},   {"wavelength.ogg", true}, {"music/mp3s/theme", true},
        {"A.MP3", false}, {"a.ogg", false},  {"", false},              {"X.WAV", false},
    };
    for (const NameCase& c : cases) {
        std::unique_ptr<Music> music(MusicFactory::getInstance()->getMusic(c.name, false));
        EXPECT_EQ(dynamic_cast<StreamMusic*>(music.get()) != nullptr, c.stream) << c.name;
        EXPECT_EQ(dynamic_cast<SilentMusic*>(music.get()) != nullptr, !c.stream) << c.name;
    }
    EXPECT_EQ(MusicFactory::getInstance(), MusicFactory::getInstance());
    EXPECT_EQ(backend.calls, 0);  // music off: streams stay silent
}

// Exposes the protected stream handle so tests can read that stream's gain from the backend.
class ProbeMusic : public StreamMusic {
public:
    using StreamMusic::StreamMusic;
    audioplatform::StreamHandle handle() const { return stream_; }
};

// Streams on a loopback device; the test steps time and runs the stream work.
class MusicTest : public testing::Test {
protected:
    static OpenAlOptions loopback() {
        OpenAlOptions options;
        options.loopback = true;
        options.streamingThread = false;
        return options;
    }
    void SetUp() override {
        setAudioSettings(false, true, 80, 100, 60);
        ASSERT_EQ(backend.open(44100), audioplatform::OpenResult::Opened3d);
        musicTrackEnded().store(false);
    }
    void TearDown() override { musicTrackEnded().store(false); }

    // Plays on for the given time in 50 ms steps, doing the stream work after each.
    void advance(double seconds) {
        // 2205 stereo frames are 50 ms at 44100 Hz.
        std::vector<int16_t> out(2205 * 2);
        // The 1e-9 margin keeps float drift from adding a step: advance(0.15) runs exactly three
        // steps even if three summed 0.05s land a hair off 0.15.
        for (double t = 0.0; t < seconds - 1e-9; t += 0.05) {
            backend.render(out.data(), 2205);
            backend.pump();
        }
    }

    TempDir dir;
    ScopedWorkingDir inside{dir.path()};
    OpenAlBackend backend{loopback()};
    // Declared after the backend, so the backend is installed only once built and uninstalled
    // before it is destroyed.
    ScopedBackend use{&backend};
};

TEST_F(MusicTest, TheEndRaisesTheFlagOnlyAfterTheLastSample) {
    const struct {
        const char* name;
        int format;
        int channels;
    } files[] = {{"short.wav", SF_FORMAT_WAV, 1}, {"short.mp3", SF_FORMAT_MPEG, 2}};
    for (const auto& f : files) {
        musicTrackEnded().store(false);
        writeTone(dir.file(f.name), 0.2, f.channels, 44100, 440.0, f.format);
        std::unique_ptr<Music> music(MusicFactory::getInstance()->getMusic(f.name, false));
        music->play();
        EXPECT_TRUE(music->isPlaying()) << f.name;
        // After 0.15 s of the 0.2 s tone the end must not be reported; after a further 0.25 s, 0.4
        // s in all, it must be.
        advance(0.15);
        EXPECT_FALSE(musicTrackEnded().load()) << f.name;
        EXPECT_TRUE(music->isPlaying()) << f.name;
        advance(0.25);
        EXPECT_TRUE(musicTrackEnded().load()) << f.name;
        EXPECT_FALSE(music->isPlaying()) << f.name;

        // Playing again starts from the beginning.
        musicTrackEnded().store(false);
        music->play();
        advance(0.1);
        EXPECT_TRUE(music->isPlaying()) << f.name;
        EXPECT_FALSE(musicTrackEnded().load()) << f.name;
    }
}

TEST_F(MusicTest, StopRaisesNoEndEvent) {
    writeTone(dir.file("short.wav"), 0.2);
    std::unique_ptr<Music> music(MusicFactory::getInstance()->getMusic("short.wav", false));
    music->play();
    advance(0.1);
    music->stop();
    EXPECT_FALSE(music->isPlaying());
    advance(0.4);
    EXPECT_FALSE(musicTrackEnded().load());
}

TEST_F(MusicTest, ALoopingStreamOutlastsTwoLengthsAndReportsEachWrap) {
    writeTone(dir.file("loop.wav"), 0.2);
    std::unique_ptr<Music> music(MusicFactory::getInstance()->getMusic("loop.wav", true));
    music->play();
    // The 0.2 s loop wraps at 0.2 s and at 0.4 s, one wrap inside each 0.3 s step; exchange reads
    // and clears the flag so each wrap is seen once.
    advance(0.3);
    EXPECT_TRUE(musicTrackEnded().exchange(false));
    advance(0.3);
    EXPECT_TRUE(musicTrackEnded().exchange(false));
    EXPECT_TRUE(music->isPlaying());
    advance(0.3);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(MusicTest, ABadFileIsReportedAndNeverCallsBack) {
    writeFile(dir.file("broken.mp3"), "this is no music at all\n");
    // Six channels exceed the one or two that a music stream accepts; the directory has a sound
    // file's name but is not a file, and absent.wav is never written.
    writeTone(dir.file("surround.wav"), 0.2, 6, 44100);
    std::filesystem::create_directory(dir.file("folder.wav"));
    for (const char* name : {"broken.mp3", "absent.wav", "surround.wav", "folder.wav"}) {
        testing::internal::CaptureStdout();
        std::unique_ptr<Music> music(MusicFactory::getInstance()->getMusic(name, false));
        // Each failure prints exactly one line at creation, and the object must still accept play
        // without playing or raising the end flag.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("Could not load music ") + name + "\n");
        music->play();
        EXPECT_FALSE(music->isPlaying());
        advance(0.3);
        EXPECT_FALSE(musicTrackEnded().load()) << name;
    }
}

TEST_F(MusicTest, GainIsTheMusicVolumeAndPauseSilences) {
    writeTone(dir.file("theme.wav"), 1.0);
    ProbeMusic music("theme.wav", true);
    // The fixture set music volume 60, so a new stream's gain is 0.6; setVolume(25) gives 0.25.
    EXPECT_FLOAT_EQ(backend.streamGain(music.handle()), 0.6f);
    music.setVolume(25);
    EXPECT_FLOAT_EQ(backend.streamGain(music.handle()), 0.25f);
    music.play();
    ASSERT_TRUE(music.isPlaying());
    backend.pause();
    EXPECT_FALSE(music.isPlaying());
    backend.start();
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(MusicTest, MadeWithMusicOffItNeverPlays) {
    writeTone(dir.file("theme.wav"), 1.0);
    // An object made while music was off stays silent even after music is switched back on before
    // play.
    setAudioSettings(false, false);
    std::unique_ptr<Music> music(MusicFactory::getInstance()->getMusic("theme.wav", false));
    setAudioSettings(false, true);
    music->play();
    EXPECT_FALSE(music->isPlaying());
}

}  // namespace

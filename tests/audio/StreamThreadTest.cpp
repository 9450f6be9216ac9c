#include <gtest/gtest.h>

#include "audio/Music.h"
#include "platform/audio/OpenAlBackend.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TestSupport.h"

#include <chrono>
#include <memory>
#include <thread>

namespace {

using audioplatform::OpenAlBackend;
using audiotest::ScopedBackend;
using audiotest::setAudioSettings;
using audiotest::writeTone;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Streams on a device that plays in real time, refilled by the streaming thread.
class StreamThreadTest : public testing::Test {
protected:
    void SetUp() override {
        setAudioSettings(false, true);
        ASSERT_NE(backend.open(44100), audioplatform::OpenResult::Failed);
        writeTone(dir.file("short.wav"), 0.2, 2, 44100);
        musicTrackEnded().store(false);
    }
    void TearDown() override {
        backend.close();
        musicTrackEnded().store(false);
    }

    // Waits up to the limit for the flag; the time it took, or -1 ms.
    static milliseconds waitForEnd(Clock::time_point since, milliseconds limit) {
        while (Clock::now() - since < limit) {
            if (musicTrackEnded().load()) {
                return std::chrono::duration_cast<milliseconds>(Clock::now() - since);
            }
            std::this_thread::sleep_for(milliseconds(2));
        }
        return milliseconds(-1);
    }

    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir inside{dir.path()};
    OpenAlBackend backend;
    ScopedBackend use{&backend};
};

TEST_F(StreamThreadTest, TheFlagRisesOnlyAfterTheStreamHasPlayed) {
    writeTone(dir.file("medium.wav"), 0.4, 2, 44100);
    std::unique_ptr<Music> music(MusicFactory::getInstance()->getMusic("medium.wav", false));
    auto start = Clock::now();
    music->play();
    milliseconds took = waitForEnd(start, milliseconds(5000));
    ASSERT_GE(took.count(), 0) << "no end reported";
    // A flag raised when the last buffer is queued comes within a few
    // milliseconds. The device's mixer may catch up after the machine stalled
    // it, so wall time can fall somewhat short of the 400 ms played.
    EXPECT_GE(took.count(), 200);
    auto stopped = Clock::now();
    while (music->isPlaying() && Clock::now() - stopped < milliseconds(2000)) {
        std::this_thread::sleep_for(milliseconds(5));
    }
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(StreamThreadTest, AnEarlyStopNeverRaisesIt) {
    writeTone(dir.file("long.wav"), 1.0, 2, 44100);
    std::unique_ptr<Music> music(MusicFactory::getInstance()->getMusic("long.wav", false));
    music->play();
    std::this_thread::sleep_for(milliseconds(60));
    music->stop();
    EXPECT_LT(waitForEnd(Clock::now(), milliseconds(1500)).count(), 0);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(StreamThreadTest, ALoopingStreamPlaysOnPastTwoLengths) {
    std::unique_ptr<Music> music(MusicFactory::getInstance()->getMusic("short.wav", true));
    music->play();
    std::this_thread::sleep_for(milliseconds(700));
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(musicTrackEnded().load());
}

TEST_F(StreamThreadTest, StreamsComeAndGoWhileTheThreadWorks) {
    writeTone(dir.file("tiny.wav"), 0.03, 1, 22050);
    for (int i = 0; i < 20; ++i) {
        std::unique_ptr<Music> music(MusicFactory::getInstance()->getMusic(i % 2 ? "tiny.wav" : "short.wav", i % 3 == 0));
        music->play();
        music->play();
        std::this_thread::sleep_for(milliseconds(i * 3));
        if (i % 4 == 0) {
            music->stop();
        }
    }
    // The thread still serves the next stream.
    musicTrackEnded().store(false);
    std::unique_ptr<Music> last(MusicFactory::getInstance()->getMusic("tiny.wav", false));
    last->play();
    EXPECT_GE(waitForEnd(Clock::now(), milliseconds(3000)).count(), 0);
}

}  // namespace

// A real manager on real streams: the streaming thread's end notifications
// move the music from piece to piece.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/Music.h"
#include "mission/MusicManager.h"
#include "mission/MusicParser.h"
#include "platform/audio/OpenAlBackend.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/RecordingMission.h"
#include "tests/support/TestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A piece of the music factory that notes when it starts.
class NotedMusic : public Music {
public:
    // Wraps a piece from the music factory and forwards every call to it. Each play also appends
    // the name to a vector that the test owns.
    NotedMusic(Music* piece, std::string name, std::vector<std::string>& plays)
        : piece_(piece), name_(std::move(name)), plays_(plays) {}
    void setVolume(int volume) override { piece_->setVolume(volume); }
    bool isPlaying() override { return piece_->isPlaying(); }
    void stop() override { piece_->stop(); }
    void play() override {
        plays_.push_back(name_);
        piece_->play();
    }

private:
    // Owns the wrapped piece, so deleting the wrapper also deletes the factory's piece.
    std::unique_ptr<Music> piece_;
    std::string name_;
    // Only a reference, so the vector must outlive every wrapper the manager makes.
    std::vector<std::string>& plays_;
};

TEST(MusicStream, CombatPiecesFollowEachOtherOnTheStreamsEnds) {
    audiotest::setAudioSettings(false, true);
    audioplatform::OpenAlBackend backend;
    audiotest::ScopedBackend use(&backend);
    // Any result other than Failed lets the test go on with the opened device.
    ASSERT_NE(backend.open(44100), audioplatform::OpenResult::Failed);
    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir inside(dir.path());
    for (const char* piece : {"combat1.wav", "combat2.wav", "calm.wav", "end.wav"})
        audiotest::writeTone(dir.file(piece), 0.2, 2, 44100);
    testsupport::writeFile(dir.file("music.xml"),
                           "<?xml version=\"1.0\"?>\n<music combat1=\"combat1.wav\" combat2=\"combat2.wav\" "
                           "noenemies=\"calm.wav\" missionend_good=\"end.wav\"/>\n");
    // The end flag is process-wide. It is cleared before the run and again at the end so that no
    // earlier or later test sees a stale value.
    musicTrackEnded().store(false);

    std::vector<std::string> plays;
    {
        // The inner scope destroys the manager and its pieces before the backend is closed.
        MusicManager manager(MusicParser("music.xml").getMusicList());
        manager.setMaker([&plays](const std::string& name, bool loop) -> Music* {
            return new NotedMusic(MusicFactory::getInstance()->getMusic(name.c_str(), loop), name, plays);
        });
        testsupport::RecordingMission mission;
        manager.setMission(&mission);
        manager.requestNextTrack();

        const auto start = Clock::now();
        // Polls update every 5 ms so that the end notifications from the streaming thread are
        // picked up. The loop stops after three plays or after two seconds.
        while (plays.size() < 3 && Clock::now() - start < milliseconds(2000)) {
            manager.update();
            std::this_thread::sleep_for(milliseconds(5));
        }
        const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
        // The two combat pieces take turns. The calm and end pieces never start.
        EXPECT_EQ(plays, (std::vector<std::string>{"combat1.wav", "combat2.wav", "combat1.wav"}));
        // Each of the first two pieces played to its end first.
        EXPECT_GE(took.count(), 350);
        EXPECT_LT(took.count(), 2000);
        // Reset stops and deletes the pieces while the backend is still open.
        manager.reset();
    }
    backend.close();
    musicTrackEnded().store(false);
}

}  // namespace

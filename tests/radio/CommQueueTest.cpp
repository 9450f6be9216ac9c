/*
 * Tests the static radio message queue. push adds a message with a sound, an optional video, a
 * speaker, a side, a caption and a sender ship. The front message plays at once, and update,
 * called once per frame, moves the queue on when the front's sound has stopped. Each end is
 * followed by a pause in which isPausing is true and the next message's speaker and caption
 * already show. The next sound starts only when strictly more than 250 ms have passed. A fake
 * clock sets every time. FakeSound ends only when a test clears its playing flag, and it logs
 * play, stop and delete so ownership can be checked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "mission/CommQueue.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestSupport.h"
#include "tests/video/TestAvi.h"
#include "video/Movie.h"
#include "video/MovieFactory.h"

namespace {

using testsupport::tickAt;
using Ownership = CommQueue::SoundOwnership;
using Log = std::vector<std::string>;

// A sound that plays until the test ends it, and logs what happens to it.
class FakeSound : public Sound {
public:
    // log_ refers to the caller's log, which must outlive the sound because the destructor writes
    // to it.
    FakeSound(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
    ~FakeSound() override { log_.push_back("delete " + name_); }
    void play() override {
        log_.push_back("play " + name_);
        playing = true;
    }
    void stop() override {
        log_.push_back("stop " + name_);
        playing = false;
    }
    bool isPlaying() override { return playing; }
    // Always playable, so the queue treats it as audible, unlike the unloaded Sound in the
    // two-silent-seconds test.
    bool canPlay() const override { return true; }
    // Public so a test can end the sound by setting it to false.
    bool playing = false;

private:
    Log& log_;
    std::string name_;
};

// Never finishes on its own. plays counts play calls, so a test can tell when the video was
// started.
class FakeMovie : public Movie {
public:
    bool isFinished() override { return false; }
    void setLoop(bool) override {}
    bool isPlaying() override { return playing; }
    void stop() override { playing = false; }
    ScreenImage* getImage() override { return nullptr; }
    void play() override {
        playing = true;
        ++plays;
    }
    bool playing = false;
    int plays = 0;
};

class CommQueueTest : public testing::Test {
protected:
    void SetUp() override {
        // Audio is switched off, the fake clock starts at 1000 ms, and the static queue is emptied
        // of anything a prior test left.
        audiotest::setAudioSettings(false, false);
        testsupport::useFakeClock();
        tickAt(1000);
        CommQueue::clear();
    }
    void TearDown() override {
        // The queue is cleared while the fake clock is still in use. MovieFactory is cleared to
        // drop movies cached by getMovie, and the real clock comes back last.
        CommQueue::clear();
        MovieFactory::getInstance().clear();
        testsupport::restoreClock();
    }

    // One mission frame at time ms.
    static void frameAt(uint32_t ms) {
        tickAt(ms);
        CommQueue::update();
    }

    // How often the log holds the entry.
    int count(const std::string& entry) const {
        int n = 0;
        for (const std::string& e : log) n += e == entry;
        return n;
    }

    Log log;
};

TEST_F(CommQueueTest, TheSecondOfTwoMessagesStartsStrictlyMoreThan250MsAfterTheFirstEnds) {
    FakeSound first(log, "first"), second(log, "second");
    FakeMovie firstVideo, secondVideo;
    CommQueue::push(&first, &firstVideo, "Alpha", 1, "first words", nullptr);
    CommQueue::push(&second, &secondVideo, "Bravo", 0, "second words", nullptr);
    // The first push starts at once, with its video. The second waits behind it.
    EXPECT_EQ(log, (Log{"play first"}));
    EXPECT_EQ(firstVideo.plays, 1);
    EXPECT_EQ(CommQueue::getVideo(), &firstVideo);

    frameAt(1500);
    EXPECT_EQ(CommQueue::getCaption(), "first words");
    first.playing = false;
    // update at 1600 sees the sound stopped and takes 1600 as the end time.
    frameAt(1600);
    // The pause: the waiting message's texts show, no video does.
    EXPECT_FALSE(firstVideo.playing);
    EXPECT_TRUE(CommQueue::isPausing());
    EXPECT_EQ(CommQueue::getCaption(), "second words");
    EXPECT_EQ(CommQueue::getSpeaker(), "Bravo");
    EXPECT_EQ(CommQueue::getVideo(), nullptr);
    // 1850 is exactly 250 ms after 1600, not more, so the second message still waits. 1851 starts
    // it.
    frameAt(1850);
    EXPECT_FALSE(second.playing);
    EXPECT_EQ(secondVideo.plays, 0);
    frameAt(1851);
    EXPECT_TRUE(second.playing);
    EXPECT_EQ(secondVideo.plays, 1);
    EXPECT_FALSE(CommQueue::isPausing());
    EXPECT_EQ(CommQueue::getVideo(), &secondVideo);
    EXPECT_EQ(log, (Log{"play first", "play second"}));
}

TEST_F(CommQueueTest, APushShortlyAfterTheEndPlaysAtOnceAndOnlyOnce) {
    FakeSound first(log, "first"), second(log, "second");
    CommQueue::pushSound(&first, "Alpha", "one");
    first.playing = false;
    frameAt(2000);
    ASSERT_EQ(CommQueue::size(), 0);
    // The queue is empty, but the pause after the 2000 ms end is still running.
    ASSERT_TRUE(CommQueue::isPausing());

    tickAt(2100);
    // Pushed 100 ms into the pause with nothing queued, the message plays at once and ends the
    // pause.
    CommQueue::pushSound(&second, "Alpha", "two");
    EXPECT_TRUE(second.playing);
    EXPECT_FALSE(CommQueue::isPausing());
    // Frames that pass while the sound still plays must not start it again.
    for (uint32_t t = 2110; t < 5000; t += 50) frameAt(t);
    EXPECT_EQ(count("play second"), 1);

    second.playing = false;
    frameAt(5000);
    EXPECT_EQ(CommQueue::size(), 0);
    // 250 ms after the end at 5000 the pause holds. At 5251 it is over.
    frameAt(5250);
    EXPECT_TRUE(CommQueue::isPausing());
    frameAt(5251);
    EXPECT_FALSE(CommQueue::isPausing());
}

TEST_F(CommQueueTest, ThePauseIsMeasuredFromAnyStampIncludingZeroAndAcrossTheClocksWrap) {
    // 0 must count as a real end time, and times past 0xFFFFFFFF wrap: 0xFFFFFFFF + 251 wraps to
    // 250, which is still 251 ms later.
    for (uint32_t end : {0u, 0xFFFFFF80u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(end);
        Log caseLog;
        FakeSound first(caseLog, "first"), second(caseLog, "second");
        // For end 0 this wraps to 4294964296, so the push itself happens before the wrap.
        tickAt(end - 3000);
        CommQueue::pushSound(&first, "Alpha", "one");
        CommQueue::pushSound(&second, "Alpha", "two");
        first.playing = false;
        frameAt(end);
        for (uint32_t after : {1u, 100u, 250u}) {
            frameAt(end + after);
            EXPECT_EQ(CommQueue::size(), 1) << after;
            EXPECT_FALSE(second.playing) << after;
        }
        frameAt(end + 251);
        EXPECT_TRUE(second.playing);
        // The sounds are lent locals that die with this iteration, so the queue must hold no
        // pointer to them.
        CommQueue::clear();
    }
}

TEST_F(CommQueueTest, TheFrontAnswersForItsSender) {
    struct Case {
        int side;
        bool friendly, neutral;
    } cases[] = {{1, true, false}, {0, false, true}, {-1, false, false}, {2, false, false}};
    // Used only as a value: the queue is expected to store and return it, never to read through
    // it.
    ship* sender = reinterpret_cast<ship*>(0x1234);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        FakeSound sound(log, "s");
        CommQueue::push(&sound, nullptr, "Ace", c.side, "words", sender);
        EXPECT_EQ(CommQueue::isFriendly(), c.friendly);
        EXPECT_EQ(CommQueue::isNeutral(), c.neutral);
        EXPECT_EQ(CommQueue::getShip(), sender);
        EXPECT_EQ(CommQueue::getSpeaker(), "Ace");
        // Without clearing, the first case's message would stay at the front.
        CommQueue::clear();
    }
    // The empty queue.
    EXPECT_EQ(CommQueue::getSpeaker(), "");
    EXPECT_EQ(CommQueue::getCaption(), "");
    EXPECT_EQ(CommQueue::getVideo(), nullptr);
    EXPECT_EQ(CommQueue::getShip(), nullptr);
    EXPECT_FALSE(CommQueue::isFriendly());
    EXPECT_FALSE(CommQueue::isNeutral());
    // A message without a sound is dropped.
    FakeMovie video;
    // Without a sound, the message is not queued and its video is never played.
    CommQueue::push(nullptr, &video, "Ace", 1, "words", sender);
    EXPECT_EQ(CommQueue::size(), 0);
    EXPECT_EQ(video.plays, 0);
}

// A message whose sound cannot be heard shows for two silent seconds, as a
// voice line without a file does: a sound made with sound off (the script's
// sounds and the mission's announcements), or one whose file did not load,
// lent or handed over.
TEST_F(CommQueueTest, ASoundThatCannotPlayShowsForTwoSilentSeconds) {
    struct Case {
        const char* what;
        bool soundOn;
        Ownership ownership;
    } cases[] = {{"sound off, lent", false, Ownership::Lent},
                 {"sound off, handed over", false, Ownership::HandedOver},
                 {"no such file, handed over", true, Ownership::HandedOver}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audiotest::setAudioSettings(c.soundOn, false);
        tickAt(1000);
        // Output from loading a missing file is captured and discarded.
        testing::internal::CaptureStdout();
        auto unheard = std::make_unique<Sound>("nosuch.wav");
        testing::internal::GetCapturedStdout();
        ASSERT_FALSE(unheard->canPlay());
        FakeSound next(log, "next");
        // A lent sound stays owned by unheard. A handed-over one is released so that only the
        // queue deletes it.
        CommQueue::pushSound(c.ownership == Ownership::Lent ? unheard.get() : unheard.release(), "Alpha", "unheard",
                             c.ownership);
        CommQueue::pushSound(&next, "Alpha", "heard");
        // Pushed at 1000, the unheard message stays in front until 1000 + 2000 = 3000.
        for (uint32_t t : {1001u, 2000u, 2999u}) {
            frameAt(t);
            EXPECT_EQ(CommQueue::size(), 2) << t;
            EXPECT_EQ(CommQueue::getCaption(), "unheard") << t;
        }
        frameAt(3000);
        EXPECT_EQ(CommQueue::size(), 1);
        EXPECT_FALSE(next.playing);
        // 3000 + 251: the usual pause follows the silent message.
        frameAt(3251);
        EXPECT_TRUE(next.playing);
        CommQueue::clear();
    }
    // Audio back to the fixture's setting, for later tests.
    audiotest::setAudioSettings(false, false);
}

TEST_F(CommQueueTest, TheQueueDeletesOnlyTheSoundsHandedToIt) {
    auto* given1 = new FakeSound(log, "given1");
    auto* given2 = new FakeSound(log, "given2");
    auto* given3 = new FakeSound(log, "given3");
    FakeSound lent(log, "lent");
    CommQueue::pushSound(given1, "A", "1", Ownership::HandedOver);
    // Pushing with no ownership argument lends the sound.
    CommQueue::pushSound(&lent, "A", "2");
    CommQueue::pushSound(given2, "A", "3", Ownership::HandedOver);
    CommQueue::pushSound(given3, "A", "4", Ownership::HandedOver);

    // A handed-over sound goes when its message leaves.
    given1->playing = false;
    // given1 leaves at 1100, so the queue deletes it then.
    frameAt(1100);
    EXPECT_EQ(count("delete given1"), 1);
    // 1400 is 300 ms after 1100, past the pause, so the lent sound has started.
    frameAt(1400);
    ASSERT_TRUE(lent.playing);
    // A lent one stays with its owner.
    lent.playing = false;
    frameAt(1500);
    EXPECT_EQ(count("delete lent"), 0);
    // 1751 = 1500 + 251, so given2, captioned "3", is now in front.
    frameAt(1751);
    ASSERT_EQ(CommQueue::getCaption(), "3");

    // clear stops and deletes what the queue owns, once each.
    log.clear();
    CommQueue::clear();
    // The second clear finds nothing, so each owned sound is stopped and deleted exactly once:
    // four log entries in all.
    CommQueue::clear();
    for (const char* name : {"given2", "given3"}) {
        EXPECT_EQ(count(std::string("stop ") + name), 1) << name;
        EXPECT_EQ(count(std::string("delete ") + name), 1) << name;
    }
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(CommQueueTest, ClearLeavesALentSoundPlaying) {
    FakeSound lent(log, "lent");
    CommQueue::pushSound(&lent, "A", "words");
    lent.playing = true;
    CommQueue::clear();
    EXPECT_TRUE(lent.playing);
    EXPECT_EQ(CommQueue::size(), 0);
    // Clearing also ends the pause, so a later push is not held back.
    EXPECT_FALSE(CommQueue::isPausing());
}

class CommFilesTest : public CommQueueTest {
protected:
    void SetUp() override {
        CommQueueTest::SetUp();
        // A temporary directory becomes the working directory, holding a 0.2 second tone as
        // voice.wav.
        cwd = std::make_unique<testsupport::ScopedWorkingDir>(dir.path());
        audiotest::writeTone(dir.file("voice.wav"), 0.2);
    }
    void TearDown() override {
        // Queue and movie cache are cleared while still inside the temporary directory.
        CommQueueTest::TearDown();
        cwd.reset();
    }
    testsupport::TempDir dir;
    // Declared after dir, so it is destroyed first and leaves the directory before dir goes.
    std::unique_ptr<testsupport::ScopedWorkingDir> cwd;
};

TEST_F(CommFilesTest, NoUsableVideoQueuesNothing) {
    testavi::writeAudioOnlyAvi(dir.file("sound_only.avi"));
    testsupport::writeFile(dir.file("garbage.avi"), "RIFF? no");
    struct Case {
        const char* video;
        // A missing file prints nothing. A file that exists but has no usable video prints this
        // line.
        const char* printed;
    } cases[] = {{"missing.avi", ""},
                 {"sound_only.avi", "Could not find file sound_only.avi\n"},
                 {"garbage.avi", "Could not find file garbage.avi\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.video);
        for (const char* sound : {"voice.wav", "nosuch.wav"}) {
            testing::internal::CaptureStdout();
            // With either sound, no usable video means nothing is queued.
            CommQueue::pushFiles(sound, c.video, "Alpha", 1, "words", nullptr);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
            EXPECT_EQ(CommQueue::size(), 0);
        }
    }
}

TEST_F(CommFilesTest, AVideoMessagePlaysItsSoundOrTwoSilentSeconds) {
    testavi::writeVideoAvi(dir.file("face.avi"));
    Movie* face = MovieFactory::getInstance().getMovie("face.avi");

    // No sound file: a silent message of two seconds.
    CommQueue::pushFiles("nosuch.wav", "face.avi", "Alpha", 0, "quiet", nullptr);
    ASSERT_EQ(CommQueue::size(), 1);
    EXPECT_EQ(CommQueue::getVideo(), face);
    EXPECT_TRUE(face->isPlaying());
    EXPECT_TRUE(CommQueue::isNeutral());
    frameAt(2999);
    EXPECT_EQ(CommQueue::size(), 1);
    frameAt(3000);
    EXPECT_EQ(CommQueue::size(), 0);
    EXPECT_FALSE(face->isPlaying());

    // A sound file that does not load (sound is off) gives the same two
    // silent seconds.
    frameAt(3300);
    // 3300 is more than 250 ms after 3000, so the message starts at once and ends 2000 ms later,
    // at 5300.
    CommQueue::pushFiles("voice.wav", "face.avi", "Alpha", 1, "loud", nullptr);
    ASSERT_EQ(CommQueue::size(), 1);
    frameAt(5299);
    EXPECT_EQ(CommQueue::size(), 1);
    EXPECT_EQ(CommQueue::getCaption(), "loud");
    frameAt(5300);
    EXPECT_EQ(CommQueue::size(), 0);
}

}  // namespace

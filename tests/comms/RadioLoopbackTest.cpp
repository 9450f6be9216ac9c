// The radio as the player hears it: OpenAL Soft's loopback device mixes
// 10 ms after every frame of the fake clock, and each voice's lines are a
// tone of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "mission/CommActions.h"
#include "mission/CommQueue.h"
#include "mission/CommsManager.h"
#include "mission/RunningMission.h"
#include "platform/audio/OpenAlBackend.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/comms/CommsMission.h"
#include "tests/mission/MissionTest.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestSupport.h"

namespace {

using audioplatform::OpenAlBackend;
using audioplatform::OpenAlOptions;

constexpr int kRate = 44100;
constexpr int kFrameMs = 10;
constexpr int kSamplesPerFrame = kRate * kFrameMs / 1000;

OpenAlOptions loopback() {
    OpenAlOptions options;
    options.loopback = true;
    options.streamingThread = false;
    return options;
}

// One mixed frame: loudness of the left channel and its rising passes
// through zero (the tone's cycles).
struct Frame {
    double rms = 0.0;
    int crossings = 0;
    int lastSound = -1;  // the last sample that is not 0
    bool silent() const { return rms < 1.0; }
};

// A stretch of frames that all sound (or all are silent).
struct Stretch {
    bool sound = false;
    int frames = 0;
    double crossingsPerFrame = 0.0;
};

class RadioLoopbackTest : public missionplay::MissionTest {
protected:
    void SetUp() override {
        MissionTest::SetUp();
        ASSERT_NE(backend.open(kRate), audioplatform::OpenResult::Failed);
        // Effects at full volume, the radio at half.
        audiotest::setAudioSettings(true, true, 100, 50, 60);
        commstest::writeMissionComms();
        // Player 300 Hz, Vega 900 Hz, Rook 1800 Hz: 3, 9 and 18 cycles in
        // 10 ms.
        audiotest::writeTone("ace.wav", 0.3, 1, 22050, 300.0);
        audiotest::writeTone("vega.wav", 0.3, 1, 22050, 900.0);
        audiotest::writeTone("rook.wav", 0.3, 1, 22050, 1800.0);
        testsupport::writeFile("hero.comms.xml", "<comms><comm key=\"formup\" sound=\"ace.wav\" caption=\"On me\"/></comms>");
        testsupport::writeFile("wing.comms.xml", "<comms><comm key=\"yes\" sound=\"vega.wav\" caption=\"Yes\"/></comms>");
        testsupport::writeFile("mute.comms.xml", "<comms><comm key=\"yes\" sound=\"rook.wav\" caption=\"Yes\"/></comms>");
        CommsManager::setInstance(&comms);
        RunningMission& m = start(commstest::ordersMission({.enemy = false, .neutral = false, .carrier = false}));
        m.setPlayerCommName("Ace");
        m.enterNavpoint();
        CommQueue::clear();
        now_ = testsupport::fakeTime();
    }
    void TearDown() override {
        comms.clear();
        CommsManager::setInstance(nullptr);
        MissionTest::TearDown();
        backend.close();
    }

    // One mission frame of the radio: the clock, the queue, then 10 ms mixed.
    Frame step() {
        now_ += kFrameMs;
        testsupport::tickAt(now_);
        CommQueue::update();
        return mix();
    }

    Frame mix() {
        std::vector<int16_t> out(static_cast<size_t>(kSamplesPerFrame) * 2);
        backend.render(out.data(), kSamplesPerFrame);
        Frame f;
        double sum = 0.0;
        // Rising passes from below -kLevel to above +kLevel, so the ripple
        // of the mixer near zero does not count.
        constexpr int kLevel = 300;
        bool low = false;
        for (size_t i = 0; i < out.size(); i += 2) {
            sum += double(out[i]) * out[i];
            if (out[i] < -kLevel) low = true;
            if (low && out[i] > kLevel) {
                ++f.crossings;
                low = false;
            }
        }
        f.rms = std::sqrt(sum / kSamplesPerFrame);
        for (size_t i = 0; i < out.size(); i += 2)
            if (out[i] != 0) f.lastSound = static_cast<int>(i / 2);
        return f;
    }

    static std::vector<Stretch> runs(const std::vector<Frame>& frames) {
        std::vector<Stretch> list;
        for (const Frame& f : frames) {
            if (list.empty() || list.back().sound == f.silent()) list.push_back(Stretch{!f.silent(), 0, 0.0});
            Stretch& r = list.back();
            r.crossingsPerFrame = (r.crossingsPerFrame * r.frames + f.crossings) / (r.frames + 1);
            ++r.frames;
        }
        return list;
    }

    // The loudness of the steady middle of the frames that sound.
    static double steadyRms(const std::vector<Frame>& frames) {
        std::vector<double> loud;
        for (const Frame& f : frames)
            if (!f.silent()) loud.push_back(f.rms);
        if (loud.size() < 10) return 0.0;
        double sum = 0.0;
        for (size_t i = 3; i + 3 < loud.size(); ++i) sum += loud[i];
        return sum / static_cast<double>(loud.size() - 6);
    }

    OpenAlBackend backend{loopback()};
    audiotest::ScopedBackend use{&backend};
    CommsManager comms;
    CommActions actions;
    uint32_t now_ = 0;
};

TEST_F(RadioLoopbackTest, FormUpIsHeardPlayerFirstThenTheWingmenInOrderWithPausesBetween) {
    actions.refresh();
    ASSERT_EQ(actions.getWingmen().size(), 2u);
    actions.formUp();
    std::vector<Frame> frames;
    for (int i = 0; i < 250; ++i) frames.push_back(step());

    std::vector<Stretch> heard;
    for (const Stretch& r : runs(frames))
        if (r.sound) heard.push_back(r);
    ASSERT_EQ(heard.size(), 3u);
    // The tones by their cycles per frame: 3, 9, 18.
    EXPECT_NEAR(heard[0].crossingsPerFrame, 3.0, 1.0);
    EXPECT_NEAR(heard[1].crossingsPerFrame, 9.0, 1.0);
    EXPECT_NEAR(heard[2].crossingsPerFrame, 18.0, 1.0);
    for (const Stretch& r : heard) EXPECT_NEAR(r.frames, 30, 2);

    const std::vector<Stretch> all = runs(frames);
    ASSERT_GE(all.size(), 5u);
    // The first line starts in the frame of the order; silence between
    // the lines lasts more than 250 ms.
    EXPECT_TRUE(all[0].sound);
    EXPECT_GE(all[1].frames, 25);
    EXPECT_GE(all[3].frames, 25);
}

TEST_F(RadioLoopbackTest, ALineSoundsAtTheCommVolume) {
    // The same WAV as an effect at full volume.
    std::vector<Frame> effect;
    {
        Sound plain("ace.wav");
        plain.play();
        for (int i = 0; i < 40; ++i) effect.push_back(mix());
    }
    actions.refresh();
    actions.formUp();
    std::vector<Frame> line;
    for (int i = 0; i < 40; ++i) line.push_back(step());

    const double full = steadyRms(effect);
    ASSERT_GT(full, 1000.0);
    EXPECT_NEAR(steadyRms(line) / full, 0.5, 0.05);
}

TEST_F(RadioLoopbackTest, ClearingTheCommsMidLineSilencesTheNextFrame) {
    actions.refresh();
    actions.formUp();
    std::vector<Frame> line;
    for (int i = 0; i < 10; ++i) {
        line.push_back(step());
        ASSERT_FALSE(line.back().silent()) << i;
    }
    comms.clear();
    EXPECT_EQ(CommQueue::size(), 0);
    // The device ramps a stopped playback down over the block it mixes next
    // instead of cutting it with a click; after that block nothing sounds.
    const Frame ramp = step();
    EXPECT_LT(ramp.rms, 0.5 * steadyRms(line)) << ramp.rms;
    for (int i = 0; i < 60; ++i) {
        const Frame f = step();
        EXPECT_TRUE(f.silent()) << i << " rms " << f.rms << " last " << f.lastSound;
    }
}

}  // namespace

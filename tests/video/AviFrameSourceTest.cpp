/*
 * Checks AviFrameSource against AVI files written into a temporary folder shared by the suite: a
 * raw BGR file made up front and a Cinepak file made on first use. Each test opens a source, opens
 * its decoder and reads frames by index. Raw frames are compared with testavi::patternBgr exactly,
 * and Cinepak frames within a tolerance because the codec is lossy. The tests pin down the order
 * of calls the source needs (open, then openDecoder, then readFrame), when it counts a seek, and
 * how it refuses missing, broken or frameless files.
 */
#include "platform/video/AviFrameSource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "tests/support/TestSupport.h"
#include "tests/video/TestAvi.h"

namespace {

using testavi::AviOptions;
using testavi::patternBgr;

class AviFrameSourceTest : public ::testing::Test {
protected:
    // The raw file is written once for the whole suite and only read afterwards.
    static void SetUpTestSuite() {
        dir_ = new testsupport::TempDir();
        testavi::writeVideoAvi(raw());
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static std::string raw() { return dir_->file("raw.avi"); }
    // Written on first use: encoding takes a while.
    static std::string cine() {
        std::string name = dir_->file("cinepak.avi");
        // An empty read means the file does not exist yet, so only the first test that asks pays
        // for the encoding.
        if (testsupport::readFile(name).empty()) {
            AviOptions cinepak;
            cinepak.codec = "cinepak";
            testavi::writeVideoAvi(name, cinepak);
        }
        return name;
    }
    static std::string file(const char* name) { return dir_->file(name); }

    // Pixel (x, yFromTop) of the decoded frame, which is stored bottom row first.
    static std::array<int, 3> pixel(const AviFrameSource& s, int x, int yFromTop) {
        const auto& d = s.frameData();
        // Rows are stored bottom first, so row yFromTop sits at height - 1 - yFromTop. At 3 bytes
        // per pixel, (0, 239) in a 320 x 240 frame lands at byte 0.
        size_t at = (static_cast<size_t>(s.height() - 1 - yFromTop) * s.width() + x) * 3;
        return {d[at], d[at + 1], d[at + 2]};
    }

    static testsupport::TempDir* dir_;
};

testsupport::TempDir* AviFrameSourceTest::dir_ = nullptr;

TEST_F(AviFrameSourceTest, ReadsTheStreamFacts) {
    AviFrameSource s;
    ASSERT_TRUE(s.open(raw().c_str()));
    EXPECT_TRUE(s.isOpen());
    EXPECT_EQ(s.length(), 10);
    EXPECT_DOUBLE_EQ(s.millisecondsPerFrame(), 100.0);
    EXPECT_EQ(s.width(), 320);
    EXPECT_EQ(s.height(), 240);
    // Opening the file does not open a decoder; that is a separate step.
    EXPECT_FALSE(s.isDecoderOpen());
}

TEST_F(AviFrameSourceTest, RawFramesComeOutExactlyBottomUpBgr) {
    AviFrameSource s;
    ASSERT_TRUE(s.open(raw().c_str()));
    ASSERT_TRUE(s.openDecoder());
    for (int frame : {0, 1, 4, 9}) {
        ASSERT_TRUE(s.readFrame(frame)) << frame;
        ASSERT_EQ(s.frameData().size(), 320u * 240u * 3u);
        int wrong = 0;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                // Raw video is uncompressed, so every pixel must match the pattern exactly.
                if (pixel(s, x, y) != patternBgr(frame, x, y, 320, 240)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "frame " << frame;
        // The first bytes are the bottom row: the red block's corner, blue byte first.
        EXPECT_EQ(s.frameData()[0], 0);
        EXPECT_EQ(s.frameData()[2], 255);
    }
}

TEST_F(AviFrameSourceTest, DecodesForwardAndSeeksOnlyBackward) {
    AviFrameSource s;
    ASSERT_TRUE(s.open(raw().c_str()));
    ASSERT_TRUE(s.openDecoder());
    ASSERT_TRUE(s.readFrame(0));
    // Frame 7 after frame 0 is reached by decoding forward, with no seek.
    ASSERT_TRUE(s.readFrame(7));
    EXPECT_EQ(s.seekCount(), 0);
    // Grey is 20 per frame: frame 7 gives 140, frame 0 gives 0 and frame 1 gives 20.
    EXPECT_EQ(pixel(s, 160, 120)[1], 140);
    // Any frame at or behind the cursor needs a seek.
    ASSERT_TRUE(s.readFrame(0));
    EXPECT_EQ(s.seekCount(), 1);
    EXPECT_EQ(pixel(s, 160, 120)[1], 0);
    ASSERT_TRUE(s.readFrame(0));  // the same frame again is behind the cursor too
    EXPECT_EQ(s.seekCount(), 2);
    ASSERT_TRUE(s.readFrame(1));
    EXPECT_EQ(s.seekCount(), 2);
    EXPECT_EQ(pixel(s, 160, 120)[1], 20);
}

TEST_F(AviFrameSourceTest, AReopenedDecoderStartsFromAKeyFrame) {
    AviFrameSource s;
    ASSERT_TRUE(s.open(cine().c_str()));
    ASSERT_TRUE(s.openDecoder());
    ASSERT_TRUE(s.readFrame(6));
    s.closeDecoder();
    ASSERT_TRUE(s.openDecoder());
    // After the decoder is closed and opened again, reaching frame 8 costs exactly one seek.
    ASSERT_TRUE(s.readFrame(8));
    EXPECT_EQ(s.seekCount(), 1);
    // Frame 8's grey is 160, checked within 8 because Cinepak is lossy; the band and the block are
    // checked only against thresholds.
    EXPECT_NEAR(pixel(s, 160, 120)[1], 160, 8);
    EXPECT_GT(pixel(s, 160, 4)[1], 230);
    EXPECT_GT(pixel(s, 8, 232)[2], 160);
}

TEST_F(AviFrameSourceTest, CinepakFramesKeepTheirPicture) {
    AviFrameSource s;
    ASSERT_TRUE(s.open(cine().c_str()));
    EXPECT_EQ(s.length(), 10);
    EXPECT_DOUBLE_EQ(s.millisecondsPerFrame(), 100.0);
    ASSERT_TRUE(s.openDecoder());
    // In order, then backward.
    for (int frame : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 5, 2}) {
        ASSERT_TRUE(s.readFrame(frame)) << frame;
        auto grey = pixel(s, 200, 120);
        // Every channel keeps 20 per frame, including after the backward reads of frames 5 and 2.
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(grey[c], 20 * frame, 8) << "frame " << frame;
        auto band = pixel(s, 160, 4);
        EXPECT_GT(band[0], 230);
        EXPECT_GT(band[2], 230);
        auto block = pixel(s, 8, 232);
        EXPECT_GT(block[2], 160) << "red";
        EXPECT_LT(block[0], 90) << "blue";
    }
}

TEST_F(AviFrameSourceTest, ABrokenFrameFailsAloneAndAnUnknownCodecHasNoDecoder) {
    // Both a broken first frame and a broken middle frame are tried: only the broken frame's read
    // fails, and later frames still decode.
    for (int broken : {0, 4}) {
        AviOptions options;
        options.codec = "cinepak";
        options.width = 64;
        options.height = 64;
        options.brokenFrame = broken;
        testavi::writeVideoAvi(file("broken.avi"), options);
        AviFrameSource s;
        ASSERT_TRUE(s.open(file("broken.avi").c_str()));
        ASSERT_TRUE(s.openDecoder());
        for (int frame = 0; frame < 10; ++frame) {
            bool ok = s.readFrame(frame);
            EXPECT_EQ(ok, frame != broken) << "frame " << frame << ", broken " << broken;
            if (ok) {
                EXPECT_NEAR(pixel(s, 48, 30)[1], 20 * frame, 8);
            }
        }
    }
    AviOptions unknown;
    unknown.codec = "cinepak";
    unknown.width = 64;
    unknown.height = 64;
    // With the codec tag renamed, the file still opens and reports 10 frames, but no decoder
    // opens, so no frame can be read.
    unknown.fourcc = "QQ9Z";
    testavi::writeVideoAvi(file("unknown.avi"), unknown);
    AviFrameSource s;
    ASSERT_TRUE(s.open(file("unknown.avi").c_str()));
    EXPECT_EQ(s.length(), 10);
    EXPECT_FALSE(s.openDecoder());
    EXPECT_FALSE(s.readFrame(0));
}

TEST_F(AviFrameSourceTest, RefusesFilesWithoutAPlayableVideoStream) {
    testavi::writeAudioOnlyAvi(file("sound.avi"));
    AviOptions empty;
    empty.frames = 0;
    testavi::writeVideoAvi(file("empty.avi"), empty);
    testsupport::writeFile(file("text.avi"), "RIFF this is no movie\r\n");
    // A missing file, an audio-only file, a file with zero frames and a text file starting with
    // RIFF are all refused, and every later call fails on the closed object.
    for (const char* name : {"missing.avi", "sound.avi", "empty.avi", "text.avi"}) {
        AviFrameSource s;
        EXPECT_FALSE(s.open(file(name).c_str())) << name;
        EXPECT_FALSE(s.isOpen()) << name;
        EXPECT_FALSE(s.openDecoder()) << name;
        EXPECT_FALSE(s.readFrame(0)) << name;
    }
    AviFrameSource none;
    EXPECT_FALSE(none.open(nullptr));
}

TEST_F(AviFrameSourceTest, FramesNeedAnOpenDecoderAndAnIndexInRange) {
    AviFrameSource s;
    ASSERT_TRUE(s.open(raw().c_str()));
    EXPECT_FALSE(s.readFrame(0));
    s.closeDecoder();  // closing a decoder that was never opened
    ASSERT_TRUE(s.openDecoder());
    ASSERT_TRUE(s.openDecoder());  // kept, not opened twice
    // Indices below 0, or at or beyond length(), are refused.
    for (int frame : {-1, 10, 1000}) EXPECT_FALSE(s.readFrame(frame)) << frame;
    EXPECT_TRUE(s.readFrame(9));
    EXPECT_TRUE(s.readFrame(0));
    // Only the read of frame 0 after frame 9 counted as a seek.
    EXPECT_EQ(s.seekCount(), 1);
    s.closeDecoder();
    s.closeDecoder();
    EXPECT_FALSE(s.isDecoderOpen());
    EXPECT_FALSE(s.readFrame(9));
    // Reopening the file on the same object starts over.
    ASSERT_TRUE(s.open(raw().c_str()));
    EXPECT_EQ(s.seekCount(), 0);
    EXPECT_FALSE(s.isDecoderOpen());
}

}  // namespace

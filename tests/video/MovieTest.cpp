/*
 * Drives AviVideo through play, stop and getImage against a fake clock, with frame pictures
 * replaced by FakeImage so no GL context is needed. A picture's grey level tells which frame it
 * shows. Tests therefore step the clock with at() and compare the shown frame, the finished flag,
 * seek counts and picture updates with expected timelines. MovieFactory is checked too: one shared
 * movie per file however its name is spelt, a fresh movie after clear(), and a
 * FileNotFoundException carrying the caller's name for anything without video frames. TearDown
 * clears the factory and requires every FakeImage to be deleted.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "core/Timer.h"
#include "graphics/ScreenImage.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestSupport.h"
#include "tests/video/TestAvi.h"
#include "video/AviVideo.h"
#include "video/MovieFactory.h"

namespace {

using testavi::AviOptions;

// Test times are offsets from this clock value.
constexpr uint32_t kClockBase = 50000;

// Keeps the pixels it is given instead of a texture, so frames can be
// checked without a GL context.
class FakeImage : public ScreenImage {
public:
    FakeImage(const unsigned char* rgb, int width, int height) : ScreenImage(nullptr, width, height) {
        // The constructor's pixels are the first picture, so updates counts only the frames that
        // arrive later.
        take(rgb, width, height);
        ++alive;
    }
    ~FakeImage() override { --alive; }
    void draw(float, float) override {}
    void updateTexture(const unsigned char* rgb, int width, int height) override {
        take(rgb, width, height);
        ++updates;
    }
    // RGB of pixel (x, y), y counted from the bottom row.
    std::array<int, 3> at(int x, int y) const {
        // In a 512 x 256 picture, (384, 128) starts at byte (128 * 512 + 384) * 3.
        size_t i = (static_cast<size_t>(y) * pixelWidth + x) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    int pixelWidth = 0;
    int pixelHeight = 0;
    std::vector<unsigned char> pixels;
    int updates = 0;
    static int alive;

private:
    void take(const unsigned char* rgb, int width, int height) {
        pixelWidth = width;
        pixelHeight = height;
        // Copies width * height * 3 bytes, so the picture keeps no pointer into the movie's
        // buffer.
        pixels.assign(rgb, rgb + static_cast<size_t>(width) * height * 3);
    }
};

int FakeImage::alive = 0;

// The movie as the game has it, with pictures that need no GL.
class TestVideo : public AviVideo {
public:
    explicit TestVideo(const std::string& name) : AviVideo(name.c_str()) {}
    FakeImage* image() { return static_cast<FakeImage*>(getImage()); }
    // seeks and decoding expose the frame source's state, so tests can watch the decoder work
    // behind the movie.
    int seeks() const { return frameSource().seekCount(); }
    bool decoding() const { return frameSource().isDecoderOpen(); }
    int made = 0;

protected:
    ScreenImage* makeFrameImage(const unsigned char* rgb, int width, int height) override {
        // made counts pictures created; tests expect one per movie, with later frames going
        // through updateTexture.
        ++made;
        return new FakeImage(rgb, width, height);
    }
};

// The frame a picture shows, read from its grey level; -1 for no picture.
int shownFrame(const FakeImage* image) {
    if (!image) return -1;
    // Samples three quarters across and halfway up, clear of the red block on the left and the
    // band at the top. The channels must agree there because the pattern is grey.
    auto p = image->at(image->pixelWidth * 3 / 4, image->pixelHeight / 2);
    EXPECT_NEAR(p[0], p[1], 10);
    EXPECT_NEAR(p[2], p[1], 10);
    // Grey is 20 per frame, so rounding g / 20 recovers the index: 60 gives 3, and a lossy 158
    // still gives 8.
    return static_cast<int>(std::lround(p[1] / 20.0));
}

class MovieTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new testsupport::TempDir();
        testavi::writeVideoAvi(file("raw.avi"));
    }
    // Encoding takes a while, so only the tests that play it write it.
    static void writeCinepak() {
        AviOptions cinepak;
        cinepak.codec = "cinepak";
        testavi::writeVideoAvi(file("cinepak.avi"), cinepak);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static std::string file(const std::string& name) { return dir_->file(name); }

    void SetUp() override {
        testsupport::useFakeClock();
        at(0);
    }
    void TearDown() override {
        MovieFactory::getInstance().clear();
        testsupport::restoreClock();
        // No picture may outlive the factory's movies.
        EXPECT_EQ(FakeImage::alive, 0);
    }
    // The frame clock ticks at ms after the test's start.
    static void at(uint32_t ms) { testsupport::tickAt(kClockBase + ms); }

    static testsupport::TempDir* dir_;
};

testsupport::TempDir* MovieTest::dir_ = nullptr;

// One row of an expected timeline: clock offset, shown frame (-1 for none) and finished flag.
struct Step {
    uint32_t ms;
    int frame;
    bool finished;
};

TEST_F(MovieTest, ALoopingMovieRestartsFromTheMomentItEnded) {
    TestVideo movie(file("raw.avi"));
    movie.play();
    // At 100 ms per frame and 10 frames, 1000 ms wraps to frame 0 and sets finished, which stays
    // set while the movie loops. 1100 ms shows frame 1 of the second pass.
    const Step steps[] = {{0, 0, false},   {99, 0, false},   {950, 9, false}, {1000, 0, true},
                          {1050, 0, true}, {1100, 1, true},  {1999, 9, true}, {2000, 0, true}};
    for (const Step& s : steps) {
        at(s.ms);
        EXPECT_EQ(shownFrame(movie.image()), s.frame) << s.ms << " ms";
        EXPECT_EQ(movie.isFinished(), s.finished) << s.ms << " ms";
        EXPECT_TRUE(movie.isPlaying());
    }
    at(2100);
    // Playing again at 2100 clears finished and counts time from there, so 2400 shows frame 3.
    movie.play();
    EXPECT_FALSE(movie.isFinished());
    at(2400);
    EXPECT_EQ(shownFrame(movie.image()), 3);
    EXPECT_EQ(movie.made, 1);
}

TEST_F(MovieTest, AMovieWithoutLoopKeepsItsLastFrameUntilStopped) {
    TestVideo movie(file("raw.avi"));
    movie.setLoop(false);
    movie.play();
    // Without looping, frame 9 stays on show at 1000 ms and long after, and finished stays true.
    const Step steps[] = {{0, 0, false}, {950, 9, false}, {1000, 9, true}, {5000, 9, true}};
    for (const Step& s : steps) {
        at(s.ms);
        EXPECT_EQ(shownFrame(movie.image()), s.frame) << s.ms << " ms";
        EXPECT_EQ(movie.isFinished(), s.finished) << s.ms << " ms";
        EXPECT_TRUE(movie.isPlaying());
    }
    // stop ends playback, keeps finished and drops the picture; the next play starts over at frame
    // 0.
    movie.stop();
    EXPECT_FALSE(movie.isPlaying());
    EXPECT_TRUE(movie.isFinished());
    EXPECT_EQ(movie.getImage(), nullptr);

    at(6000);
    movie.play();
    EXPECT_FALSE(movie.isFinished());
    EXPECT_EQ(shownFrame(movie.image()), 0);
    at(6300);
    EXPECT_EQ(shownFrame(movie.image()), 3);
}

TEST_F(MovieTest, JumpsDecodeForwardAndALoopRestartSeeksOnce) {
    TestVideo movie(file("raw.avi"));
    movie.play();
    EXPECT_EQ(shownFrame(movie.image()), 0);
    // Jumping straight to 700 ms decodes through frames 1 to 6 without showing them and without a
    // seek.
    at(700);
    FakeImage* image = movie.image();
    EXPECT_EQ(shownFrame(image), 7);
    EXPECT_EQ(movie.seeks(), 0);
    EXPECT_EQ(image->updates, 1);  // the frames in between are skipped, not shown
    at(750);
    EXPECT_EQ(movie.image(), image);
    EXPECT_EQ(image->updates, 1);  // the same frame is not decoded again
    // Frame 0 lies behind the decoder, so the loop restart costs the one seek.
    at(1000);
    EXPECT_EQ(shownFrame(movie.image()), 0);
    EXPECT_EQ(movie.seeks(), 1);
}

TEST_F(MovieTest, PlayRestartsTheClockButKeepsTheFrameIndex) {
    TestVideo movie(file("raw.avi"));
    movie.play();
    at(500);
    FakeImage* image = movie.image();
    ASSERT_EQ(shownFrame(image), 5);
    int updates = image->updates;
    movie.stop();
    at(1000);
    // Playing at 1000 counts time from there, so 1500 maps to frame 5 again, which the movie still
    // holds; nothing is decoded or updated.
    movie.play();
    at(1500);
    EXPECT_EQ(movie.image(), image);
    EXPECT_EQ(image->updates, updates);  // frame 5 is still the current one
    EXPECT_EQ(shownFrame(image), 5);
    at(1600);
    EXPECT_EQ(shownFrame(movie.image()), 6);

    // Playing while already playing at 1600 goes back to frame 0 at once.
    movie.play();
    EXPECT_EQ(shownFrame(movie.image()), 0);
    // Playing a playing movie starts the clock again and keeps its decoder,
    // which goes on forward without a seek.
    int seeks = movie.seeks();
    at(1700);
    movie.play();
    at(2000);
    EXPECT_EQ(shownFrame(movie.image()), 3);
    EXPECT_EQ(movie.seeks(), seeks);
}

TEST_F(MovieTest, NoPictureOutsidePlayAndStopIsSafeAnyNumberOfTimes) {
    {
        TestVideo movie(file("raw.avi"));
        EXPECT_FALSE(movie.isPlaying());
        EXPECT_FALSE(movie.isFinished());
        EXPECT_EQ(movie.getImage(), nullptr);
        movie.stop();  // before any play
        movie.stop();
        EXPECT_FALSE(movie.decoding());
        EXPECT_EQ(movie.getImage(), nullptr);
        movie.play();
        // The decoder opens with play and closes with stop; repeated stops leave it closed.
        EXPECT_TRUE(movie.decoding());
        EXPECT_NE(movie.getImage(), nullptr);
        movie.stop();
        EXPECT_FALSE(movie.decoding());
        movie.stop();  // the second user of a shared movie stops it again
        EXPECT_FALSE(movie.decoding());
        EXPECT_EQ(movie.getImage(), nullptr);
        movie.play();
        at(200);
        EXPECT_EQ(shownFrame(movie.image()), 2);
        EXPECT_EQ(FakeImage::alive, 1);
    }
    EXPECT_EQ(FakeImage::alive, 0);  // the movie deletes its picture
}

TEST_F(MovieTest, BrokenFramesKeepTheLastGoodPicture) {
    AviOptions options;
    options.codec = "cinepak";
    options.width = 64;
    options.height = 64;
    // The same 64 x 64 Cinepak pattern is written three ways: frame 0 broken, frame 3 broken, and
    // intact with its codec tag renamed.
    options.brokenFrame = 0;
    testavi::writeVideoAvi(file("broken0.avi"), options);
    options.brokenFrame = 3;
    testavi::writeVideoAvi(file("broken3.avi"), options);
    options.brokenFrame = -1;
    options.fourcc = "QQ9Z";
    testavi::writeVideoAvi(file("unknown.avi"), options);

    struct Case {
        const char* name;
        std::vector<Step> steps;  // frame -1: no picture
    } cases[] = {
        {"broken0.avi", {{0, -1, false}, {50, -1, false}, {100, 1, false}, {300, 3, false}}},
        {"broken3.avi", {{200, 2, false}, {300, 2, false}, {400, 4, false}, {1000, 0, true}}},
        {"unknown.avi", {{0, -1, false}, {500, -1, false}, {1000, -1, true}}},
    };
    // Broken frame 0 leaves no picture until frame 1 at 100 ms, and broken frame 3 keeps frame 2
    // on show at 300 ms. With no decoder, a movie never shows a picture yet still finishes at 1000
    // ms. None of these may print anything.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        // Each movie starts with the clock back at zero.
        at(0);
        TestVideo movie(file(c.name));
        movie.play();
        for (const Step& s : c.steps) {
            at(s.ms);
            EXPECT_EQ(shownFrame(movie.image()), s.frame) << c.name << " at " << s.ms << " ms";
            EXPECT_EQ(movie.isFinished(), s.finished) << c.name << " at " << s.ms << " ms";
        }
        EXPECT_TRUE(movie.isPlaying()) << c.name;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(MovieTest, CinepakPlaysThroughEveryFrameAndLoops) {
    writeCinepak();
    TestVideo movie(file("cinepak.avi"));
    movie.play();
    for (int frame = 0; frame < 10; ++frame) {
        // Sampled halfway through each frame's 100 ms.
        at(100u * frame + 50u);
        FakeImage* image = movie.image();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->pixelWidth, 512);
        EXPECT_EQ(image->pixelHeight, 256);
        // (384, 128) is in the grey area, because the frame starts 96 columns into the 512-wide
        // picture.
        EXPECT_NEAR(image->at(384, 128)[1], 20 * frame, 8) << "frame " << frame;
    }
    EXPECT_FALSE(movie.isFinished());
    at(1000);
    EXPECT_EQ(shownFrame(movie.image()), 0);
    EXPECT_TRUE(movie.isFinished());
    EXPECT_EQ(movie.made, 1);
}

TEST_F(MovieTest, FramesReachThePictureUprightInRgbAndCentredWhen320Wide) {
    // A 320 x 240 frame is centred on a 512 x 256 picture, while 256 x 256 and 320 x 480 frames
    // fill pictures of their own size.
    struct Case {
        int width, height;
        int pictureWidth, pictureHeight;
    } cases[] = {{320, 240, 512, 256}, {256, 256, 256, 256}, {320, 480, 320, 480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        AviOptions options;
        options.width = c.width;
        options.height = c.height;
        options.frames = 4;
        std::string name = file("size.avi");
        testavi::writeVideoAvi(name, options);
        TestVideo movie(name);
        movie.play();
        at(300);
        FakeImage* image = movie.image();
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->pixelWidth, c.pictureWidth);
        ASSERT_EQ(image->pixelHeight, c.pictureHeight);
        // For 320 x 240, left = (512 - 320) / 2 = 96 and bottom = (256 - 240) / 2 = 8; both are 0
        // in the other cases.
        int left = (c.pictureWidth - c.width) / 2;
        int bottom = (c.pictureHeight - c.height) / 2;
        using P = std::array<int, 3>;
        // At 300 ms the picture shows frame 3, grey 60; raw video allows exact RGB comparisons.
        EXPECT_EQ(image->at(left + c.width * 3 / 4, bottom + c.height / 2), (P{60, 60, 60})) << "grey of frame 3";
        EXPECT_EQ(image->at(left + c.width / 2, bottom + c.height - 5), (P{255, 255, 255})) << "band at the top";
        EXPECT_EQ(image->at(left + c.width / 2, bottom + 5), (P{60, 60, 60})) << "no band at the bottom";
        EXPECT_EQ(image->at(left + 8, bottom + 8), (P{255, 0, 0})) << "red block, bottom left";
        // Margins exist only when the frame is narrower than the picture, and they must be black.
        if (left > 0) {
            EXPECT_EQ(image->at(left / 2, c.pictureHeight / 2), (P{0, 0, 0})) << "left margin";
            EXPECT_EQ(image->at(c.pictureWidth - 1 - left / 2, c.pictureHeight / 2), (P{0, 0, 0})) << "right margin";
        }
        // The next case's movie starts its clock from zero again.
        at(0);
    }
}

TEST_F(MovieTest, TheFactoryKeepsOneSharedMoviePerNameUntilCleared) {
    // A byte copy under another name is a different file, so it gets its own movie.
    testsupport::writeFile(file("other.avi"), testsupport::readFile(file("raw.avi")));
    // Names resolve against the working directory, so the test moves into the suite folder.
    testsupport::ScopedWorkingDir inDir(dir_->path());
    MovieFactory& factory = MovieFactory::getInstance();
    Movie* first = factory.getMovie("raw.avi");
    Movie* again = factory.getMovie("raw.avi");
    Movie* other = factory.getMovie("other.avi");
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);

    first->play();
    EXPECT_TRUE(again->isPlaying());
    again->stop();  // one user's stop stops it for every user
    EXPECT_FALSE(first->isPlaying());
    first->stop();

    first->play();
    // clear() drops cached movies even while one is playing; the next request builds a new,
    // stopped movie that is then cached.
    factory.clear();
    Movie* fresh = factory.getMovie("raw.avi");
    EXPECT_FALSE(fresh->isPlaying());  // a new movie, not the playing one
    EXPECT_EQ(factory.getMovie("raw.avi"), fresh);
}

// A script names comm videos as it likes: every spelling of one file is
// one cache entry, one decoder and one frame, not a new one per spelling
// (each would keep the file open until the mission ends): through the
// folder above, from the root with ".." parts the root ignores, by its full
// path, through links. A failure still names the file as the caller wrote
// it.
TEST_F(MovieTest, SpellingsOfOneFileShareOneMovie) {
    testsupport::ScopedWorkingDir inDir(dir_->path());
    std::filesystem::create_directory(file("a"));
    // Links left in the shared suite folder are removed first so they can be created again.
    for (const char* link : {"link.avi", "here"}) std::filesystem::remove(file(link));
    std::filesystem::create_symlink("raw.avi", file("link.avi"));
    // "here" points at its own folder, so here/here/raw.avi reaches raw.avi through the link
    // twice.
    std::filesystem::create_directory_symlink(".", file("here"));
    const std::string full = std::filesystem::canonical(file("raw.avi")).string();
    const std::string above = "../" + std::filesystem::path(dir_->path()).filename().string() + "/raw.avi";
    // The extra ".." parts stop at the root, so this prefix followed by the full path still names
    // raw.avi.
    const std::string fromRoot = "../../../../../../../../../../.." + full;
    MovieFactory& factory = MovieFactory::getInstance();
    Movie* movie = factory.getMovie("raw.avi");
    for (const std::string& spelling :
         {std::string("./raw.avi"), std::string(".//raw.avi"), std::string("a/../raw.avi"), above, fromRoot, full,
          std::string("link.avi"), std::string("here/here/raw.avi")})
        EXPECT_EQ(factory.getMovie(spelling.c_str()), movie) << spelling;
    for (const char* missing : {"./missing.avi", "a/../missing.avi"}) {
        try {
            factory.getMovie(missing);
            ADD_FAILURE() << missing << " gave a movie";
        } catch (const FileNotFoundException& e) {
            EXPECT_EQ(e.getFileName(), missing);
        }
    }
}

TEST_F(MovieTest, FilesWithoutVideoFramesThrowWithTheirName) {
    testsupport::ScopedWorkingDir inDir(dir_->path());
    testavi::writeAudioOnlyAvi(file("sound.avi"));
    AviOptions empty;
    empty.frames = 0;
    testavi::writeVideoAvi(file("empty.avi"), empty);
    testsupport::writeFile(file("text.avi"), "no movie here\n");
    std::filesystem::create_directory(file("folder.avi"));
    // A named pipe with no writer exists as a path but holds no movie.
    ASSERT_EQ(mkfifo(file("pipe.avi").c_str(), 0600), 0);

    MovieFactory& factory = MovieFactory::getInstance();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (const char* name : {"missing.avi", "sound.avi", "empty.avi", "text.avi", "folder.avi", "pipe.avi"}) {
        for (int attempt = 0; attempt < 2; ++attempt) {  // a failure is not cached
            try {
                factory.getMovie(name);
                ADD_FAILURE() << name << " gave a movie";
            } catch (const FileNotFoundException& e) {
                EXPECT_EQ(e.getFileName(), name);
            }
        }
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // A good file still loads after all those failures.
    EXPECT_NE(factory.getMovie("raw.avi"), nullptr);
}

}  // namespace

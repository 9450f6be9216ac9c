/*
 * Draws a cached movie's current frame through a real GL context and reads the framebuffer back to
 * check placement and colour. The fake clock is set 350 ms into playback, so the picture holds
 * frame 3, with grey 60. Probes then confirm that the 320 x 240 frame sits upright and centred on
 * a 512 x 256 canvas with black margins, and that nothing is drawn outside the canvas.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include "core/Timer.h"
#include "graphics/ScreenImage.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/FakeClock.h"
#include "tests/video/TestAvi.h"
#include "video/Movie.h"
#include "video/MovieFactory.h"

namespace {

class MovieDrawTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        testsupport::GlTest::SetUp();
        testsupport::useTestSettings();
        testsupport::useFakeClock();
        // at(ms) sets the fake clock to 70000 + ms, so at(0) marks the start of each test.
        at(0);
    }
    void TearDown() override {
        // Clearing the shared factory first removes the cached movie while the GL context still
        // exists, and the next test does not get this test's movie.
        MovieFactory::getInstance().clear();
        testsupport::restoreClock();
        testsupport::GlTest::TearDown();
    }
    static void at(uint32_t ms) { testsupport::tickAt(70000 + ms); }
};

TEST_F(MovieDrawTest, TheFrameOfTheClockDrawsCentredOnItsCanvas) {
    testsupport::TempDir dir;
    testavi::writeVideoAvi(dir.file("comm.avi"));
    Movie* movie = MovieFactory::getInstance().getMovie(dir.file("comm.avi").c_str());
    movie->play();
    at(350);
    ScreenImage* image = movie->getImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 512);
    EXPECT_EQ(image->getHeight(), 256);

    testsupport::setPixelProjection();
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);  // blue shows where nothing was drawn
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(0.0f, 1.0f, 0.0f);  // an untinted picture ignores the current colour
    image->draw(0.0f, 0.0f);
    glFinish();

    // The 320 x 240 frame sits 96 columns in from either side and 8 rows up.
    auto near = [](testsupport::Rgba p, int r, int g, int b) {
        return std::abs(p[0] - r) <= 3 && std::abs(p[1] - g) <= 3 && std::abs(p[2] - b) <= 3;
    };
    // Coordinates count from the canvas's bottom-left. The frame spans columns 96 to 415 and rows
    // 8 to 247, so 8 + 240 - 6 is six rows below the frame's top.
    struct Probe {
        int x, y;
        int r, g, b;
        const char* what;
    } probes[] = {
        {256, 128, 60, 60, 60, "grey of frame 3 at the centre"},
        {256, 8 + 240 - 6, 255, 255, 255, "white band along the frame's top"},
        {256, 8 + 6, 60, 60, 60, "no band along the frame's bottom"},
        {96 + 12, 8 + 12, 255, 0, 0, "red block in the frame's bottom-left corner"},
        {480, 128, 0, 0, 0, "black margin right of the frame"},
        {40, 128, 0, 0, 0, "black margin left of the frame"},
        {580, 128, 0, 0, 255, "background beyond the canvas"},
        {256, 300, 0, 0, 255, "background above the canvas"},
    };
    for (const Probe& p : probes) {
        auto got = testsupport::readPixel(p.x, p.y);
        EXPECT_TRUE(near(got, p.r, p.g, p.b)) << p.what << ": (" << int(got[0]) << ", " << int(got[1]) << ", "
                                             << int(got[2]) << ")";
    }
    movie->stop();
}

}  // namespace

/*
 * Draws one frame of flat pictures in a GL context and checks it pixel by pixel: an opaque BMP, a
 * colour-keyed frame blended over it, a line of text, circle and ellipse outlines and a four-piece
 * decoration. The frame is also saved as a PNG under the screenshot folder. The fixture sets test
 * settings and a pixel projection, and tear-down clears the decoration factory, the font set and
 * every texture so the next test loads them fresh.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <filesystem>
#include <string>
#include <vector>

#include "graphics/Decoration.h"
#include "graphics/Font.h"
#include "graphics/ScreenImage.h"
#include "graphics/Shapes.h"
#include "graphics/TextureFactory.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::readPixel;
using testsupport::Rgba;

class ScreenshotTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        testsupport::useTestSettings();
        testsupport::setPixelProjection();
    }
    void TearDown() override {
        DecorationFactory::getInstance()->clear();
        FontSet::destroy();
        freeAllTextures();
        GlTest::TearDown();
    }
    testsupport::TempDir dir;
};

// Builds w * h RGB triples of one colour in the layout writeBmp takes.
std::vector<uint8_t> solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgb;
    for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {r, g, b});
    return rgb;
}

// True if any pixel in the (2 * radius + 1)-wide square is not black; alpha is ignored. Radius 1
// checks nine pixels, so an outline one pixel off still counts.
bool litNear(int x, int y, int radius) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            Rgba p = readPixel(x + dx, y + dy);
            if (p[0] || p[1] || p[2]) return true;
        }
    return false;
}

TEST_F(ScreenshotTest, EveryFlatPictureDraws) {
    // A blue picture with a red colour-keyed frame over it whose black middle
    // lets the blue through.
    testsupport::writeBmp(dir.file("back.bmp"), 64, 64, solid(64, 64, 0, 0, 255));
    std::vector<uint8_t> frame = solid(32, 32, 255, 0, 0);
    // Blacks out the 16 x 16 middle (8 to 23). Black is the key given to TransparentImage, so
    // those pixels become see-through.
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x)
            for (int k = 0; k < 3; ++k) frame[static_cast<size_t>((y * 32 + x) * 3 + k)] = 0;
    testsupport::writeBmp(dir.file("frame.bmp"), 32, 32, frame);
    std::filesystem::create_directory(dir.file("reticle"));
    for (const char* piece : {"left.bmp", "right.bmp", "top.bmp", "bottom.bmp"})
        testsupport::writeBmp(dir.file("reticle/") + piece, 8, 8, solid(8, 8, 255, 255, 255));

    BmpImage back(dir.file("back.bmp"));
    TransparentImage over(dir.file("frame.bmp"), Color(0, 0, 0));
    back.draw(20, 20);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With the frame at 36, its black middle spans 44 to 59: pixel 40 is red frame, 52 shows the
    // blue below, and 64 is frame again.
    over.draw(36, 36);
    glDisable(GL_BLEND);

    Font* small = nullptr;
    {
        // The font set is first created here, while the working directory is the game data folder;
        // the scope restores the directory afterwards.
        testsupport::ScopedWorkingDir cwd(VORANTIS_GAME_DATA_DIR);
        small = FontSet::getInstance()->getSmallFont();
    }
    glColor3f(1, 1, 1);
    small->drawString(20, 440, "Vorantis");
    int textWidth = small->stringWidth("Vorantis");

    glColor3f(0, 1, 0);
    Circle circle(100, 300, 40);
    circle.draw();
    glColor3f(1, 1, 0);
    Ellipse ellipse(60, 30, 250, 300);
    ellipse.draw();

    glColor3f(1, 1, 1);
    glEnable(GL_BLEND);
    DecorationFactory::getInstance()->get("border", dir.file("reticle/"))->draw(Rect(400, 200, 60, 40), 0.5f);
    glDisable(GL_BLEND);

    std::string png = std::string(VORANTIS_SCREENSHOT_DIR) + "/flat_pictures.png";
    ASSERT_TRUE(testsupport::writePng(png, 0, 0, 640, 480));
    EXPECT_GT(std::filesystem::file_size(png), 0u);

    EXPECT_EQ(readPixel(25, 25), (Rgba{0, 0, 255, 255})) << "the opaque picture";
    EXPECT_EQ(readPixel(40, 40), (Rgba{255, 0, 0, 255})) << "the keyed picture's frame";
    EXPECT_EQ(readPixel(52, 52), (Rgba{0, 0, 255, 255})) << "its black middle shows what lies below";
    EXPECT_EQ(readPixel(64, 64), (Rgba{255, 0, 0, 255})) << "the frame beyond the opaque picture";

    int textPixels = 0;
    for (int y = 428; y < 460; ++y)
        for (int x = 20; x < 20 + textWidth; ++x) textPixels += readPixel(x, y)[0] > 128 ? 1 : 0;
    EXPECT_GT(textPixels, 40) << "the text";
    // Twenty pixels past the end of the text, a 13 x 13 square must be dark.
    EXPECT_FALSE(litNear(20 + textWidth + 20, 444, 6)) << "nothing past the text";
    EXPECT_GT(textWidth, 40);

    EXPECT_TRUE(litNear(140, 300, 1)) << "the circle's right edge";
    EXPECT_TRUE(litNear(100, 340, 1)) << "the circle's top";
    // Only the outline is drawn: the 21 x 21 square at the centre of the radius-40 circle stays
    // black.
    EXPECT_FALSE(litNear(100, 300, 10)) << "the circle's inside";
    EXPECT_TRUE(litNear(310, 300, 1)) << "the ellipse's right edge";
    // The ellipse has radii 60 and 30 around (250, 300), so its right edge is at 310 and its
    // bottom at 270.
    EXPECT_TRUE(litNear(250, 270, 1)) << "the ellipse's bottom";
    EXPECT_FALSE(litNear(250, 300, 10)) << "the ellipse's inside";

    // Half way in on a 480-pixel window: 60 pixels out from the final place.
    EXPECT_EQ(readPixel(336 + 4, 216 + 4), (Rgba{255, 255, 255, 255})) << "left piece";
    EXPECT_EQ(readPixel(426 + 4, 136 + 4), (Rgba{255, 255, 255, 255})) << "bottom piece";
    EXPECT_EQ(readPixel(516 + 4, 216 + 4), (Rgba{255, 255, 255, 255})) << "right piece";
    EXPECT_EQ(readPixel(426 + 4, 296 + 4), (Rgba{255, 255, 255, 255})) << "top piece";
    // The decoration's middle stays dark; only its four pieces are drawn.
    EXPECT_FALSE(litNear(430, 220, 10)) << "the target itself";
}

}  // namespace

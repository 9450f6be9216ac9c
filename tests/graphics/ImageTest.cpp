/*
 * Tests for the screen image classes, drawn under a pixel projection. They cover untinted and
 * tinted BMP pictures, keyed transparent pictures, scale and given sizes, rotation, partial draws,
 * pictures built from pixel buffers, missing files, and DibImage video frames. Each test writes
 * its pictures into the fixture's temporary folder, draws them, and checks the frame buffer with
 * readPixel or litExtent. The fixture resets the test settings before each test and frees the
 * texture cache before GL teardown.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <memory>
#include <vector>

#include "core/Exceptions.h"
#include "graphics/DibImage.h"
#include "graphics/ScreenImage.h"
#include "graphics/TextureFactory.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::readPixel;
using testsupport::Rgba;
using testsupport::TempDir;
using testsupport::writeBmp;

class ImageTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        testsupport::useTestSettings();
        testsupport::setPixelProjection();
    }
    void TearDown() override {
        freeAllTextures();
        GlTest::TearDown();
    }
    // A file of one colour.
    std::string solid(const char* name, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
        std::vector<uint8_t> rgb;
        for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {r, g, b});
        // A call with an existing name overwrites that file in the fixture's folder, which the
        // scale cases rely on when they reuse s.bmp.
        std::string file = dir.file(name);
        writeBmp(file, w, h, rgb);
        return file;
    }
    TempDir dir;
};

Rgba rgb(uint8_t r, uint8_t g, uint8_t b) { return Rgba{r, g, b, 255}; }

// Columns and rows of the frame buffer that differ from black.
struct Extent {
    // These start values mean nothing is lit: minX and minY start above any frame coordinate and
    // maxX and maxY start at -1. An all-black frame therefore returns maxX == -1.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};
Extent litExtent(int w, int h) {
    std::vector<uint8_t> px = testsupport::readRegion(0, 0, w, h);
    Extent e;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Each pixel takes 4 bytes and only the three colour bytes are tested, so black counts
            // as unlit whatever its alpha.
            const uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
            if (p[0] || p[1] || p[2]) {
                e.minX = std::min(e.minX, x);
                e.maxX = std::max(e.maxX, x);
                e.minY = std::min(e.minY, y);
                e.maxY = std::max(e.maxY, y);
            }
        }
    return e;
}

TEST_F(ImageTest, UntintedIgnoresTheCurrentColourAndTintModulates) {
    BmpImage image(solid("grey.bmp", 4, 4, 200, 100, 50));
    // The current colour is red, so if an untinted draw used it the pixel would change; the check
    // for the file's own colour shows that it does not.
    glColor3f(1.0f, 0.0f, 0.0f);
    image.draw(10, 10);
    EXPECT_EQ(readPixel(12, 12), rgb(200, 100, 50));
    image.setColor(Color(0.5f, 1.0f, 0.0f));
    image.draw(20, 10);
    // The tint (0.5, 1, 0) times the file colour (200, 100, 50) gives (100, 100, 0). Red is
    // allowed a margin of 1 because 0.5 * 200 may round either way.
    Rgba tinted = readPixel(22, 12);
    EXPECT_NEAR(tinted[0], 100, 1);
    EXPECT_EQ(tinted[1], 100);
    EXPECT_EQ(tinted[2], 0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(ImageTest, TransparentImagesAlwaysModulate) {
    // 16x16: left half black (the key), right half white.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) pixels.insert(pixels.end(), 3, static_cast<uint8_t>(x < 8 ? 0 : 255));
    writeBmp(dir.file("half.bmp"), 16, 16, pixels);
    TransparentImage image(dir.file("half.bmp"), Color(0, 0, 0));
    EXPECT_EQ(image.getWidth(), 16);
    // The blue background lets a keyed pixel, which shows the background, be told apart from a
    // black one that was drawn.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor3f(1, 0, 0);  // the current colour plays no part: the image applies its own
    image.draw(0, 0);
    EXPECT_EQ(readPixel(3, 8), rgb(0, 0, 255)) << "the key shows the background";
    EXPECT_EQ(readPixel(12, 8), rgb(255, 255, 255));
    image.setColor(Color(0, 1, 0));
    image.draw(20, 0);
    // The green tint times white gives (0, 255, 0). Column 32 is 12 pixels into the copy drawn at
    // x 20, so it lies in that copy's white half.
    EXPECT_EQ(readPixel(32, 8), rgb(0, 255, 0));
    glDisable(GL_BLEND);
}

TEST_F(ImageTest, ScaleAndGivenSizeSetTheDrawnSize) {
    // In "half of width 5", 5 * 0.5 = 2.5 is expected as 2, so sizes are cut down, not rounded. In
    // the last case the given 64x32 is scaled by 0.25 to 16x8, so the scale applies to the given
    // size, not the file's size.
    struct Case {
        const char* name;
        int fileW, fileH, givenW, givenH;
        float scale;
        int wantW, wantH;
    } cases[] = {
        {"half of 100x50", 100, 50, 0, 0, 0.5f, 50, 25},
        {"half of width 5", 5, 4, 0, 0, 0.5f, 2, 2},
        {"given 64x32 from 128x128", 128, 128, 64, 32, 1.0f, 64, 32},
        {"given size scaled", 128, 128, 64, 32, 0.25f, 16, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh GL state and projection. It also frees textures at its end,
        // before the next case rewrites s.bmp with other sides.
        testsupport::resetGlState();
        testsupport::setPixelProjection();
        std::string file = solid("s.bmp", c.fileW, c.fileH, 255, 255, 0);
        std::unique_ptr<ScreenImage> image(c.givenW ? ImageFactory::createBmpImage(file, c.givenW, c.givenH)
                                                    : ImageFactory::createImage(file));
        image->setScale(c.scale);
        EXPECT_EQ(image->getWidth(), c.wantW);
        EXPECT_EQ(image->getHeight(), c.wantH);
        image->draw(5, 7);
        Extent e = litExtent(200, 200);
        EXPECT_EQ(e.minX, 5);
        EXPECT_EQ(e.minY, 7);
        // max - min + 1 counts lit columns or rows; for example, columns 5 to 54 give 50.
        EXPECT_EQ(e.maxX - e.minX + 1, c.wantW);
        EXPECT_EQ(e.maxY - e.minY + 1, c.wantH);
        freeAllTextures();
    }
}

TEST_F(ImageTest, RotationTurnsAboutTheCentre) {
    BmpImage image(solid("bar.bmp", 40, 10, 255, 255, 255));
    image.setRotation(90.0f);
    // The 40x10 bar drawn at (100, 100) has its centre at (120, 105). Turned 90 degrees about that
    // centre it is 10 wide and 40 tall, so x runs 115..124 and y runs 85..124.
    image.draw(100, 100);  // centre (120, 105)
    Extent e = litExtent(300, 300);
    EXPECT_NEAR(e.minX, 115, 1);
    EXPECT_NEAR(e.maxX, 124, 1);
    EXPECT_NEAR(e.minY, 85, 1);
    EXPECT_NEAR(e.maxY, 124, 1);
}

TEST_F(ImageTest, PartialDrawShowsTheLowerPartUndistorted) {
    // 16x16: bottom half red, top half green.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels.insert(pixels.end(), {static_cast<uint8_t>(y < 8 ? 255 : 0), static_cast<uint8_t>(y < 8 ? 0 : 255), 0});
    writeBmp(dir.file("gauge.bmp"), 16, 16, pixels);
    // The key, blue, appears nowhere in this picture, so every pixel is opaque and only the
    // fraction limits what is drawn.
    TransparentImage image(dir.file("gauge.bmp"), Color(0, 0, 1));
    // Half of the 16 rows, counted from the bottom, is rows 0..7, which are all red, at full width
    // up to column 15.
    image.drawPartial(0, 0, 0.5f);
    Extent e = litExtent(64, 64);
    EXPECT_EQ(e.maxY, 7);
    EXPECT_EQ(e.maxX, 15);
    EXPECT_EQ(readPixel(8, 3), rgb(255, 0, 0));
    // The zero-fraction check needs a frame with nothing lit, so the state is reset between these
    // draws.
    testsupport::resetGlState();
    testsupport::setPixelProjection();
    image.drawPartial(0, 0, 0.0f);
    EXPECT_EQ(litExtent(64, 64).maxX, -1) << "fraction 0 draws nothing";
    image.drawPartial(0, 0, 1.0f);
    EXPECT_EQ(litExtent(64, 64).maxY, 15);
    EXPECT_EQ(readPixel(8, 12), rgb(0, 255, 0));
}

TEST_F(ImageTest, PicturesFromPixelsOwnTheirTextureAndTakeUpdates) {
    std::vector<uint8_t> red(4 * 4 * 3, 0);
    for (size_t i = 0; i < red.size(); i += 3) red[i] = 255;
    // The 4x4 picture is scaled by 4 to 16x16, so pixel (8, 8) lies inside it.
    BmpImage frame(red.data(), 4, 4);
    frame.setScale(4.0f);
    frame.draw(0, 0);
    EXPECT_EQ(readPixel(8, 8), rgb(255, 0, 0));
    std::vector<uint8_t> blue(4 * 4 * 3, 0);
    for (size_t i = 2; i < blue.size(); i += 3) blue[i] = 255;
    // updateTexture replaces the pixels of the same picture, so the next draw at the same place
    // shows blue.
    frame.updateTexture(blue.data(), 4, 4);
    frame.draw(0, 0);
    EXPECT_EQ(readPixel(8, 8), rgb(0, 0, 255));
}

TEST_F(ImageTest, MissingFilesThrowFromEveryKind) {
    std::string missing = dir.file("none.bmp");
    EXPECT_THROW(BmpImage{missing}, FileNotFoundException);
    EXPECT_THROW(TransparentImage(missing, Color(0, 0, 0)), FileNotFoundException);
    EXPECT_THROW(TransparentImage{missing}, FileNotFoundException);
    // Creation is expected to throw before a pointer is returned; the delete only frees the result
    // if creation succeeds.
    EXPECT_THROW(delete ImageFactory::createTransparentImage(missing, Color(0, 0, 0)), FileNotFoundException);
}

// A BGR frame whose pixel (x, y) is (blue x, green y, red 200).
std::vector<uint8_t> bgrFrame(int w, int h) {
    // The % 251 keeps each coordinate within one byte at any frame size.
    std::vector<uint8_t> bgr;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bgr.insert(bgr.end(), {static_cast<uint8_t>(x % 251), static_cast<uint8_t>(y % 251), 200});
    return bgr;
}

TEST_F(ImageTest, VideoFramesOf320ColumnsAreCentredOnA512Canvas) {
    // A 320x240 frame is centred on a 512x256 canvas. Columns 96..415 come from (512 - 320) / 2 =
    // 96 and rows 8..247 from (256 - 240) / 2 = 8; everything else is black. Canvas bytes are RGB:
    // red 200 from the frame's third byte, green y - 8, blue x - 96.
    std::vector<uint8_t> bgr = bgrFrame(320, 240);
    DibImage frame(DibHeader{320, 240}, bgr.data());
    ASSERT_EQ(frame.getWidth(), 512);
    ASSERT_EQ(frame.getHeight(), 256);
    const unsigned char* data = frame.getData();
    auto at = [&](int x, int y) { return data + (static_cast<size_t>(y) * 512 + x) * 3; };
    // The sampled rows and columns sit on both sides of each frame edge: 7/8, 247/248, 95/96 and
    // 415/416.
    for (int y : {0, 7, 8, 130, 247, 248, 255}) {
        bool inside = y >= 8 && y < 248;
        for (int x : {0, 95, 416, 511}) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(at(x, y)[0], 0);
            EXPECT_EQ(at(x, y)[1], 0);
            EXPECT_EQ(at(x, y)[2], 0);
        }
        for (int x : {96, 200, 415}) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            if (!inside) {
                EXPECT_EQ(at(x, y)[0], 0);
                continue;
            }
            EXPECT_EQ(at(x, y)[0], 200) << "red comes from the third byte";
            EXPECT_EQ(at(x, y)[1], (y - 8) % 251);
            EXPECT_EQ(at(x, y)[2], (x - 96) % 251);
        }
    }
}

TEST_F(ImageTest, OtherVideoFramesKeepTheirSize) {
    struct Case {
        int w, h;
    } cases[] = {{320, 480}, {256, 256}, {321, 240}, {3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        std::vector<uint8_t> bgr = bgrFrame(c.w, c.h);
        DibImage frame(DibHeader{c.w, c.h}, bgr.data());
        EXPECT_EQ(frame.getWidth(), c.w);
        EXPECT_EQ(frame.getHeight(), c.h);
        const unsigned char* data = frame.getData();
        // This is the byte offset of the last pixel (w-1, h-1). Its bytes are swapped from BGR to
        // RGB, but the pixel is not moved.
        size_t last = (static_cast<size_t>(c.h - 1) * c.w + (c.w - 1)) * 3;
        EXPECT_EQ(data[last], 200);
        EXPECT_EQ(data[last + 1], (c.h - 1) % 251);
        EXPECT_EQ(data[last + 2], (c.w - 1) % 251);
    }
    // A frame of width 0 is rejected with FileNotFoundException.
    EXPECT_THROW(DibImage(DibHeader{0, 10}, bgrFrame(1, 1).data()), FileNotFoundException);
}

TEST_F(ImageTest, AVideoFrameDrawsThroughAPictureOfItsOwn) {
    std::vector<uint8_t> bgr = bgrFrame(320, 240);
    DibImage frame(DibHeader{320, 240}, bgr.data());
    BmpImage picture(frame.getData(), frame.getWidth(), frame.getHeight());
    picture.draw(0, 0);
    // Column 50 lies in the black border to the left of column 96.
    EXPECT_EQ(readPixel(50, 100), rgb(0, 0, 0));
    Rgba inside = readPixel(96 + 10, 8 + 20);
    // Canvas pixel (106, 28) is frame pixel (10, 20), which gives red 200, green 20, blue 10.
    EXPECT_EQ(inside, rgb(200, 20, 10));
}

}  // namespace

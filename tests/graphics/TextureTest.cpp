/*
 * Loads textures through the texture factory in a GL context and reads them back to check bytes,
 * formats and cache behaviour. Each test starts from the test settings and the driver's real
 * capabilities, and tear-down frees every texture. One cache serves all loaders under the file
 * name, and the first loader to ask decides the texture. Tests that need a different loader, key
 * or file content under the same name therefore call freeAllTextures in between.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "core/Settings.h"
#include "graphics/GlCapabilitiesReader.h"
#include "graphics/Image.h"
#include "graphics/TextureFactory.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::readBoundTexture;
using testsupport::TempDir;
using testsupport::writeBmp;
using testsupport::writeRgbaPng;

class TextureTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        testsupport::useTestSettings();
        testsupport::restoreDriverCapabilities();
    }
    void TearDown() override {
        freeAllTextures();
        GlTest::TearDown();
    }
    TempDir dir;
};

// Binds t and reads level 0's internal format. With compression off this is the component count, 3
// or 4.
GLint internalFormat(Texture* t) {
    t->bind();
    GLint format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    return format;
}

// Pixel i of a run of distinct colours.
std::vector<uint8_t> distinctRgb(int count) {
    std::vector<uint8_t> rgb;
    for (int i = 0; i < count; ++i) {
        rgb.push_back(static_cast<uint8_t>(10 + i * 20));
        rgb.push_back(static_cast<uint8_t>(200 - i * 7));
        rgb.push_back(static_cast<uint8_t>(i * 3 + 1));
    }
    return rgb;
}

TEST_F(TextureTest, OddWidthsUploadEveryRowInPlace) {
    // Widths 3, 1 and 5 give RGB rows of 9, 3 and 15 bytes, none a multiple of GL's default unpack
    // alignment of 4. Each row must still land in place.
    for (int width : {3, 1, 2, 5}) {
        SCOPED_TRACE(width);
        const int height = 2;
        std::vector<uint8_t> rgb = distinctRgb(width * height);
        std::string file = dir.file("odd" + std::to_string(width) + ".bmp");
        writeBmp(file, width, height, rgb);
        // Captures stdout to keep the loader's power-of-two message out of the test log.
        testing::internal::CaptureStdout();
        Texture* t = loadTexture(file);
        testing::internal::GetCapturedStdout();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getWidth(), width);
        EXPECT_EQ(t->getHeight(), height);
        t->bind();
        std::vector<uint8_t> back = readBoundTexture(width, height);
        for (int i = 0; i < width * height; ++i) {
            EXPECT_EQ(back[i * 4], rgb[i * 3]) << "pixel " << i;
            EXPECT_EQ(back[i * 4 + 1], rgb[i * 3 + 1]) << "pixel " << i;
            EXPECT_EQ(back[i * 4 + 2], rgb[i * 3 + 2]) << "pixel " << i;
            EXPECT_EQ(back[i * 4 + 3], 255) << "pixel " << i;
        }
    }
}

// Only exact byte matches are hidden. Pixels 1/255 away from black stay opaque, and 0.5 maps to
// 127.5, which the grey of 128 does not equal.
TEST_F(TextureTest, ColourKeyHidesExactlyTheKeyColour) {
    // black, red 1/255, green 1/255, blue 1/255, white, mid grey, pure red, pure green
    std::vector<uint8_t> rgb = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 255, 255, 255, 128, 128, 128, 255, 0, 0, 0, 255, 0};
    writeBmp(dir.file("key.bmp"), 4, 2, rgb);
    struct Case {
        const char* name;
        Color key;
        std::vector<uint8_t> alpha;
    } cases[] = {
        {"black", Color(0, 0, 0), {0, 255, 255, 255, 255, 255, 255, 255}},
        {"white", Color(1, 1, 1), {255, 255, 255, 255, 0, 255, 255, 255}},
        {"red, the key's alpha plays no part", Color(1, 0, 0, 0.5f), {255, 255, 255, 255, 255, 255, 0, 255}},
        {"a value no byte gives", Color(0.5f, 0.5f, 0.5f), {255, 255, 255, 255, 255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture* t = loadColorKeyedTexture(dir.file("key.bmp"), c.key);
        t->bind();
        std::vector<uint8_t> back = readBoundTexture(4, 2);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(back[i * 4 + 3], c.alpha[i]) << "pixel " << i;
            EXPECT_EQ(back[i * 4], rgb[i * 3]) << "pixel " << i;
        }
        // Frees the texture between cases; otherwise the cache would return the one keyed with the
        // first case's colour.
        freeAllTextures();
    }
}

TEST_F(TextureTest, AFileWithAlphaKeepsItAndIgnoresTheKey) {
    std::vector<uint8_t> rgba = {0, 0, 0, 255, 0, 0, 0, 128, 200, 100, 50, 0, 9, 9, 9, 77};
    writeRgbaPng(dir.file("alpha.png"), 2, 2, rgba);
    // The file's own alpha is kept as it is: its black pixel with alpha 255 stays opaque despite a
    // black key.
    Texture* keyed = loadColorKeyedTexture(dir.file("alpha.png"), Color(0, 0, 0));
    keyed->bind();
    EXPECT_EQ(readBoundTexture(2, 2), rgba);
    freeAllTextures();
    Texture* alpha = loadAlphaTexture(dir.file("alpha.png"));
    alpha->bind();
    EXPECT_EQ(readBoundTexture(2, 2), rgba);
}

TEST_F(TextureTest, OneCacheServesEveryLoader) {
    writeBmp(dir.file("black.bmp"), 2, 1, {0, 0, 0, 0, 0, 0});
    Texture* opaque = loadTexture(dir.file("black.bmp"));
    // Every loader returns the texture first made under this name, opaque, whatever it asks for.
    EXPECT_EQ(loadColorKeyedTexture(dir.file("black.bmp"), Color(0, 0, 0)), opaque);
    EXPECT_EQ(loadAlphaTexture(dir.file("black.bmp")), opaque);
    EXPECT_EQ(loadLuminanceAlphaTexture(dir.file("black.bmp")), opaque);
    opaque->bind();
    std::vector<uint8_t> back = readBoundTexture(2, 1);
    EXPECT_EQ(back[3], 255) << "the name first loaded opaque stays opaque";
}

TEST_F(TextureTest, BrightnessBecomesAlpha) {
    writeBmp(dir.file("lum.bmp"), 3, 1, {0, 0, 0, 255, 255, 255, 30, 60, 90});
    Texture* t = loadLuminanceAlphaTexture(dir.file("lum.bmp"));
    t->bind();
    // The RGB bytes are kept (30 at byte 8) while alpha becomes their mean.
    std::vector<uint8_t> back = readBoundTexture(3, 1);
    EXPECT_EQ(back[3], 0);
    EXPECT_EQ(back[7], 255);
    EXPECT_EQ(back[11], 60);  // (30 + 60 + 90) / 3
    EXPECT_EQ(back[8], 30);
}

TEST_F(TextureTest, FreeingEverythingForcesAFreshDecode) {
    std::string file = dir.file("swap.bmp");
    writeBmp(file, 1, 1, {255, 0, 0});
    Texture* first = loadTexture(file);
    writeBmp(file, 1, 1, {0, 0, 255});
    // A cached name returns the old texture even though the file now holds blue.
    EXPECT_EQ(loadTexture(file), first) << "cached: the file is not read again";
    first->bind();
    EXPECT_EQ(readBoundTexture(1, 1)[0], 255);
    freeAllTextures();
    Texture* second = loadTexture(file);
    second->bind();
    std::vector<uint8_t> back = readBoundTexture(1, 1);
    EXPECT_EQ(back[0], 0);
    EXPECT_EQ(back[2], 255);
}

TEST_F(TextureTest, S3tcCompressionPicksTheFormatByKind) {
    // Stops here if the driver lacks S3TC, since the formats below would not apply.
    ASSERT_EQ(textureCompressionMode(), 2) << "the test driver offers S3TC";
    Settings::instance()->setTextureCompression(2);
    writeBmp(dir.file("rgb.bmp"), 4, 4, std::vector<uint8_t>(48, 100));
    writeRgbaPng(dir.file("rgba.png"), 4, 4, std::vector<uint8_t>(64, 100));
    // Opaque RGB gets DXT1 without alpha and a file with alpha gets DXT5. Colour keying an RGB
    // file gives DXT1 with its one-bit alpha, which is enough for a key.
    EXPECT_EQ(internalFormat(loadTexture(dir.file("rgb.bmp"))), GL_COMPRESSED_RGB_S3TC_DXT1_EXT);
    EXPECT_EQ(internalFormat(loadAlphaTexture(dir.file("rgba.png"))), GL_COMPRESSED_RGBA_S3TC_DXT5_EXT);
    // rgb.bmp is cached as opaque, so it must be freed before the keyed load can make a new
    // texture.
    freeAllTextures();
    EXPECT_EQ(internalFormat(loadColorKeyedTexture(dir.file("rgb.bmp"), Color(0, 0, 0))),
              GL_COMPRESSED_RGBA_S3TC_DXT1_EXT);
    EXPECT_EQ(internalFormat(loadColorKeyedTexture(dir.file("rgba.png"), Color(0, 0, 0))),
              GL_COMPRESSED_RGBA_S3TC_DXT5_EXT);
    freeAllTextures();
    Settings::instance()->setTextureCompression(0);
    // Uncompressed textures are made with their component count.
    EXPECT_EQ(internalFormat(loadTexture(dir.file("rgb.bmp"))), 3);
    EXPECT_EQ(internalFormat(loadAlphaTexture(dir.file("rgba.png"))), 4);
}

TEST_F(TextureTest, CompressionModeFollowsTheDriver) {
    GlCapabilities caps;
    caps.s3tc = true;
    setGlCapabilities(caps);
    // The compression mode needs both flags, and anisotropy stays 1 until the driver reports the
    // filter.
    EXPECT_EQ(textureCompressionMode(), 0) << "S3TC alone is not enough";
    caps.textureCompression = true;
    setGlCapabilities(caps);
    EXPECT_EQ(textureCompressionMode(), 2);
    EXPECT_EQ(maxAnisotropy(), 1);
    caps.anisotropicFilter = true;
    caps.maxAnisotropy = 8;
    setGlCapabilities(caps);
    EXPECT_EQ(maxAnisotropy(), 8);
}

TEST_F(TextureTest, MipmapsAreMadeEitherWay) {
    writeBmp(dir.file("mip.bmp"), 4, 4, std::vector<uint8_t>(48, 200));
    Settings::instance()->setMipmap(true);
    // Runs once with mipmaps generated by the driver and once without. A 4 x 4 picture has levels
    // of 4, 2 and 1, so level 2 must be 1 wide either way.
    for (bool byTheCard : {true, false}) {
        SCOPED_TRACE(byTheCard);
        GlCapabilities caps = readGlCapabilities();
        caps.generateMipmap = byTheCard;
        setGlCapabilities(caps);
        Texture* t = loadTexture(dir.file("mip.bmp"));
        t->bind();
        GLint minFilter = 0, level2Width = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &level2Width);
        EXPECT_EQ(minFilter, GL_NEAREST_MIPMAP_LINEAR);
        EXPECT_EQ(level2Width, 1);
        freeAllTextures();
    }
}

TEST_F(TextureTest, AnisotropyComesFromTheSettings) {
    ASSERT_TRUE(glCapabilities().anisotropicFilter) << "the test driver offers anisotropic filtering";
    Settings::instance()->setAnisotropy(4);
    writeBmp(dir.file("a.bmp"), 2, 2, std::vector<uint8_t>(12, 1));
    loadTexture(dir.file("a.bmp"))->bind();
    GLfloat value = 0;
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &value);
    EXPECT_EQ(value, 4.0f);
}

TEST_F(TextureTest, SidesThatAreNoPowerOfTwoAreReportedAndStillUploaded) {
    writeBmp(dir.file("npot.bmp"), 3, 5, distinctRgb(15));
    writeBmp(dir.file("pot.bmp"), 4, 1, distinctRgb(4));
    testing::internal::CaptureStdout();
    // The 3 x 5 texture is still made at its own size after the message.
    Texture* t = loadTexture(dir.file("npot.bmp"));
    loadTexture(dir.file("pot.bmp"));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Illegal image, not a power of 2\nIllegal image, not a power of 2\n");
    EXPECT_EQ(t->getWidth(), 3);
    EXPECT_EQ(t->getHeight(), 5);
}

TEST_F(TextureTest, BadFilesThrowAndCacheNothing) {
    std::string png = dir.file("broken.png");
    writeRgbaPng(png, 4, 4, std::vector<uint8_t>(64, 50));
    std::string whole = testsupport::readFile(png);
    struct Case {
        const char* name;
        std::string file;
        std::string content;
    } cases[] = {
        {"truncated png", png, whole.substr(0, whole.size() / 2)},
        {"garbage png", png, "this is not an image at all"},
        {"empty bmp", dir.file("empty.bmp"), ""},
        {"bmp header only", dir.file("short.bmp"), "BM\x36\x00\x00\x00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeFile(c.file, c.content);
        try {
            loadTexture(c.file);
            ADD_FAILURE() << "no exception";
        } catch (const FileNotFoundException& e) {
            EXPECT_EQ(e.getFileName(), c.file);
        }
        EXPECT_THROW(loadColorKeyedTexture(c.file, Color(0, 0, 0)), FileNotFoundException);
        EXPECT_THROW(loadAlphaTexture(c.file), FileNotFoundException);
    }
    EXPECT_THROW(loadTexture(dir.file("missing.png")), FileNotFoundException);
    // Nothing was cached under the name: a good file there now loads.
    writeRgbaPng(png, 1, 1, {7, 8, 9, 255});
    Texture* t = loadTexture(png);
    t->bind();
    EXPECT_EQ(readBoundTexture(1, 1)[0], 7);
}

TEST_F(TextureTest, MoreThan800TexturesAreKeptAndFreed) {
    std::vector<Texture*> made;
    for (int i = 0; i < 1000; ++i) made.push_back(createBlankTexture(1, 1));
    // All 1000 names stay valid until freeAllTextures, checked here on the last one.
    GLuint last = static_cast<TextureImpl*>(made.back())->getName();
    EXPECT_TRUE(glIsTexture(last));
    freeAllTextures();
    EXPECT_FALSE(glIsTexture(last));
}

TEST_F(TextureTest, UpdateAndFramebufferCopyKeepTheSize) {
    Texture* blank = createBlankTexture(4, 2);
    std::vector<uint8_t> rgb = distinctRgb(3);  // a 3x1 region: rows of 9 bytes
    // A 3 x 1 region written at the origin of a 4 x 2 texture. Pixel 2 of row 0 is read back at
    // RGBA bytes 8 and 9, which must equal RGB bytes 6 and 7.
    blank->update(rgb.data(), 3, 1);
    blank->bind();
    std::vector<uint8_t> back = readBoundTexture(4, 2);
    EXPECT_EQ(back[8], rgb[6]);
    EXPECT_EQ(back[9], rgb[7]);

    testsupport::setPixelProjection();
    glColor3f(0, 1, 0);
    glRecti(0, 0, 8, 8);
    // Copies the green 2 x 2 corner in; the texture keeps its 4 x 2 size.
    blank->copyFromFramebuffer(0, 0, 2, 2);
    EXPECT_EQ(blank->getWidth(), 4);
    EXPECT_EQ(blank->getHeight(), 2);
    blank->bind();
    std::vector<uint8_t> copied = readBoundTexture(2, 2);
    EXPECT_EQ(copied[0], 0);
    EXPECT_EQ(copied[1], 255);
}

}  // namespace

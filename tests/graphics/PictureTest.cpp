/*
 * Decodes pictures without a GL context and checks each stage: good fixture files of every format,
 * hostile files, the declared-size limits, the pixels each texture kind is made from, mipmap
 * halving and the game's own pictures. Good files must come back 16 x 16, bottom row first, with
 * or without an alpha channel as asked. Hostile files must end in FileNotFoundException for every
 * texture kind, quickly and without raising peak memory much. Capabilities installed by a test go
 * back to defaults through ScopedCapabilities, so later tests see the default driver.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "core/GlCapabilities.h"
#include "graphics/Image.h"
#include "graphics/TexturePixels.h"
#include "platform/RegularFile.h"
#include "platform/picture/PictureDecoder.h"
#include "tests/graphics/PictureFixtures.h"
#include "tests/support/TestSupport.h"

// Pictures are decoded without a GL context: the file, the size guard, the
// decoder and the pixels each kind of texture is made from.

namespace {

using picturefixtures::kLower;
using picturefixtures::kRightAlpha;
using picturefixtures::kSide;
using picturefixtures::kUpper;
using testsupport::TempDir;
using testsupport::writeFile;

// ru_maxrss is the process's peak resident size, in kilobytes on Linux. Being a high-water mark,
// the difference taken around a hostile file grows only if decoding pushes the peak above any
// earlier one.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Installs capabilities for the scope and puts the defaults back after it.
class ScopedCapabilities {
public:
    explicit ScopedCapabilities(const GlCapabilities& caps) { setGlCapabilities(caps); }
    // This installs a default-constructed GlCapabilities, not whatever was installed before the
    // scope, so after any of these scopes the defaults are in force.
    ~ScopedCapabilities() { setGlCapabilities(GlCapabilities()); }
};

TEST(Pictures, GoodFilesOfEveryFormatComeBottomRowFirstWithTheirAlpha) {
    TempDir dir;
    for (const picturefixtures::GoodPicture& p : picturefixtures::writeGoodPictures(dir.path())) {
        SCOPED_TRACE(p.file);
        // JPEG may move each channel by up to 40; lossless formats must match the pattern byte for
        // byte.
        const int tolerance = p.lossy ? 40 : 0;
        for (bool keepAlpha : {false, true}) {
            ImageFile image(p.file.c_str(), keepAlpha);
            ASSERT_EQ(image.getWidth(), kSide);
            ASSERT_EQ(image.getHeight(), kSide);
            EXPECT_EQ(image.hasAlpha(), p.hasAlpha);
            // Asking for alpha gives four bytes per pixel even from a file without alpha, whose
            // alpha must then be 255.
            const int channels = keepAlpha ? 4 : 3;
            const unsigned char* data = image.getData();
            // Pixel (x, y) starts at (y * 16 + x) * channels; for example (2, 13) with alpha is at
            // byte 840. Since rows come bottom first, y = 2 lies in the lower eight rows (kLower)
            // and y = 13 in the upper eight (kUpper).
            auto at = [&](int x, int y) { return data + (static_cast<size_t>(y) * kSide + x) * channels; };
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(at(2, 2)[c], kLower[c], tolerance) << "bottom row first, channel " << c;
                EXPECT_NEAR(at(2, 13)[c], kUpper[c], tolerance) << "channel " << c;
            }
            if (keepAlpha) {
                EXPECT_EQ(at(2, 2)[3], 255);
                // x = 13 is in the right half, which carries kRightAlpha only in files that have
                // alpha.
                EXPECT_EQ(at(13, 13)[3], p.hasAlpha ? kRightAlpha : 255);
            }
        }
    }
}

TEST(Pictures, HostileFilesAreRefusedBeforeAnythingIsSizedFromThem) {
    TempDir dir;
    for (const picturefixtures::HostilePicture& h : picturefixtures::hostilePictures(dir.path())) {
        SCOPED_TRACE(h.what);
        const std::string file = dir.file(h.fileName);
        writeFile(file, h.bytes);
        // The peak is read per file, so the 64 * 1024 kB limit applies to the growth each hostile
        // file causes over all four kinds.
        const long before = peakKilobytes();
        const auto start = std::chrono::steady_clock::now();
        // Each kind takes its own path through prepareTexturePixels, so each must refuse the file,
        // and the exception must name it.
        for (TextureKind kind : {TextureKind::Opaque, TextureKind::ColourKeyed, TextureKind::OwnAlpha,
                                 TextureKind::Brightness}) {
            try {
                prepareTexturePixels(file, kind, Color(0, 0, 0));
                ADD_FAILURE() << "decoded for kind " << static_cast<int>(kind);
            } catch (const FileNotFoundException& e) {
                EXPECT_EQ(e.getFileName(), file);
            }
        }
        // One second for all four attempts keeps a header-declared size from driving long loops.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_LT(peakKilobytes() - before, 64 * 1024);
    }
}

TEST(Pictures, TheDeclaredSizeIsCheckedAgainstTheDriverAndTheBudget) {
    struct Case {
        int64_t width, height;
        int maxSide;
        bool within;
    } cases[] = {
        {16, 16, 16, true},   {17, 16, 16, false},        {16, 17, 16, false},      {0, 16, 4096, false},
        {16, -1, 4096, false}, {4096, 4096, 16384, true}, {4097, 4096, 16384, false}, {16384, 1, 16384, true},
        {16385, 1, 16384, false},
    };
    // Both sides must be positive and at most maxSide, and their product within
    // PICTURE_PIXEL_BUDGET. For example 4097 x 4096 stays under a side of 16384 but is 4096 pixels
    // over the 16,777,216-pixel budget, so it is refused; 16384 x 1 is accepted and 16385 x 1 is
    // refused on its side.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " within " << c.maxSide);
        picture::DeclaredSize d;
        d.format = picture::Format::Png;
        d.width = c.width;
        d.height = c.height;
        EXPECT_EQ(picture::sizeWithinLimits(d, c.maxSide), c.within);
    }
    EXPECT_EQ(picture::PICTURE_PIXEL_BUDGET, int64_t(4096) * 4096);

    // The image file takes the installed driver's largest side.
    TempDir dir;
    // The first good file is 16 wide, so a driver side of 15 refuses it and 16 accepts it: the
    // limit includes the maximum.
    const std::string file = picturefixtures::writeGoodPictures(dir.path()).front().file;
    GlCapabilities small;
    small.maxTextureSize = kSide - 1;
    {
        ScopedCapabilities driver(small);
        EXPECT_THROW(ImageFile(file.c_str(), false), FileNotFoundException);
    }
    small.maxTextureSize = kSide;
    ScopedCapabilities driver(small);
    EXPECT_NO_THROW(ImageFile(file.c_str(), false));
}

TEST(Pictures, ColourKeyAndBrightnessPixels) {
    TempDir dir;
    const std::string file = dir.file("bottom-up.bmp");
    picturefixtures::writeGoodPictures(dir.path());
    TexturePixels keyed = prepareTexturePixels(file, TextureKind::ColourKeyed,
                                               Color(kLower[0] / 255.0f, kLower[1] / 255.0f, kLower[2] / 255.0f));
    ASSERT_EQ(keyed.data.size(), size_t(kSide) * kSide * 4);
    EXPECT_EQ(keyed.kind, TextureKind::ColourKeyed);
    EXPECT_EQ(keyed.data[3], 0) << "the lower rows are the key";
    // Byte 16 * 15 * 4 + 3 is the alpha of the first pixel of the top row, which is kUpper and
    // therefore stays opaque.
    EXPECT_EQ(keyed.data[(size_t(kSide) * (kSide - 1)) * 4 + 3], 255);

    // A file with alpha of its own keeps it and ignores the key.
    TexturePixels own = prepareTexturePixels(dir.file("rgba.png"), TextureKind::ColourKeyed, Color(0, 0, 0));
    // The kind asked for is replaced by OwnAlpha when the file carries alpha.
    EXPECT_EQ(own.kind, TextureKind::OwnAlpha);
    // (kSide - 1) * 4 + 3 is the alpha of the last pixel of the bottom row, in the right half.
    EXPECT_EQ(own.data[(kSide - 1) * 4 + 3], kRightAlpha);

    TexturePixels bright = prepareTexturePixels(file, TextureKind::Brightness);
    // Alpha is the integer mean of the three channels: (200 + 30 + 30) / 3 = 86.
    EXPECT_EQ(bright.data[3], (kLower[0] + kLower[1] + kLower[2]) / 3);
    TexturePixels opaque = prepareTexturePixels(file, TextureKind::Opaque);
    // Opaque pixels keep three bytes each, with no alpha added.
    EXPECT_EQ(opaque.data.size(), size_t(kSide) * kSide * 3);
}

// Each smaller mipmap level averages the 2 x 2 blocks above it, rounding
// half up, every channel alike; a side of 1 stays 1.
TEST(Pictures, HalvedPixelsAverageTwoByTwoBlocks) {
    struct Case {
        const char* name;
        int width, height, components;
        std::vector<unsigned char> pixels;  // bottom row first
        std::vector<unsigned char> want;
    } cases[] = {
        {"2 x 2 RGBA", 2, 2, 4, {0, 10, 255, 0, 1, 10, 255, 255, 2, 20, 0, 0, 3, 21, 0, 255}, {2, 15, 128, 128}},
        {"4 x 2 RGB", 4, 2, 3, {0, 0, 0, 4, 4, 4, 8, 8, 8, 12, 12, 12, 0, 0, 0, 4, 4, 4, 100, 0, 0, 100, 0, 0},
         {2, 2, 2, 55, 5, 5}},
        {"1 x 4 RGB", 1, 4, 3, {10, 0, 0, 20, 0, 0, 30, 0, 0, 41, 0, 0}, {15, 0, 0, 36, 0, 0}},
        {"1 x 1", 1, 1, 3, {7, 8, 9}, {7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Worked through the cases: in 2 x 2 RGBA, channel 0 averages (0 + 1 + 2 + 3) / 4 = 1.5,
        // which becomes 2, and channel 2 (255 + 255 + 0 + 0) / 4 = 127.5, which becomes 128. A 1 x
        // 4 pairs rows only, so (30 + 41) / 2 = 35.5 becomes 36.
        EXPECT_EQ(halvedPixels(c.pixels.data(), c.width, c.height, c.components), c.want);
    }
}

// Every picture the game ships decodes within the limits.
TEST(Pictures, EveryCommittedPictureInTheGameDataLoads) {
    int checked = 0;
    // The extension is lowercased, so upper-case names are checked too.
    for (const auto& entry : std::filesystem::directory_iterator(VORANTIS_GAME_DATA_DIR)) {
        std::string ext = entry.path().extension().string();
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext != ".bmp" && ext != ".png" && ext != ".jpg" && ext != ".jpeg" && ext != ".tga") continue;
        const std::string file = entry.path().string();
        SCOPED_TRACE(file);
        std::string bytes;
        ASSERT_TRUE(readRegularFile(file, bytes));
        picture::DeclaredSize declared;
        // The size the header declares must equal the decoded size, whether or not alpha is kept.
        ASSERT_TRUE(picture::readDeclaredSize(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                              file, declared));
        for (bool keepAlpha : {false, true}) {
            ImageFile image(file.c_str(), keepAlpha);
            EXPECT_EQ(image.getWidth(), declared.width);
            EXPECT_EQ(image.getHeight(), declared.height);
        }
        ++checked;
    }
    // Fails if the folder held no picture, so a wrong path cannot pass unnoticed.
    EXPECT_GT(checked, 0);
}

}  // namespace

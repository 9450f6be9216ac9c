// The demo effect pictures: the tool makes them the same way every time, the
// committed copies in data/ are what it makes, and the pictures keep the
// properties the effects rely on.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

// Copies the file's text into raw bytes so the bytes can be compared one by one.
std::vector<uint8_t> bytesOf(const std::string& path) {
    const std::string s = testsupport::readFile(path);
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Decodes through libpng's simplified API into 4 bytes per pixel. Any failure returns an empty
// vector and leaves width untouched.
std::vector<uint8_t> pngPixels(const std::string& path, int& width) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    return pixels;
}

// RGB of the BMP pixel (x, y), y from the bottom, for the tool's 24-bit files.
std::array<int, 3> bmpPixel(const std::vector<uint8_t>& bmp, int x, int y) {
    // Reads the little-endian width from the header and assumes pixel data starts at byte 54, rows
    // bottom-up. Rows are padded to 4 bytes: width 2 gives 6 bytes, rounded up to 8.
    const int width = bmp[18] | (bmp[19] << 8);
    const int stride = (width * 3 + 3) & ~3;
    const size_t at = 54 + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
    // BMP stores each pixel as blue, green, red, so the bytes are reversed into RGB order.
    return {bmp[at + 2], bmp[at + 1], bmp[at]};
}

void expectClose(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_LE(std::abs(a[i] - b[i]), 1) << "byte " << i;
}

class DemoTextures : public ::testing::Test {
protected:
    // The tool runs once for the whole suite into a shared temporary folder. Every test asserts
    // its exit status, so one failed run fails them all.
    static void SetUpTestSuite() {
        dir_ = new testsupport::TempDir;
        const std::string command = std::string(EFFECT_TEXTURES_PROGRAM) + " " + dir_->path();
        status_ = std::system(command.c_str());
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static inline testsupport::TempDir* dir_ = nullptr;
    static inline int status_ = -1;
};

const char* const kBmps[] = {"Halo.bmp", "HardGlow.bmp", "BigGlow.bmp", "Streaks.bmp", "thruster.bmp", "thrusterp.bmp"};

TEST_F(DemoTextures, TheCommittedPicturesAreWhatTheToolMakes) {
    ASSERT_EQ(status_, 0);
    for (const char* name : kBmps) {
        SCOPED_TRACE(name);
        expectClose(bytesOf(dir_->file(name)), bytesOf(std::string(DEMO_DATA_DIR) + "/" + name));
    }
    int w1 = 0, w2 = 0;
    const auto made = pngPixels(dir_->file("smoke.png"), w1);
    const auto committed = pngPixels(std::string(DEMO_DATA_DIR) + "/smoke.png", w2);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(w1, w2);
    expectClose(made, committed);
}

TEST_F(DemoTextures, FlarePicturesAreBlackOnlyOutsideTheirShape) {
    ASSERT_EQ(status_, 0);
    struct Case {
        const char* name;
        int insideX, insideY;  // a pixel that must show
    };
    // The halo sample is 50 px right of centre, because the middle of the ring is keyed out.
    const Case cases[] = {{"BigGlow.bmp", 64, 64}, {"HardGlow.bmp", 32, 32}, {"Halo.bmp", 64 + 50, 64}, {"Streaks.bmp", 64, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bmp = bytesOf(dir_->file(c.name));
        EXPECT_EQ(bmpPixel(bmp, 0, 0), (std::array<int, 3>{0, 0, 0}));
        const auto inside = bmpPixel(bmp, c.insideX, c.insideY);
        // A channel sum above 300 means the pixel is clearly bright, not merely a little above
        // black.
        EXPECT_GT(inside[0] + inside[1] + inside[2], 300);
    }
    // The halo is a ring: its middle is keyed out.
    EXPECT_EQ(bmpPixel(bytesOf(dir_->file("Halo.bmp")), 64, 64), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(DemoTextures, SmokeIsAGreyPuffFadingToClearAtItsEdge) {
    ASSERT_EQ(status_, 0);
    int width = 0;
    const auto rgba = pngPixels(dir_->file("smoke.png"), width);
    ASSERT_EQ(width, 64);
    // Pixel (x, y) starts at byte (y * 64 + x) * 4, so (32, 32) is the centre of the picture.
    auto at = [&](int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; };
    EXPECT_EQ(at(0, 0)[3], 0);
    EXPECT_GT(at(32, 32)[3], 150);
    // The red and green channels are nearly equal at the centre, which is what makes the puff grey
    // rather than tinted.
    EXPECT_NEAR(at(32, 32)[0], at(32, 32)[1], 2);
    EXPECT_GT(at(32, 32)[0], 100);
}

}  // namespace

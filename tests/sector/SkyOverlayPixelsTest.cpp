// Runs sky_overlay_scene and checks its two screenshots where the layout and
// the overlay's geometry put things.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/Font.h"
#include "tests/sector/SkyOverlayLayout.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace skyoverlay;
using Rgb = std::array<int, 3>;

// Adds window-point lookup to a screenshot whose rgb bytes run three per pixel, row by row from
// the top row, which is the order the flip in at() assumes.
struct Picture : testsupport::Screenshot {
    // The pixel at window point (x, y), y up from the bottom.
    Rgb at(int x, int y) const {
        // Window row y is stored at row height-1-y, so with height 600 the bottom row y 0 reads
        // stored row 599 and y 599 reads row 0.
        const size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

std::string show(const Rgb& c) {
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

// Each channel must lie within tolerance of its target; with tolerance 2 a red of 23 to 27 matches
// 25.
bool near(const Rgb& c, int r, int g, int b, int tolerance) {
    return std::abs(c[0] - r) <= tolerance && std::abs(c[1] - g) <= tolerance && std::abs(c[2] - b) <= tolerance;
}

// Any channel below 250 keeps a pixel from counting as text ink.
bool white(const Rgb& c) { return c[0] >= 250 && c[1] >= 250 && c[2] >= 250; }

// The overlay's geometry in an 800-pixel-wide window: the small font.
struct OverlayGeometry {
    // The margins are 5% of the window: 40 pixels from the left and right edges and 30 pixels from
    // the bottom.
    float mx = 0.05f * kWidth;
    float my = 0.05f * kHeight;
    float lh = 0;
    float cw = 0;
    int widths[3] = {};

    // Reads the same small-font metrics file that the scene copies into its working folder, so the
    // expected widths follow that font.
    OverlayGeometry() {
        FontMetrics metrics(VORANTIS_DEMO_DATA "/fontsans10.dat");
        auto width = [&](const char* text) {
            int total = 0;
            for (size_t i = 0; text[i]; ++i) {
                const unsigned char c = static_cast<unsigned char>(text[i]);
                // A glyph adds its lead and width, and its trail only when another character
                // follows, so the last glyph's trail is left out.
                total += metrics.lead[c] + metrics.width[c] + (text[i + 1] ? metrics.trail[c] : 0);
            }
            return total;
        };
        // The width of "W" gives the character width and, times 1.2 and truncated, the line
        // height; a 10-pixel W would give lh 12.
        cw = static_cast<float>(width("W"));
        lh = static_cast<float>(static_cast<int>(1.2 * width("W")));
        for (int i = 0; i < 3; ++i) widths[i] = width(kLines[i]);
    }
    float bandTop() const { return 5.5f * lh; }
    // The line's pen point; lines run bottom-up from line 2.
    float lineY(int line) const { return my + (2 - line + 0.5f) * lh; }
};

class SkyOverlayPixels : public ::testing::Test {
protected:
    // Runs the scene program once for the whole suite and keeps its exit status, log and both
    // screenshots in statics that every test reads.
    static void SetUpTestSuite() {
        dir_ = new testsupport::TempDir;
        status_ = testsupport::runProgram(
            {SKY_OVERLAY_SCENE_PROGRAM, "--out", dir_->file("shot.png"), "--replaced", dir_->file("second.png")},
            dir_->file("scene.log"), output_);
        testsupport::readScreenshot(dir_->file("shot.png"), shot_);
        testsupport::readScreenshot(dir_->file("second.png"), second_);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    // Each test stops before reading pixels if the program failed or a screenshot's size differs
    // from the layout's, because at() computes its index from that size.
    void SetUp() override {
        ASSERT_EQ(status_, 0) << output_;
        ASSERT_EQ(shot_.width, kWidth);
        ASSERT_EQ(shot_.height, kHeight);
        ASSERT_EQ(second_.width, kWidth);
    }

    // Whether (x, y) lies within a planet's square, with a margin.
    static bool onPlanet(int x, int y, const Planet& p, float margin) {
        // The square is centred on the projected centre and reaches half the projected size plus
        // the margin in each direction.
        const Vec3 c = project(p.position);
        const float half = projectedHalfSize(p) + margin;
        return std::abs(x - c.x) <= half && std::abs(y - c.y) <= half;
    }

    static inline testsupport::TempDir* dir_ = nullptr;
    static inline int status_ = -1;
    static inline std::string output_;
    static inline Picture shot_, second_;
    OverlayGeometry g;
};

// Looks for the text "GL error" anywhere in the program's captured output.
TEST_F(SkyOverlayPixels, NoGlErrorIsReported) { EXPECT_EQ(output_.find("GL error"), std::string::npos) << output_; }

TEST_F(SkyOverlayPixels, TheBandIsHalfTransparentBlueVioletOverBlack) {
    // Right of the text, across the band's height and at its edges.
    const int top = static_cast<int>(g.bandTop());
    for (const Picture* picture : {&shot_, &second_}) {
        // Samples at 400 and 600, to the right of the text, and 2 pixels inside the right margin,
        // which is x 758.
        for (int x : {400, 600, kWidth - static_cast<int>(g.mx) - 2}) {
            // Samples one pixel above the bottom margin, midway up the band and 2 pixels below the
            // band top.
            for (int y : {static_cast<int>(g.my) + 1, (top + static_cast<int>(g.my)) / 2, top - 2}) {
                // Half-transparent blue-violet over black reads as 25,0,102, and each channel may
                // differ by 2.
                EXPECT_TRUE(near(picture->at(x, y), 25, 0, 102, 2)) << x << "," << y << ": " << show(picture->at(x, y));
            }
        }
        // Just outside each edge the window is black.
        for (auto [x, y] : {std::pair{600, top + 2}, std::pair{600, static_cast<int>(g.my) - 2},
                            std::pair{static_cast<int>(g.mx) - 2, 50}, std::pair{kWidth - static_cast<int>(g.mx) + 2, 50}})
            EXPECT_EQ(picture->at(x, y), (Rgb{0, 0, 0})) << x << "," << y;
    }
}

TEST_F(SkyOverlayPixels, EachLineIsWhiteOnItsOwnRowsBottomUp) {
    // A line's capitals stand within one line height above its pen point, so
    // the rows of the three lines do not overlap.
    const int left = static_cast<int>(g.mx + g.cw);
    // The text starts one character width inside the left margin. Each line is scanned from its
    // pen point up one line height, and from 5 pixels left of the text to the middle of the
    // window.
    for (int line = 0; line < 3; ++line) {
        SCOPED_TRACE(kLines[line]);
        int rightmost = -1;
        for (int y = static_cast<int>(g.lineY(line)); y < static_cast<int>(g.lineY(line) + g.lh); ++y)
            for (int x = left - 5; x < kWidth / 2; ++x)
                if (white(shot_.at(x, y))) rightmost = std::max(rightmost, x);
        // Without any white pixel, the width comparison below would mean nothing.
        ASSERT_GE(rightmost, 0) << "no white text";
        // The line's own text, by its width.
        EXPECT_NEAR(rightmost, left + g.widths[line], 4);
    }
}

TEST_F(SkyOverlayPixels, BothPlanetsShowTheirColourAtTheirCentres) {
    for (const Planet& p : kFirstPlanets) {
        const Vec3 c = project(p.position);
        // Requires the whole planet square to lie above the band, so the overlay cannot tint the
        // centre pixel.
        ASSERT_GT(c.y, g.bandTop() + projectedHalfSize(p));
        const Rgb seen = shot_.at(static_cast<int>(c.x), static_cast<int>(c.y));
        EXPECT_TRUE(near(seen, p.r, p.g, p.b, 3)) << p.texture << ": " << show(seen);
    }
}

TEST_F(SkyOverlayPixels, AboveTheBandAllElseIsBlack) {
    // Starts 2 pixels above the band top to skip the band's edge row.
    const int top = static_cast<int>(g.bandTop()) + 2;
    int checked = 0;
    for (int y = top; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 7) {
            // A 2-pixel margin skips the blended rim of each planet square.
            if (onPlanet(x, y, kFirstPlanets[0], 2) || onPlanet(x, y, kFirstPlanets[1], 2)) continue;
            ASSERT_EQ(shot_.at(x, y), (Rgb{0, 0, 0})) << x << "," << y;
            ++checked;
        }
    // Requiring over 5000 checked points catches a band top or planet squares that leave too few
    // sky points to test.
    EXPECT_GT(checked, 5000);
}

TEST_F(SkyOverlayPixels, ASecondSectorShowsOnlyItsOwnPlanet) {
    const Vec3 c = project(kSecondPlanet.position);
    const Rgb seen = second_.at(static_cast<int>(c.x), static_cast<int>(c.y));
    EXPECT_TRUE(near(seen, kSecondPlanet.r, kSecondPlanet.g, kSecondPlanet.b, 3)) << show(seen);
    for (const Planet& p : kFirstPlanets) {
        // The first sector's planet centres must now be black, which shows the old planets are
        // gone rather than drawn under the new one.
        const Vec3 old = project(p.position);
        EXPECT_EQ(second_.at(static_cast<int>(old.x), static_cast<int>(old.y)), (Rgb{0, 0, 0})) << p.texture;
    }
    const int top = static_cast<int>(g.bandTop()) + 2;
    // Every seventh row and column above the band must be black, except inside the new planet's
    // square.
    for (int y = top; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 7)
            if (!onPlanet(x, y, kSecondPlanet, 2)) ASSERT_EQ(second_.at(x, y), (Rgb{0, 0, 0})) << x << "," << y;
}

}  // namespace

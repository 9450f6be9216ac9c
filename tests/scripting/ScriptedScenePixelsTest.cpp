// Runs scripted_scene and reads its picture back: the capital ship fills the
// centre where the glide ended, the caption's band tints the bottom of the
// window, and no GL error was reported.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ShotProgramTest.h"

namespace {

using testsupport::Rgb;
using testsupport::showRgb;

class ScriptedScenePixels : public testsupport::ShotProgramTest<ScriptedScenePixels> {
public:
    static const char* program() { return SCRIPTED_SCENE_PROGRAM; }
    static constexpr int kShotWidth = 640;
    static constexpr int kShotHeight = 480;
};

TEST_F(ScriptedScenePixels, NoGlErrorIsReported) { EXPECT_EQ(output_.find("GL error"), std::string::npos) << output_; }

// The glide ends 120 units behind the bastion, looking at it: its lit hull
// covers the middle of the picture.
TEST_F(ScriptedScenePixels, TheCapitalShipFillsTheCentre) {
    for (auto [x, y] : {std::pair{320, 240}, std::pair{300, 250}, std::pair{340, 230}}) {
        const Rgb c = at(x, y);
        EXPECT_GT(c[0] + c[1] + c[2], 60) << x << "," << y << ": " << showRgb(c);
    }
}

// At the glide's end the ship is seen from close by; from where the glide
// began, 1000 units off, it would cover a few hundred pixels.
TEST_F(ScriptedScenePixels, TheGlideEndedCloseToTheShip) {
    int lit = 0;
    for (int y = 100; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const Rgb c = at(x, y);
            lit += c[0] + c[1] + c[2] > 60;
        }
    EXPECT_GT(lit, 8000);
    EXPECT_LT(lit, 40000);
}

// The caption's band: translucent blue-violet, over black space at the
// window's lower corners.
TEST_F(ScriptedScenePixels, TheCaptionBandTintsTheBottom) {
    for (auto [x, y] : {std::pair{40, 30}, std::pair{600, 30}}) {
        const Rgb c = at(x, y);
        EXPECT_GT(c[2], c[0] + 40) << x << "," << y << ": " << showRgb(c);
        EXPECT_GT(c[2], c[1] + 40) << x << "," << y << ": " << showRgb(c);
    }
    // Above the band the corners are black space.
    for (auto [x, y] : {std::pair{5, 470}, std::pair{634, 470}}) EXPECT_EQ(at(x, y), (Rgb{0, 0, 0})) << x << "," << y;
}

}  // namespace

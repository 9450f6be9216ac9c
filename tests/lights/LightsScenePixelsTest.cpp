// Runs lights_scene with dynamic lights on and off and checks the screenshots.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/support/Screenshot.h"
#include "tests/support/TestSupport.h"

namespace {

struct Picture : testsupport::Screenshot {
    // Mean colour of the 9 x 9 pixels around (x, y), y counted from the top.
    std::array<int, 3> around(int x, int y) const {
        std::array<int, 3> sum{};
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                for (int c = 0; c < 3; ++c)
                    sum[c] += rgb[(static_cast<size_t>(y + dy) * width + (x + dx)) * 3 + c];
        for (int& s : sum) s /= 81;
        return sum;
    }
};

// Runs the scene; returns its exit status and leaves its output in `output`.
int runScene(const testsupport::TempDir& dir, const std::string& shot, bool dynamicLights,
             std::string& output) {
    const std::string log = dir.file(shot + ".log");
    std::vector<std::string> args = {LIGHTS_SCENE_PROGRAM, "--out", dir.file(shot)};
    if (!dynamicLights) args.push_back("--no-dynamic-lights");
    return testsupport::runProgram(args, log, output);
}

int brightness(const std::array<int, 3>& c) { return c[0] + c[1] + c[2]; }

// Screen spots (from the top left) of the box's faces in the 640 x 480 shot.
constexpr int kLeftFace[2] = {260, 270};   // beside the red local light, away from the sun
constexpr int kRightFace[2] = {380, 270};  // toward the sun
constexpr int kTopFace[2] = {320, 160};

TEST(LightsScenePixels, TheSunTintsItsFaceAndTheLocalLightReddensOnlyTheFaceNearIt) {
    testsupport::TempDir dir;
    std::string output;
    ASSERT_EQ(runScene(dir, "on.png", true, output), 0) << output;
    EXPECT_EQ(output.find("GL error"), std::string::npos) << output;
    ASSERT_EQ(runScene(dir, "off.png", false, output), 0) << output;
    EXPECT_EQ(output.find("GL error"), std::string::npos) << output;

    Picture on, off;
    ASSERT_TRUE(testsupport::readScreenshot(dir.file("on.png"), on));
    ASSERT_TRUE(testsupport::readScreenshot(dir.file("off.png"), off));
    ASSERT_EQ(on.width, 640);
    ASSERT_EQ(on.height, 480);

    for (const Picture* shot : {&on, &off}) {
        EXPECT_EQ(shot->around(8, 8), (std::array<int, 3>{0, 0, 0})) << "background corner";
        EXPECT_EQ(shot->around(631, 471), (std::array<int, 3>{0, 0, 0})) << "background corner";
    }

    const auto sunFace = on.around(kRightFace[0], kRightFace[1]);
    const auto shadedFace = off.around(kLeftFace[0], kLeftFace[1]);
    // Yellow: red and green well above blue.
    EXPECT_GT(sunFace[0], sunFace[2] + 60) << sunFace[0] << "," << sunFace[1] << "," << sunFace[2];
    EXPECT_GT(sunFace[1], sunFace[2] + 60) << sunFace[0] << "," << sunFace[1] << "," << sunFace[2];
    EXPECT_GT(brightness(sunFace), 2 * brightness(shadedFace));

    const auto redFace = on.around(kLeftFace[0], kLeftFace[1]);
    EXPECT_GT(redFace[0], redFace[1] + 60) << redFace[0] << "," << redFace[1] << "," << redFace[2];
    EXPECT_GT(redFace[0], redFace[2] + 60) << redFace[0] << "," << redFace[1] << "," << redFace[2];
    // With dynamic lights off the same face is grey.
    EXPECT_LT(std::abs(shadedFace[0] - shadedFace[1]), 12);
    EXPECT_LT(std::abs(shadedFace[0] - shadedFace[2]), 12);
    EXPECT_GT(brightness(shadedFace), 0) << "the fill light still reaches it";

    // The faces away from the local light look the same in both shots.
    for (const int* spot : {kRightFace, kTopFace}) {
        const auto a = on.around(spot[0], spot[1]);
        const auto b = off.around(spot[0], spot[1]);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], 2) << "face at " << spot[0] << "," << spot[1];
    }
}

}  // namespace

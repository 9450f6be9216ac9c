// Runs briefing_shot and reads its picture back: the grid, the x axis, the
// rings, a red and a blue model, white names under the rings in front of
// the camera and none for the point behind it, and no GL error.
#include <gtest/gtest.h>

#include <string>

#include "tests/briefing/BriefingShotLayout.h"
#include "tests/support/ShotProgramTest.h"

namespace {

using namespace briefingshot;
using testsupport::Rgb;

class BriefingShotPixels : public testsupport::ShotProgramTest<BriefingShotPixels> {
public:
    static const char* program() { return BRIEFING_SHOT_PROGRAM; }
    static constexpr int kShotWidth = kWidth;
    static constexpr int kShotHeight = kHeight;

protected:
    // Pixels within the box of half-size (dx, dy) around (x, y) that pass.
    template <class Test>
    static int count(const Vec3& centre, int dx, int dy, Test test) {
        int n = 0;
        for (int y = static_cast<int>(centre.y) - dy; y <= static_cast<int>(centre.y) + dy; ++y)
            for (int x = static_cast<int>(centre.x) - dx; x <= static_cast<int>(centre.x) + dx; ++x)
                if (at(x, y)[0] >= 0 && test(at(x, y))) ++n;
        return n;
    }
    static bool white(const Rgb& c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; }
};

TEST_F(BriefingShotPixels, NoGlErrorIsReported) { EXPECT_EQ(output_.find("GL error"), std::string::npos) << output_; }

// Grid lines in dark green, the x axis in red, the y axis in yellow.
TEST_F(BriefingShotPixels, GridAndAxes) {
    auto gridGreen = [](const Rgb& c) { return c[0] < 30 && c[1] > 100 && c[1] < 160 && c[2] < 30; };
    auto red = [](const Rgb& c) { return c[0] > 200 && c[1] < 40 && c[2] < 40; };
    auto yellow = [](const Rgb& c) { return c[0] > 200 && c[1] > 200 && c[2] < 40; };
    for (const Vec3& p : {Vec3(100, 0, 1000), Vec3(-700, 0, 600), Vec3(600, 0, 1100)}) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.z));
        EXPECT_GT(count(windowPoint(p), 2, 2, gridGreen), 0);
    }
    for (const Vec3& p : {Vec3(-150, 0, 0), Vec3(120, 0, 0)}) {
        SCOPED_TRACE(std::to_string(p.x));
        EXPECT_GT(count(windowPoint(p), 2, 2, red), 0);
    }
    EXPECT_GT(count(windowPoint(Vec3(0, 150, 0)), 2, 2, yellow), 0);
    // Between the lines the plane is black.
    EXPECT_EQ(count(windowPoint(Vec3(-100, 0, 700)), 3, 3, gridGreen), 0);
}

// The rings in bright green at their radius around each centre.
TEST_F(BriefingShotPixels, RingsInGreen) {
    auto ringGreen = [](const Rgb& c) { return c[0] < 40 && c[1] > 200 && c[2] < 40; };
    for (const Vec3& centre : {kAlpha, kBravo}) {
        for (const Vec3& edge : {Vec3(kRadius, 0, 0), Vec3(-kRadius, 0, 0), Vec3(0, 0, kRadius)}) {
            SCOPED_TRACE(std::to_string(centre.x) + " " + std::to_string(edge.x) + "," + std::to_string(edge.z));
            EXPECT_GT(count(windowPoint(centre + edge), 2, 2, ringGreen), 0);
        }
        EXPECT_EQ(count(windowPoint(centre), 2, 2, ringGreen), 0);
    }
}

// The enemy beside Alpha drawn red, the friend beside Bravo blue.
TEST_F(BriefingShotPixels, ARedAndABlueModel) {
    auto red = [](const Rgb& c) { return c[0] > 150 && c[1] < 60 && c[2] < 60; };
    auto blue = [](const Rgb& c) { return c[2] > 150 && c[0] < 60 && c[1] < 60; };
    EXPECT_GT(count(windowPoint(kAlpha + kShipOffset), 12, 12, red), 5);
    EXPECT_EQ(count(windowPoint(kAlpha + kShipOffset), 12, 12, blue), 0);
    EXPECT_GT(count(windowPoint(kBravo + kShipOffset), 12, 12, blue), 5);
    EXPECT_EQ(count(windowPoint(kBravo + kShipOffset), 12, 12, red), 0);
}

// Each name in white about 40 pixels under its ring's centre; the point
// behind the camera has none, so no white is drawn anywhere else.
TEST_F(BriefingShotPixels, LabelsUnderTheRingsInFront) {
    int inLabels = 0;
    for (const Vec3& centre : {kAlpha, kBravo}) {
        const Vec3 label = windowPoint(centre) - Vec3(0, 40, 0);
        const int n = count(label, 30, 10, white);
        EXPECT_GT(n, 5) << centre.x;
        inLabels += n;
        // Nothing white at the centre itself.
        EXPECT_EQ(count(windowPoint(centre), 4, 4, white), 0);
    }
    EXPECT_EQ(count(Vec3(kWidth / 2, kHeight / 2, 0), kWidth, kHeight, white), inLabels);
}

}  // namespace

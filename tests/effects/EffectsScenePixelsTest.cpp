// Runs effects_scene and checks its screenshots where the layout puts things.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/effects/EffectsSceneLayout.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace effectsscene;
using Rgb = std::array<int, 3>;

// Sampling helper over a screenshot, whose rgb the index reads as three bytes per pixel in rows of
// width, with row 0 at the top; window points must lie at least r pixels inside the picture.
struct Picture : testsupport::Screenshot {
    // Mean colour of the (2r+1)^2 pixels around window point p (y up).
    Rgb around(const Vec3& p, int r = 2) const {
        const int x = static_cast<int>(p.x);
        // Window y counts up from the bottom but rows count down from the top, so the point is
        // flipped: p.y = 8 in a 480-high shot reads row 471.
        const int y = height - 1 - static_cast<int>(p.y);
        Rgb sum{};
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                for (int c = 0; c < 3; ++c)
                    sum[c] += rgb[(static_cast<size_t>(y + dy) * width + (x + dx)) * 3 + c];
        // Integer division truncates the mean, e.g. 25 samples summing to 4 give 0, which is why a
        // black area compares exactly equal to {0, 0, 0}.
        for (int& s : sum) s /= (2 * r + 1) * (2 * r + 1);
        return sum;
    }
};

// Runs the scene; returns its exit status and leaves its output in `output`.
int runScene(const testsupport::TempDir& dir, const std::string& shot, bool coverSun, std::string& output) {
    // Each run keeps its own log beside its screenshot, named after the shot.
    const std::string log = dir.file(shot + ".log");
    std::vector<std::string> args = {EFFECTS_SCENE_PROGRAM, "--out", dir.file(shot)};
    // Only the third run passes --cover-sun; its screenshot is the one the tests expect to show no
    // flare glow.
    if (coverSun) args.push_back("--cover-sun");
    return testsupport::runProgram(args, log, output);
}

// Channel sum, from 0 for black to 765 for white; thresholds below like 3 * 100 mean a mean
// channel of 100.
int brightness(const Rgb& c) { return c[0] + c[1] + c[2]; }

std::string show(const Rgb& c) {
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

// Where the flame of engine i shows: a little behind its engine point.
Vec3 flameSpot(int i) { return project(shipPoint(kEngines[i] + Vec3(0, 0, -0.4f))); }

// The scene program runs three times once for the whole suite; every test reads the same static
// results, so none of them may change them.
class EffectsScenePixels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The folder lives on the heap because it must outlive SetUpTestSuite and is deleted only
        // in TearDownTestSuite.
        dir_ = new testsupport::TempDir;
        std::string output;
        // output is reused for every run and copied out after each, so each slot holds only its
        // own run's text.
        status_[0] = runScene(*dir_, "flare.png", false, output);
        output_[0] = output;
        status_[1] = runScene(*dir_, "again.png", false, output);
        output_[1] = output;
        status_[2] = runScene(*dir_, "covered.png", true, output);
        output_[2] = output;
        // Each picture test asserts rgb is not empty before sampling, so one missing screenshot
        // fails those tests instead of reading out of range.
        testsupport::readScreenshot(dir_->file("flare.png"), flare_);
        testsupport::readScreenshot(dir_->file("again.png"), again_);
        testsupport::readScreenshot(dir_->file("covered.png"), covered_);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static inline testsupport::TempDir* dir_ = nullptr;
    // -1 marks a run that never reported a status, so EveryRunSucceedsWithoutGlErrors fails if
    // SetUpTestSuite did not run.
    static inline int status_[3] = {-1, -1, -1};
    static inline std::string output_[3];
    static inline Picture flare_, again_, covered_;
};

TEST_F(EffectsScenePixels, EveryRunSucceedsWithoutGlErrors) {
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The run's output is printed on failure so the cause of a non-zero exit shows in the test
        // log.
        EXPECT_EQ(status_[i], 0) << output_[i];
        EXPECT_EQ(output_[i].find("GL error"), std::string::npos) << output_[i];
    }
    for (const Picture* shot : {&flare_, &again_, &covered_}) {
        EXPECT_EQ(shot->width, kWidth);
        EXPECT_EQ(shot->height, kHeight);
    }
}

TEST_F(EffectsScenePixels, BackgroundIsBlackInTheCornerAwayFromTheSun) {
    ASSERT_FALSE(flare_.rgb.empty());
    ASSERT_FALSE(covered_.rgb.empty());
    // Window (632, 8) is the bottom-right corner, diagonally opposite the sun in the upper left.
    EXPECT_EQ(flare_.around(Vec3(kWidth - 8, 8, 0)), (Rgb{0, 0, 0}));
    EXPECT_EQ(covered_.around(Vec3(kWidth - 8, 8, 0)), (Rgb{0, 0, 0}));
    // The top-right corner is checked only in the covered shot.
    EXPECT_EQ(covered_.around(Vec3(kWidth - 8, kHeight - 8, 0)), (Rgb{0, 0, 0}));
}

TEST_F(EffectsScenePixels, HullFaceTowardTheSunTakesItsColour) {
    for (const Picture* shot : {&flare_, &covered_}) {
        ASSERT_FALSE(shot->rgb.empty());
        // Each face is sampled over 5 x 5 pixels around its projected centre.
        const Rgb lit = shot->around(project(hullFaceTowardSun()));
        const Rgb away = shot->around(project(hullFaceAway()));
        // The sun is yellow: red and green well above blue.
        EXPECT_GT(lit[0], lit[2] + 40) << show(lit);
        EXPECT_GT(lit[1], lit[2] + 30) << show(lit);
        // The sunward face must be more than twice as bright as the face turned toward the eye,
        // yet that face must not be pure black.
        EXPECT_GT(brightness(lit), 2 * brightness(away)) << show(lit) << " vs " << show(away);
        EXPECT_GT(brightness(away), 0) << "the ambient light still shows the face";
    }
}

TEST_F(EffectsScenePixels, SunGlowsAndTheFlareLineShowsUntilOnePixelCoversTheSun) {
    ASSERT_FALSE(flare_.rgb.empty());
    ASSERT_FALSE(covered_.rgb.empty());
    // r = 1 averages 3 x 3 pixels at the sun; every channel above 200 means a near-white glow.
    const Rgb sun = flare_.around(project(kSun), 1);
    for (int c = 0; c < 3; ++c) EXPECT_GT(sun[c], 200) << show(sun);

    // t = 1.56 lies past the window centre (t = 1) on the side away from the sun;
    // FlareElementsTest expects a BigGlow coloured (0.8, 0.5, 0.1) there, hence the orange checks.
    const Vec3 glowSpot = flarePointAt(1.56f);
    const Rgb glow = flare_.around(glowSpot);
    EXPECT_GT(brightness(glow), 90) << show(glow);
    // The glow there is orange: more red than green, more green than blue.
    EXPECT_GT(glow[0], glow[1]) << show(glow);
    EXPECT_GT(glow[1], glow[2]) << show(glow);

    // One opaque pixel in front of the sun hides the whole flare.
    EXPECT_EQ(covered_.around(glowSpot), (Rgb{0, 0, 0}));
    // r = 0 reads the single covered pixel; its sum must stay under 300.
    const Rgb coveredSun = covered_.around(project(kSun), 0);
    EXPECT_LT(brightness(coveredSun), 3 * 100) << show(coveredSun);
}

TEST_F(EffectsScenePixels, BothEnginesOfOneShipFrameShowAFlame) {
    for (const Picture* shot : {&flare_, &covered_}) {
        ASSERT_FALSE(shot->rgb.empty());
        // r = 1 takes 3 x 3 pixels around each flame spot, at local z -1.4, 0.4 behind each
        // engine.
        const Rgb upper = shot->around(flameSpot(0), 1);
        const Rgb lower = shot->around(flameSpot(1), 1);
        for (const Rgb& flame : {upper, lower}) {
            EXPECT_GT(brightness(flame), 300) << show(flame);
            // The blue outer cone over the pale inner one.
            EXPECT_GT(flame[2], 150) << show(flame);
        }
    }
    // Without the flare the two flames look alike.
    const Rgb upper = covered_.around(flameSpot(0), 1);
    const Rgb lower = covered_.around(flameSpot(1), 1);
    // Each channel of the two flames must agree within 30.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(upper[c], lower[c], 30) << show(upper) << " vs " << show(lower);
    // Between the engines there is no flame.
    const Vec3 between = project(shipPoint(Vec3(0, 0, -1.4f)));
    EXPECT_LT(brightness(covered_.around(between, 1)), 30);
}

TEST_F(EffectsScenePixels, SmokeIsGreyAtTheEmitterAndAbsentFarFromIt) {
    ASSERT_FALSE(covered_.rgb.empty());
    const Rgb smoke = covered_.around(project(kSmoke));
    // Grey means bright with all three channels within 12 of red.
    EXPECT_GT(brightness(smoke), 3 * 100) << show(smoke);
    EXPECT_NEAR(smoke[0], smoke[1], 12) << show(smoke);
    EXPECT_NEAR(smoke[0], smoke[2], 12) << show(smoke);
    EXPECT_EQ(covered_.around(project(kNoSmoke)), (Rgb{0, 0, 0}));
    // Under the flare's glow the smoke still stands out.
    const Rgb lit = flare_.around(project(kSmoke));
    // The smoke must beat the empty spot by a channel sum of more than 150 even where the flare
    // adds light to both.
    EXPECT_GT(brightness(lit), brightness(flare_.around(project(kNoSmoke))) + 150) << show(lit);
}

TEST_F(EffectsScenePixels, TwoRunsDrawTheSamePicture) {
    ASSERT_FALSE(flare_.rgb.empty());
    ASSERT_EQ(flare_.rgb.size(), again_.rgb.size());
    // The whole buffers are compared first; the spot checks then show which samples differ if they
    // do not match.
    EXPECT_TRUE(flare_.rgb == again_.rgb);
    for (const Vec3& spot : {project(kSmoke), flameSpot(0), flameSpot(1), flarePointAt(1.56f)})
        EXPECT_EQ(flare_.around(spot), again_.around(spot));
}

}  // namespace

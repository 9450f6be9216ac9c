// Runs hud_scene and reads its screenshots back where the layout puts things.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/hud/HudSceneLayout.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace hudscene;
using Rgb = std::array<int, 3>;

std::string show(const Rgb& c) {
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

bool near(const Rgb& a, const Rgb& b, int tolerance = 12) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

struct Picture : testsupport::Screenshot {
    // The pixel at window point (x, y), y up.
    Rgb at(int x, int y) const {
        const size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // Whether a pixel within r of (x, y) has colour c.
    bool hasNear(float x, float y, int r, const Rgb& c, int tolerance = 12) const {
        const int cx = static_cast<int>(x), cy = static_cast<int>(y);
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (near(at(cx + dx, cy + dy), c, tolerance)) return true;
        return false;
    }
    // Pixels of colour c in the box [x0, x1] x [y0, y1].
    int count(int x0, int y0, int x1, int y1, const Rgb& c, int tolerance = 12) const {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += near(at(x, y), c, tolerance);
        return n;
    }
};

// One run of hud_scene: the screenshot it saves into the test's folder, and
// how.
struct SceneRun {
    std::string shot;
    bool turret = false;
    std::string size;
    std::vector<std::string> more;
};

struct SceneResult {
    int status = -1;
    std::string output;
};

// Runs that go at once: each is a program of its own that spends most of a
// second (under the sanitizers) starting, loading and drawing one frame,
// and a test of several dozen of them one after another would take minutes
// on a machine busy with other tests. ctest counts each test of these as
// that many (tests/hud/CMakeLists.txt).
constexpr size_t kScenesAtOnce = 4;

std::vector<SceneResult> runScenes(const testsupport::TempDir& dir, const std::vector<SceneRun>& runs) {
    std::vector<SceneResult> results(runs.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < runs.size(); i = next++) {
            const SceneRun& r = runs[i];
            std::vector<std::string> args = {HUD_SCENE_PROGRAM, "--out", dir.file(r.shot)};
            if (r.turret) args.push_back("--turret");
            if (!r.size.empty()) args.insert(args.end(), {"--size", r.size});
            args.insert(args.end(), r.more.begin(), r.more.end());
            results[i].status = testsupport::runProgram(args, dir.file(r.shot + ".log"), results[i].output);
        }
    };
    std::vector<std::thread> workers;
    for (size_t k = 0; k < std::min(kScenesAtOnce, runs.size()); ++k) workers.emplace_back(work);
    for (std::thread& w : workers) w.join();
    return results;
}

// Fixture picture colours (tests/hud/HudTestSupport.cpp).
const Rgb kCrosshairUnlimited{255, 128, 0};
const Rgb kCrosshairTurret{0, 255, 255};
const Rgb kFuel{255, 160, 64};
const Rgb kEnergy{64, 160, 255};
// Side colours of ships seen by the player.
const Rgb kRed{255, 0, 0};
const Rgb kBlue{0, 0, 255};
const Rgb kGrey{128, 128, 128};
// The demo Dart's lock marks.
const Rgb kLockMark{255, 217, 51};
// The off-screen arrow, a picture of 16 x 16.
const Rgb kArrow{0, 160, 0};
const Rgb kBlack{0, 0, 0};

// The ship's display in windows of other shapes, each shown in a mode of
// its own size: one of 32:9 and the two smallest the game meets.
struct Shape {
    const char* size;
    int width, height;
};
constexpr Shape kShapes[] = {{"1280x360", 1280, 360}, {"640x480", 640, 480}, {"600x400", 600, 400}};
constexpr int kShapeCount = sizeof kShapes / sizeof kShapes[0];

class HudScenePixels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new testsupport::TempDir;
        std::vector<SceneRun> runs = {{"hud.png", false, "", {}}, {"turret.png", true, "", {}}};
        for (const Shape& shape : kShapes)
            runs.push_back({std::string("shape") + shape.size + ".png", false, shape.size, {}});
        const std::vector<SceneResult> results = runScenes(*dir_, runs);
        for (int i = 0; i < 2; ++i) {
            status_[i] = results[i].status;
            output_[i] = results[i].output;
        }
        testsupport::readScreenshot(dir_->file("hud.png"), ship_);
        testsupport::readScreenshot(dir_->file("turret.png"), turret_);
        for (int i = 0; i < kShapeCount; ++i) {
            shapeStatus_[i] = results[2 + i].status;
            shapeOutput_[i] = results[2 + i].output;
            testsupport::readScreenshot(dir_->file(runs[2 + i].shot), shapes_[i]);
        }
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static inline testsupport::TempDir* dir_ = nullptr;
    static inline int status_[2] = {-1, -1};
    static inline std::string output_[2];
    static inline Picture ship_, turret_;
    static inline int shapeStatus_[kShapeCount] = {};
    static inline std::string shapeOutput_[kShapeCount];
    static inline Picture shapes_[kShapeCount];
};

TEST_F(HudScenePixels, EveryRunSucceedsWithoutGlErrors) {
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(status_[i], 0) << output_[i];
        EXPECT_EQ(output_[i].find("GL error"), std::string::npos) << output_[i];
    }
    EXPECT_EQ(ship_.width, kWidth);
    EXPECT_EQ(ship_.height, kHeight);
    EXPECT_EQ(turret_.width, kWidth);
    for (int i = 0; i < kShapeCount; ++i) {
        SCOPED_TRACE(kShapes[i].size);
        EXPECT_EQ(shapeStatus_[i], 0) << shapeOutput_[i];
        EXPECT_EQ(shapeOutput_[i].find("GL error"), std::string::npos) << shapeOutput_[i];
        EXPECT_EQ(shapes_[i].width, kShapes[i].width);
        EXPECT_EQ(shapes_[i].height, kShapes[i].height);
    }
}

bool lit(const Rgb& c) { return c[0] + c[1] + c[2] > 30; }

// A window of 32:9 is sized by its height, as a 16:9 window of that height
// would be: the radar's rings (radius 40 · 640 / 800 there) stay round
// around (W/2, 0.15·H), and nothing of the radar or the two status displays
// with their shield bars reaches the bottom edge (the weapons block, at the
// right, sits on it by design).
TEST_F(HudScenePixels, AWindowOf32To9KeepsTheRadarAndTheStatusDisplaysWhole) {
    const Picture& wide = shapes_[0];
    ASSERT_EQ(wide.width, 1280);
    const Rgb radar{77, 217, 102};
    int left = wide.width, right = -1, bottom = wide.height, top = -1;
    for (int y = 0; y < wide.height / 2; ++y)
        for (int x = wide.width / 2 - 120; x <= wide.width / 2 + 120; ++x)
            if (near(wide.at(x, y), radar, 20)) {
                left = std::min(left, x), right = std::max(right, x);
                bottom = std::min(bottom, y), top = std::max(top, y);
            }
    ASSERT_GE(right, 0) << "no radar";
    EXPECT_NEAR((left + right) / 2.0f, wide.width / 2.0f, 1.5f);
    EXPECT_NEAR((bottom + top) / 2.0f, 0.15f * wide.height, 1.5f);
    EXPECT_NEAR(right - left, top - bottom, 2) << "round";
    EXPECT_NEAR(right - left, 64, 4);
    EXPECT_GE(bottom, 2);

    // Each status display's lowest row is its rear shield bar, clear of
    // the edge.
    for (float centre : {0.29f * wide.width, 0.71f * wide.width}) {
        SCOPED_TRACE(centre);
        int lowest = -1;
        for (int y = 0; y < wide.height / 2 && lowest < 0; ++y)
            for (int x = static_cast<int>(centre) - 60; x <= static_cast<int>(centre) + 60; ++x)
                if (lit(wide.at(x, y))) {
                    lowest = y;
                    break;
                }
        EXPECT_GE(lowest, 2);
        EXPECT_LT(lowest, 0.15f * wide.height - 20.0f);
    }
    int onTheEdge = 0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < static_cast<int>(0.82f * wide.width); ++x) onTheEdge += lit(wide.at(x, y));
    EXPECT_EQ(onTheEdge, 0);
}

// In the smallest windows the weapons block shows all its lines, gun,
// missiles and decoys, and the decoy icon whole (fixture colour), none cut
// by the bottom edge.
TEST_F(HudScenePixels, TheSmallestWindowsShowEveryLineOfTheWeaponsBlock) {
    const Rgb decoy{100, 200, 200};
    for (int i = 1; i < kShapeCount; ++i) {
        const Picture& shot = shapes_[i];
        SCOPED_TRACE(kShapes[i].size);
        ASSERT_EQ(shot.width, kShapes[i].width);
        const int x0 = static_cast<int>(0.82f * shot.width);
        // Rows holding text (the fixture's yellow text colour) below the
        // navigation line, bottom up.
        std::vector<int> rows;
        for (int y = 0; y < shot.height / 2 - 30; ++y) {
            bool any = false;
            for (int x = x0; x < shot.width && !any; ++x) {
                const Rgb c = shot.at(x, y);
                any = c[0] > 90 && c[1] > 90 && c[2] * 2 < c[0];
            }
            if (any) rows.push_back(y);
        }
        // Lines are runs of rows with gaps of at least three rows between.
        std::vector<std::pair<int, int>> lines;
        for (int y : rows) {
            if (lines.empty() || y - lines.back().second > 3)
                lines.push_back({y, y});
            else
                lines.back().second = y;
        }
        EXPECT_EQ(lines.size(), 3u) << "gun, missile and decoy lines";
        if (lines.size() != 3u) continue;
        EXPECT_GE(lines.front().first, 1) << "the decoy line is cut";
        for (const auto& line : lines) EXPECT_GE(line.second - line.first, 7) << line.first;
        EXPECT_EQ(shot.count(x0 - 2, 0, x0 + 20, shot.height / 2, decoy, 16), 16 * 16) << "the decoy icon";
    }
}

TEST_F(HudScenePixels, TheCrosshairOfTheSelectedGunSitsAtTheCentre) {
    ASSERT_FALSE(ship_.rgb.empty());
    ASSERT_FALSE(turret_.rgb.empty());
    // Mass drivers never run dry; a turret always shows the all-guns picture.
    EXPECT_TRUE(near(ship_.at(400, 300), kCrosshairUnlimited)) << show(ship_.at(400, 300));
    EXPECT_TRUE(near(turret_.at(400, 300), kCrosshairTurret)) << show(turret_.at(400, 300));
}

TEST_F(HudScenePixels, EveryBlipShowsInItsSideColourAtItsRadarPoint) {
    ASSERT_FALSE(ship_.rgb.empty());
    struct Blip {
        Vec3 at;
        Rgb color;
    };
    for (const Blip& b : {Blip{kEnemy, kRed}, Blip{kFriend, kBlue}, Blip{kNeutral, kGrey}}) {
        float x = 0, y = 0;
        radarPointOf(b.at, &x, &y);
        SCOPED_TRACE(show(b.color));
        EXPECT_TRUE(ship_.hasNear(x, y, 1, b.color, 20)) << x << "," << y << ": " << show(ship_.at(int(x), int(y)));
    }
    // Nothing of the player at the radar's centre (its own place).
    EXPECT_FALSE(ship_.hasNear(kRadarX, kRadarY, 1, kBlue, 20));
}

TEST_F(HudScenePixels, TheEnemyCarriesRedCornersAndTheLockMarks) {
    ASSERT_FALSE(ship_.rgb.empty());
    // The enemy shows ahead and to the right of the centre.
    const int red = ship_.count(480, 300, 620, 420, kRed, 10);
    const int marks = ship_.count(480, 300, 620, 420, kLockMark, 16);
    EXPECT_GT(red, 8) << "corner brackets";
    EXPECT_GT(marks, 8) << "lock marks";
    // The friend behind is not marked on the ship's display.
    EXPECT_EQ(ship_.count(0, 0, kWidth - 1, kHeight - 1, kLockMark, 16),
              marks) << "lock marks elsewhere";
}

TEST_F(HudScenePixels, FuelAndEnergyAreLitToHalfHeight) {
    ASSERT_FALSE(ship_.rgb.empty());
    // Pictures of 16 x 64 scaled by 800 / 1024: 12.5 x 50, centred on the
    // radar's height, outside the outer ring.
    const int fuelX = static_cast<int>(kRadarX - kOuter - 6.0f);
    const int energyX = static_cast<int>(kRadarX + kOuter + 6.0f);
    const int low = static_cast<int>(kRadarY - 12.5f);
    const int high = static_cast<int>(kRadarY + 12.5f);
    EXPECT_TRUE(near(ship_.at(fuelX, low), kFuel)) << show(ship_.at(fuelX, low));
    EXPECT_TRUE(near(ship_.at(energyX, low), kEnergy)) << show(ship_.at(energyX, low));
    EXPECT_TRUE(near(ship_.at(fuelX, high), kBlack)) << show(ship_.at(fuelX, high));
    EXPECT_TRUE(near(ship_.at(energyX, high), kBlack)) << show(ship_.at(energyX, high));
}

TEST_F(HudScenePixels, AShieldFacingAtZeroHasNoBar) {
    ASSERT_FALSE(ship_.rgb.empty());
    const float top = kStatusY + kStatusPictureHeight / 2.0f;
    const float bottom = kStatusY - kStatusPictureHeight / 2.0f;
    const int x = static_cast<int>(kStatusX);
    // Front shield (down) above the front armor bar; rear shield (full)
    // below the rear armor bar.
    const Rgb front = ship_.at(x, static_cast<int>(top + 1.5f * kBar));
    const Rgb rear = ship_.at(x, static_cast<int>(bottom - 1.5f * kBar));
    EXPECT_TRUE(near(front, kBlack)) << show(front);
    EXPECT_GT(rear[0] + rear[1] + rear[2], 300) << show(rear);
    // The front armor bar is there.
    const Rgb armor = ship_.at(x, static_cast<int>(top + 0.5f * kBar));
    EXPECT_GT(armor[0] + armor[1] + armor[2], 200) << show(armor);
}

TEST_F(HudScenePixels, TheSpeakersVideoShowsInARedFrameWithItsCaption) {
    ASSERT_FALSE(ship_.rgb.empty());
    const Rgb frame{kVideoColor[0], kVideoColor[1], kVideoColor[2]};
    const float middle = kVideoY + kVideoSide / 2.0f;
    EXPECT_TRUE(near(ship_.at(int(kVideoX + kVideoSide / 2), int(middle)), frame))
        << show(ship_.at(int(kVideoX + kVideoSide / 2), int(middle)));
    // The enemy's side colour: the outline on the left edge and the bracket
    // 16 pixels out.
    EXPECT_TRUE(ship_.hasNear(kVideoX, middle, 1, kRed, 10));
    EXPECT_TRUE(ship_.hasNear(kVideoX - 16.0f, middle, 1, kRed, 10));
    EXPECT_FALSE(ship_.hasNear(kVideoX - 8.0f, middle, 1, kRed, 10));
    // The caption in green on its line; the turret shows it too.
    const int x0 = static_cast<int>(kCaptionX), y0 = static_cast<int>(kCaptionY);
    EXPECT_GT(ship_.count(x0, y0, x0 + 200, y0 + 14, Rgb{0, 255, 0}, 90), 20);
    EXPECT_EQ(ship_.count(x0, y0 + 20, x0 + 200, y0 + 34, Rgb{0, 255, 0}, 90), 0);
    // The speaking enemy in view carries the white highlight.
    EXPECT_GT(ship_.count(480, 300, 620, 420, Rgb{255, 255, 255}, 10), 8);
}

TEST_F(HudScenePixels, InTheTurretTheFriendBehindCarriesBlueTicks) {
    ASSERT_FALSE(turret_.rgb.empty());
    // The friend behind the player is ahead of the rear turret, near the
    // centre of its view; nothing blue marks it on the ship's display.
    const int ticks = turret_.count(200, 150, 600, 450, kBlue, 10);
    EXPECT_GT(ticks, 4);
    EXPECT_EQ(ship_.count(200, 150, 600, 450, kBlue, 10), 0);
}

// The enemy ahead of the ship is behind the rear turret: the arrow toward
// it sits on the ring of 0.06·W around the centre on the side where the
// turret's own view would find it. The turret looks along -z with +y up, so
// the enemy's -x lies to the left of its view (the ship's axes would put it
// to the right).
TEST_F(HudScenePixels, InTheRearTurretTheArrowPointsWhereTheTargetIsSeenFromIt) {
    ASSERT_FALSE(turret_.rgb.empty());
    const float len = std::sqrt(kEnemy.x * kEnemy.x + kEnemy.y * kEnemy.y);
    const float ring = 0.06f * kWidth;
    const int x = static_cast<int>(kWidth / 2.0f + kEnemy.x / len * ring);
    const int mirrored = static_cast<int>(kWidth / 2.0f - kEnemy.x / len * ring);
    const int y = static_cast<int>(kHeight / 2.0f + kEnemy.y / len * ring);
    EXPECT_GT(turret_.count(x - 8, y - 8, x + 8, y + 8, kArrow, 16), 40) << show(turret_.at(x, y));
    EXPECT_EQ(turret_.count(mirrored - 8, y - 8, mirrored + 8, y + 8, kArrow, 16), 0);
    // On the ship's display the enemy is in view: no arrow there.
    EXPECT_EQ(ship_.count(x - 8, y - 8, x + 8, y + 8, kArrow, 16), 0);
    EXPECT_EQ(ship_.count(mirrored - 8, y - 8, mirrored + 8, y + 8, kArrow, 16), 0);
}

// ------------------------------------------------------- shapes and blocks

// Frames of hud_scene run with more arguments, by name.
class HudSceneFrames : public ::testing::Test {
protected:
    struct Run {
        std::string name;
        std::string size;
        std::vector<std::string> args;
    };
    static void runAll(const std::vector<Run>& runs) {
        dir_ = new testsupport::TempDir;
        std::vector<SceneRun> scenes;
        for (const Run& r : runs) scenes.push_back({r.name + ".png", false, r.size, r.args});
        const std::vector<SceneResult> results = runScenes(*dir_, scenes);
        for (size_t i = 0; i < runs.size(); ++i) {
            const Run& r = runs[i];
            EXPECT_EQ(results[i].status, 0) << r.name << ": " << results[i].output;
            EXPECT_EQ(results[i].output.find("GL error"), std::string::npos) << r.name << ": " << results[i].output;
            testsupport::readScreenshot(dir_->file(r.name + ".png"), frames_[r.name]);
        }
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
        frames_.clear();
    }
    static const Picture& frame(const std::string& name) { return frames_[name]; }
    static inline testsupport::TempDir* dir_ = nullptr;
    static inline std::map<std::string, Picture> frames_;
};

// The pixels that differ between two frames of one size, y up.
struct Mask {
    int width = 0, height = 0;
    std::vector<bool> on;
    int left = 1 << 30, bottom = 1 << 30, right = -1, top = -1, count = 0;
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && on[static_cast<size_t>(y) * width + x];
    }
};

Mask differing(const Picture& a, const Picture& b) {
    Mask m;
    m.width = a.width;
    m.height = a.height;
    m.on.assign(static_cast<size_t>(a.width) * a.height, false);
    if (a.width != b.width || a.height != b.height || a.rgb.empty() || b.rgb.empty()) return m;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y)) {
                m.on[static_cast<size_t>(y) * a.width + x] = true;
                m.left = std::min(m.left, x), m.right = std::max(m.right, x);
                m.bottom = std::min(m.bottom, y), m.top = std::max(m.top, y);
                ++m.count;
            }
    return m;
}

// Pixels of a that are not at the same place of b, once both are moved to
// the corner of their boxes.
int sameShapeMisses(const Mask& a, const Mask& b) {
    int misses = 0;
    for (int y = a.bottom; y <= a.top; ++y)
        for (int x = a.left; x <= a.right; ++x)
            if (a.at(x, y) != b.at(x - a.left + b.left, y - a.bottom + b.bottom)) ++misses;
    for (int y = b.bottom; y <= b.top; ++y)
        for (int x = b.left; x <= b.right; ++x)
            if (b.at(x, y) && !a.at(x - b.left + a.left, y - b.bottom + a.bottom)) ++misses;
    return misses;
}

// Pixels of a with a pixel of b on them or next to them.
int touching(const Mask& a, const Mask& b) {
    int n = 0;
    for (int y = a.bottom; y <= a.top; ++y)
        for (int x = a.left; x <= a.right; ++x) {
            if (!a.at(x, y)) continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) near = b.at(x + dx, y + dy);
            n += near;
        }
    return n;
}

// Pixels of a with a pixel of b on the same row less than gap columns to
// either side: b's text written on as if it were the same line.
int besideWithin(const Mask& a, const Mask& b, int gap) {
    int n = 0;
    for (int y = a.bottom; y <= a.top; ++y)
        for (int x = a.left; x <= a.right; ++x) {
            if (!a.at(x, y)) continue;
            bool near = false;
            for (int dx = -gap; dx <= gap && !near; ++dx) near = dx != 0 && b.at(x + dx, y);
            n += near;
        }
    return n;
}

// Less than this many columns between two texts on the same row read as
// one line; a space of the small font is 4.
constexpr int kTextGap = 6;

// The rows of a mask from its lowest up to the first empty one.
Mask lowestBand(const Mask& m) {
    Mask band = m;
    band.on.assign(m.on.size(), false);
    band.left = 1 << 30, band.bottom = 1 << 30, band.right = -1, band.top = -1, band.count = 0;
    for (int y = m.bottom; y <= m.top; ++y) {
        bool any = false;
        for (int x = m.left; x <= m.right; ++x)
            if (m.at(x, y)) {
                any = true;
                band.on[static_cast<size_t>(y) * m.width + x] = true;
                band.left = std::min(band.left, x), band.right = std::max(band.right, x);
                band.bottom = std::min(band.bottom, y), band.top = std::max(band.top, y);
                ++band.count;
            }
        if (!any) break;
    }
    return band;
}

// The pixels of a picture in the box [x0, x1] x [y0, y1] that the test
// picks, as a mask of the picture's size.
template <typename Pick>
Mask picked(const Picture& p, int x0, int y0, int x1, int y1, Pick pick) {
    Mask m;
    m.width = p.width;
    m.height = p.height;
    m.on.assign(static_cast<size_t>(p.width) * p.height, false);
    for (int y = std::max(y0, 0); y <= std::min(y1, p.height - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, p.width - 1); ++x)
            if (pick(p.at(x, y))) {
                m.on[static_cast<size_t>(y) * p.width + x] = true;
                m.left = std::min(m.left, x), m.right = std::max(m.right, x);
                m.bottom = std::min(m.bottom, y), m.top = std::max(m.top, y);
                ++m.count;
            }
    return m;
}

// A mission whose window changes size on the way draws, from the next
// frame on, the frame of a mission started at that size: 1920x1080 to a
// short 32:9 window, a small 16:9 one and a 1:2 portrait one, and from
// each back to 1920x1080, over the demo's pictures with the messages, the
// comm menu and the damage report shown. Each frame is the second one
// drawn, the first at the size the run starts at, all in one GL window of
// 1920 x 1080 (a frame is read from its lower left), so that nothing but
// the display's layout can tell the two apart: pixel for pixel.
class HudSceneResize : public HudSceneFrames {
protected:
    static constexpr const char* kLarge = "1920x1080";
    static constexpr const char* kOthers[] = {"1280x360", "640x360", "480x900"};
    static void SetUpTestSuite() {
        std::vector<Run> runs;
        auto run = [&runs](const std::string& name, const std::string& from, const std::string& to) {
            runs.push_back({name, to,
                            {"--data", VORANTIS_DEMO_DATA, "--window", kLarge, "--panels", "menu,damage,messages",
                             "--resize-from", from}});
        };
        run(std::string("started-") + kLarge, kLarge, kLarge);
        for (const char* size : kOthers) {
            run(std::string("started-") + size, size, size);
            run(std::string("resized-") + size, kLarge, size);
            run(std::string("back-from-") + size, size, kLarge);
        }
        runAll(runs);
    }
};

TEST_F(HudSceneResize, AResizedMissionDrawsAsOneStartedAtItsNewSize) {
    for (const char* size : kOthers) {
        SCOPED_TRACE(size);
        const Picture& started = frame(std::string("started-") + size);
        for (const std::string& name : {std::string("started-") + size, std::string("resized-") + size}) {
            ASSERT_FALSE(frame(name).rgb.empty()) << name;
            ASSERT_EQ(std::to_string(frame(name).width) + "x" + std::to_string(frame(name).height), size) << name;
        }
        for (const std::string& name : {std::string("back-from-") + size, std::string("started-") + kLarge}) {
            ASSERT_FALSE(frame(name).rgb.empty()) << name;
            ASSERT_EQ(std::to_string(frame(name).width) + "x" + std::to_string(frame(name).height), kLarge) << name;
        }
        const Mask resized = differing(frame(std::string("resized-") + size), started);
        EXPECT_EQ(resized.count, 0) << "pixels differ from a mission started at " << size << " in ["
                                    << resized.left << ".." << resized.right << " x " << resized.bottom << ".."
                                    << resized.top << "]";
        const Mask back = differing(frame(std::string("back-from-") + size), frame(std::string("started-") + kLarge));
        EXPECT_EQ(back.count, 0) << "pixels differ back at " << kLarge << " in [" << back.left << ".." << back.right
                                 << " x " << back.bottom << ".." << back.top << "]";
    }
}

// The comm video of a movie 320 pixels wide, the demo's kind: its frame,
// fitted into the 128-pixel box (128 x 96 across its middle), shows its
// red corner block and white top band there, and nothing else of the
// frame changes from the same frame without a video but the box, its
// brackets, ellipse and the speaker's name: the time line and the speed
// displays above the box are the same pixels.
class HudSceneVideo : public HudSceneFrames {
protected:
    static void SetUpTestSuite() {
        std::vector<Run> runs;
        // Without the caption, which moves clear of the video in the
        // smallest windows (below).
        for (const char* size : {"640x480", "1920x1080"}) {
            runs.push_back({std::string("wide-") + size, size, {"--video", "320x240", "--captions", "off"}});
            runs.push_back({std::string("none-") + size, size, {"--video", "none", "--captions", "off"}});
        }
        // The caption alone, and the video alone, in the smallest windows
        // and where both have room (800x600).
        for (const char* size : {"600x400", "640x480", "800x600"}) {
            runs.push_back({std::string("caption-") + size, size, {"--panels", "none"}});
            runs.push_back({std::string("nocaption-") + size, size, {"--panels", "none", "--captions", "off"}});
            runs.push_back(
                {std::string("bare-") + size, size, {"--panels", "none", "--captions", "off", "--video", "none"}});
        }
        runAll(runs);
    }
};

TEST_F(HudSceneVideo, AFrame320WideFitsItsBoxAndCoversNothingElse) {
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        const Picture& wide = frame("wide-" + size);
        const Picture& none = frame("none-" + size);
        ASSERT_EQ(wide.width, w);
        ASSERT_EQ(none.width, w);
        const int x = static_cast<int>(0.1f * w), y = static_cast<int>(0.9f * h) - 128;
        // The box, its brackets 16 out, the ellipse of radius 76 around its
        // centre (fixed when the display was made, in the same window) and
        // the name 32 below it.
        const int left = x - 16 - 1, right = x + 128 + 16 + 1;
        const int bottom = y - 32 - 6, top = y + 64 + 76 + 2;
        const Mask changed = differing(wide, none);
        int outside = 0;
        std::string where;
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px)
                if (changed.at(px, py) && (px < left || px > right || py < bottom || py > top)) {
                    if (++outside <= 5) where += " " + std::to_string(px) + "," + std::to_string(py);
                }
        EXPECT_EQ(outside, 0) << "pixels changed outside the video's box, brackets, ellipse and name:" << where;

        // The time line and both speeds are there, and the same.
        int text = 0, differ = 0;
        for (int py = static_cast<int>(0.9f * h) - 12; py < h; ++py)
            for (int px = static_cast<int>(0.35f * w); px < static_cast<int>(0.65f * w); ++px) {
                text += lit(wide.at(px, py));
                differ += wide.at(px, py) != none.at(px, py);
            }
        EXPECT_GT(text, 200);
        EXPECT_EQ(differ, 0) << "the time line and the speeds changed";

        // The picture: 128 x 96 from 16 rows up; its red block at the
        // bottom left, its white band along the top; the box's rows above
        // and below it as they are without a video.
        const Rgb red{255, 0, 0}, white{255, 255, 255};
        EXPECT_TRUE(near(wide.at(x + 5, y + 16 + 5), red, 40)) << show(wide.at(x + 5, y + 16 + 5));
        EXPECT_TRUE(near(wide.at(x + 64, y + 112 - 4), white, 40)) << show(wide.at(x + 64, y + 112 - 4));
        EXPECT_FALSE(near(wide.at(x + 64, y + 112 + 4), white, 40));
        for (int py : {y + 6, y + 10, y + 118, y + 122})
            for (int px : {x + 34, x + 64, x + 94})
                EXPECT_EQ(wide.at(px, py), none.at(px, py)) << px << "," << py;
    }
}

// The caption keeps its place (0.4·W - 64 at 0.65·H) where the video
// leaves it room, as at 800x600. In the smallest windows the video's right
// bracket (600x400, 640x480) and its box and ellipse (600x400) reach that
// place; the caption moves just clear: it shows whole (the same pixels as
// at 800x600, in the same font), nothing of the video touches it, and it
// stays on its line.
TEST_F(HudSceneVideo, TheCaptionIsWholeAndClearOfTheVideoBox) {
    const Mask whole = differing(frame("caption-800x600"), frame("nocaption-800x600"));
    const Mask roomy = differing(frame("nocaption-800x600"), frame("bare-800x600"));
    ASSERT_GT(whole.count, 100);
    ASSERT_GT(roomy.count, 300);
    EXPECT_NEAR(whole.left, 0.4f * 800 - 64, 2);
    EXPECT_EQ(touching(whole, roomy), 0);
    for (const auto& [w, h] : {std::pair{600, 400}, std::pair{640, 480}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        const Mask caption = differing(frame("caption-" + size), frame("nocaption-" + size));
        const Mask video = differing(frame("nocaption-" + size), frame("bare-" + size));
        ASSERT_GT(caption.count, 100);
        ASSERT_GT(video.count, 300);
        EXPECT_EQ(sameShapeMisses(caption, whole), 0) << "the caption is not whole";
        EXPECT_EQ(touching(caption, video), 0) << "the video touches the caption";
        // Just clear: on its own line, at most the video's reach to the right.
        EXPECT_EQ(caption.top - caption.bottom, whole.top - whole.bottom);
        EXPECT_NEAR(caption.top, whole.top + 0.65f * (h - 600), 1) << "moved off its line";
        EXPECT_GE(caption.left, video.right + 2);
        EXPECT_LE(caption.left, video.right + 8);
    }
}

// The frame-rate line (Shift+F) is whole and clear of the comm video in
// the windows where the video came over it: the same pixels as where
// nothing is in its way (the same frame without a video), none of them
// touching the video's box, brackets, ellipse or name.
class HudSceneFrameRate : public HudSceneFrames {
protected:
    static void SetUpTestSuite() {
        std::vector<Run> runs;
        for (const char* size : {"640x480", "1280x360"}) {
            runs.push_back({std::string("rate-") + size, size, {"--panels", "rate", "--captions", "off"}});
            runs.push_back({std::string("ratebare-") + size, size,
                            {"--panels", "rate", "--captions", "off", "--video", "none"}});
            runs.push_back({std::string("nocaption-") + size, size, {"--panels", "none", "--captions", "off"}});
            runs.push_back(
                {std::string("bare-") + size, size, {"--panels", "none", "--captions", "off", "--video", "none"}});
        }
        runAll(runs);
    }
};

TEST_F(HudSceneFrameRate, TheFrameRateLineIsWholeAndClearOfTheVideo) {
    for (const char* size : {"640x480", "1280x360"}) {
        SCOPED_TRACE(size);
        const std::string s = size;
        const Mask rate = differing(frame("rate-" + s), frame("nocaption-" + s));
        const Mask alone = differing(frame("ratebare-" + s), frame("bare-" + s));
        const Mask video = differing(frame("nocaption-" + s), frame("bare-" + s));
        ASSERT_GT(alone.count, 100);
        ASSERT_GT(video.count, 300);
        EXPECT_EQ(sameShapeMisses(rate, alone), 0) << "the frame-rate line is not whole: " << rate.count << " of "
                                                  << alone.count << " pixels";
        EXPECT_EQ(touching(rate, video), 0) << "the frame-rate line touches the video";
    }
}

// A short 32:9 window, the smallest 3:2 one and a 1:2 portrait one with
// the mission messages, the comm menu and the damage report (every system
// damaged: seven lines) shown at once: each block is whole (the same
// pixels as where it shows whole, in the same font: a 640x480 window for
// the small font, 1024x768 for the large), inside the window, apart from
// the others and from the caption and the speaker's name, and a real gap
// from any text beside it; the speed lines and the time line show whole,
// the time line clear of the top edge, and the navigation line keeps clear
// of the right edge.
class HudSceneBlocks : public HudSceneFrames {
protected:
    // The fixture's frames, and the demo's at 600x400: its larger status
    // picture puts the moved damage report on the speaker's line there.
    // At 640x360 the two blocks leave their side for the middle of the
    // window, the report over the crosshair; at 480x360 the comm menu
    // takes the middle and the report, with no clear place left, waits.
    // At 854x480 (16:9, the large font) the large menu has no clear place
    // between the messages' band and the caption: it shows in the small
    // font; the large report has no place a line clear of the caption
    // either, and shows in the small font beside the menu.
    enum FontSize { SMALL, LARGE };
    struct Sizing {
        const char* name;
        const char* size;
        bool demo;
        bool reportWaits;
        FontSize menuFont;
        FontSize reportFont;
        // The display's own font.
        FontSize windowFont;
    };
    static constexpr Sizing kSizings[] = {{"1280x360", "1280x360", false, false, SMALL, SMALL, SMALL},
                                          {"600x400", "600x400", false, false, SMALL, SMALL, SMALL},
                                          {"480x900", "480x900", false, false, SMALL, SMALL, SMALL},
                                          {"640x360", "640x360", false, false, SMALL, SMALL, SMALL},
                                          {"480x360", "480x360", false, true, SMALL, SMALL, SMALL},
                                          {"600x400-demo", "600x400", true, false, SMALL, SMALL, SMALL},
                                          {"854x480", "854x480", false, false, SMALL, SMALL, LARGE}};
    static void SetUpTestSuite() {
        std::vector<Run> runs;
        for (const Sizing& sizing : kSizings) {
            const std::string n = sizing.name;
            std::vector<std::string> data;
            if (sizing.demo) data = {"--data", VORANTIS_DEMO_DATA};
            auto with = [&data](std::vector<std::string> args) {
                args.insert(args.end(), data.begin(), data.end());
                return args;
            };
            runs.push_back({"none-" + n, sizing.size, with({"--panels", "none"})});
            runs.push_back({"messages-" + n, sizing.size, with({"--panels", "messages"})});
            runs.push_back({"menu-" + n, sizing.size, with({"--panels", "menu,messages"})});
            runs.push_back({"all-" + n, sizing.size, with({"--panels", "menu,damage,messages"})});
            runs.push_back({"nocaption-" + n, sizing.size, with({"--panels", "none", "--captions", "off"})});
            runs.push_back(
                {"bare-" + n, sizing.size, with({"--panels", "none", "--captions", "off", "--video", "none"})});
        }
        for (const char* panels : {"none", "menu", "damage"}) {
            runs.push_back({std::string("whole-") + panels, "640x480", {"--panels", panels}});
            runs.push_back({std::string("large-") + panels, "1024x768", {"--panels", panels}});
        }
        runAll(runs);
    }
};

TEST_F(HudSceneBlocks, MessagesCommMenuAndDamageReportAreWholeInsideAndApart) {
    // Each block whole in each font.
    Mask wholeMenu[2], wholeReport[2];
    for (const FontSize font : {SMALL, LARGE}) {
        const std::string whole = font == SMALL ? "whole-" : "large-";
        wholeMenu[font] = differing(frame(whole + "menu"), frame(whole + "none"));
        wholeReport[font] = differing(frame(whole + "damage"), frame(whole + "none"));
        ASSERT_GT(wholeMenu[font].count, 300);
        ASSERT_GT(wholeReport[font].count, 300);
    }
    ASSERT_GT(wholeMenu[LARGE].top - wholeMenu[LARGE].bottom, wholeMenu[SMALL].top - wholeMenu[SMALL].bottom + 40);
    for (const Sizing& sizing : kSizings) {
        SCOPED_TRACE(sizing.name);
        const std::string s = sizing.name;
        // Each block alone: what it adds to the frame before it.
        const Mask messages = differing(frame("messages-" + s), frame("none-" + s));
        const Mask menu = differing(frame("menu-" + s), frame("messages-" + s));
        const Mask report = differing(frame("all-" + s), frame("menu-" + s));
        // The caption: what captions add; the speaker's name: the lowest
        // band of what the video adds, under its box and ellipse.
        const Mask caption = differing(frame("none-" + s), frame("nocaption-" + s));
        const Mask name = lowestBand(differing(frame("nocaption-" + s), frame("bare-" + s)));
        // The whole video: its box, brackets, ellipse and the name.
        const Mask video = differing(frame("nocaption-" + s), frame("bare-" + s));
        ASSERT_GT(messages.count, 300);
        ASSERT_GT(caption.count, 100);
        ASSERT_GT(name.count, 30);
        ASSERT_LT(name.top - name.bottom, 20);
        EXPECT_GT(menu.count, 300);
        if (sizing.reportWaits)
            EXPECT_EQ(report.count, 0) << "the damage report is drawn with no clear place for it";
        else
            EXPECT_GT(report.count, 300);
        // (The demo's cockpit model lies under some lines, where a grey
        // pixel of text can match it: the fixture's frames show them whole.)
        if (!sizing.demo) {
            EXPECT_EQ(sameShapeMisses(menu, wholeMenu[sizing.menuFont]), 0) << "the comm menu is not whole";
            if (!sizing.reportWaits) {
                EXPECT_EQ(sameShapeMisses(report, wholeReport[sizing.reportFont]), 0)
                    << "the damage report is not whole";
            }
        }
        for (const Mask* block : {&messages, &menu, &report}) {
            if (block->count == 0) continue;
            EXPECT_GE(block->left, 1);
            EXPECT_GE(block->bottom, 1);
            EXPECT_LE(block->right, block->width - 2);
            EXPECT_LE(block->top, block->height - 2);
        }
        EXPECT_EQ(touching(menu, messages), 0) << "the comm menu meets the messages";
        EXPECT_EQ(touching(report, messages), 0) << "the damage report meets the messages";
        EXPECT_EQ(touching(report, menu), 0) << "the damage report meets the comm menu";
        EXPECT_EQ(touching(menu, video), 0) << "the comm menu meets the video";
        EXPECT_EQ(touching(report, video), 0) << "the damage report meets the video";
        // Text beside text keeps a real gap, so that no two read as one
        // line ("[Vex]Damage report").
        const std::pair<const Mask*, const char*> others[] = {
            {&messages, "the messages"}, {&caption, "the caption"}, {&name, "the speaker's name"}, {&menu, "the menu"}};
        for (const auto& [block, what] : {std::pair{&menu, "comm menu"}, std::pair{&report, "damage report"}})
            for (const auto& [other, whose] : others) {
                if (other == block) continue;
                EXPECT_EQ(touching(*block, *other), 0) << "the " << what << " meets " << whose;
                EXPECT_EQ(besideWithin(*block, *other, kTextGap), 0) << "the " << what << " sits beside " << whose;
            }

        // The top row's pictures (the video box, the target view) leave the
        // speed lines and the time line whole: the same pixels of the
        // fixture's text colour as in a 640x480 window (in a window with the
        // large font, as with no blocks shown).
        if (sizing.demo) continue;
        const Picture& shot = frame("all-" + s);
        const bool largeWindow = sizing.windowFont == LARGE;
        const Picture& roomy = frame(largeWindow ? "none-" + s : std::string("whole-none"));
        auto textColour = [](const Rgb& c) { return c[0] > 90 && c[1] > 90 && c[2] * 2 < c[0]; };
        struct TopLine {
            const char* what;
            float across;  // its centre, a fraction of the width
            int above;     // its middle above 0.9 of the height
            int half;      // half the width looked at
        };
        for (const TopLine& line : {TopLine{"Set", 0.4f, 0, 36}, TopLine{"Vel", 0.6f, 0, 36},
                                    TopLine{"Time", 0.5f, 30, 64}}) {
            auto at = [&](const Picture& p) {
                const int cx = static_cast<int>(line.across * p.width);
                const int cy = static_cast<int>(0.9f * p.height) + line.above;
                return picked(p, cx - line.half, cy - 12, cx + line.half, cy + 12, textColour);
            };
            const Mask whole = at(roomy);
            ASSERT_GT(whole.count, 60) << line.what;
            const Mask here = at(shot);
            EXPECT_EQ(sameShapeMisses(here, whole), 0)
                << line.what << " covered: " << here.count << " of " << whole.count << " pixels";
        }
    }

    // The time line, centred, stays below the top row; the navigation
    // line ("Harrow Drift" one line below H/2) left of the right column.
    const Picture& wide = frame("all-1280x360");
    int topRow = 0, time = 0;
    for (int x = 512; x < 768; ++x) {
        topRow += lit(wide.at(x, 359));
        for (int y = 330; y < 359; ++y) time += lit(wide.at(x, y));
    }
    EXPECT_EQ(topRow, 0) << "the time line is cut at the top";
    EXPECT_GT(time, 100);
    // The name in green shows as many pixels as in a 640x480 window.
    auto green = [](const Picture& p, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Rgb c = p.at(x, y);
                n += c[1] > 40 && c[0] < c[1] / 2 && c[2] < c[1] / 2;
            }
        return n;
    };
    const int whole = green(frame("whole-none"), 520, 215, 639, 235);
    EXPECT_GT(whole, 100);
    EXPECT_EQ(green(frame("all-480x900"), 360, 425, 479, 445), whole) << "the navigation line is cut at the right";
}

// The rows between two masks where one stands above the other: the least
// distance, in one column, between a pixel of each; -1 where they share no
// column.
int rowsBetween(const Mask& a, const Mask& b) {
    int least = -1;
    for (int x = std::max(a.left, b.left); x <= std::min(a.right, b.right); ++x)
        for (int ya = a.bottom; ya <= a.top; ++ya) {
            if (!a.at(x, ya)) continue;
            for (int yb = b.bottom; yb <= b.top; ++yb)
                if (b.at(x, yb) && (least < 0 || std::abs(ya - yb) < least)) least = std::abs(ya - yb);
        }
    return least;
}

// The comm menu opened over the report of an undamaged ship, as a mission
// starts, in the windows where the report came to stand right under the
// menu's last line, in its colours, and read as one more entry of it: where
// one block stands above the other they keep a line's gap (a line height of
// the small font, 15 pixels, between their boxes; the ink at least 12 rows
// apart), and each is whole.
class HudSceneStacked : public HudSceneFrames {
protected:
    static constexpr const char* kSizes[] = {"1280x360", "1111x377", "854x480", "600x400"};
    static void SetUpTestSuite() {
        std::vector<Run> runs;
        for (const char* size : kSizes)
            for (const char* panels : {"none", "menu", "menu,report"})
                runs.push_back({std::string(panels) + "-" + size, size, {"--panels", panels}});
        runAll(runs);
    }
};

TEST_F(HudSceneStacked, TheReportAndTheCommMenuKeepALinesGap) {
    for (const char* size : kSizes) {
        SCOPED_TRACE(size);
        const std::string s = size;
        const Mask menu = differing(frame("menu-" + s), frame("none-" + s));
        const Mask report = differing(frame("menu,report-" + s), frame("menu-" + s));
        ASSERT_GT(menu.count, 300);
        ASSERT_GT(report.count, 100);
        const int rows = rowsBetween(menu, report);
        if (rows >= 0) EXPECT_GE(rows, 12) << "the report stands " << rows << " rows from the comm menu";
        EXPECT_EQ(touching(report, menu), 0);
        EXPECT_EQ(besideWithin(report, menu, kTextGap), 0);
    }
}

}  // namespace

// A window that fills a 1280 x 1024 screen, as the game makes where it
// cannot change the screen's mode: the menu room drawn twice its size
// between black bars, and a mission frame at the window's own size with
// the crosshair at its centre and the radar around (W / 2, 0.15 H).
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "shell/GameEngine.h"
#include "shell/menus/GameFlow.h"
#include "tests/shell/MenuGlFixture.h"
#include "tests/shell/MissionScreenFixture.h"
#include "tests/shell/ScreenGrab.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"
#include "tools/imagewrite/ImageWrite.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr unsigned char kEscape = 27;

using testsupport::Rgba;

struct Colour {
    uint8_t r, g, b;
};
const Colour kTopLeft{200, 0, 0}, kTopRight{0, 200, 0}, kBottomLeft{0, 0, 200}, kBottomRight{200, 200, 0};

bool is(const Rgba& p, const Colour& c) {
    return std::abs(p[0] - c.r) <= 8 && std::abs(p[1] - c.g) <= 8 && std::abs(p[2] - c.b) <= 8;
}
bool black(const Rgba& p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }

// A room picture: a 1024 x 512 texture whose lower-left 640 x 480 (the
// screen) is four quarters of their own colours; the rest, which the
// screen never shows, is white.
void writeQuarters(const std::string& path) {
    std::vector<uint8_t> rgb;
    for (int row = 0; row < 512; ++row)
        for (int x = 0; x < 1024; ++x) {
            const int y = row - 32;  // screen row, top down
            Colour c{255, 255, 255};
            if (x < 640 && y >= 0) c = y < 240 ? (x < 320 ? kTopLeft : kTopRight) : (x < 320 ? kBottomLeft : kBottomRight);
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
    ASSERT_TRUE(imagewrite::writePng(path, 1024, 512, 3, rgb.data()));
}

class FullWindowMenuTest : public menutest::MenuGlFixture {
protected:
    void SetUp() override {
        MenuGlFixture::SetUp();
        writeQuarters(dir.file("room.png"));
        testsupport::writeFile(dir.file("gameflow.xml"),
                               "<gameflow>\n<room background=\"room.png\">\n"
                               "<hotspot mouseovertext=\"Door\"><rect x=\"200\" y=\"200\" width=\"100\" height=\"80\"/>\n"
                               "<command id=\"settings\"/></hotspot>\n</room>\n</gameflow>\n");
    }
};

// The room fills the window's width and 960 of its rows, its quarters
// meeting at the window's centre; the 32 rows above and below stay black.
// The pointer far outside the picture draws no cursor on a bar.
TEST_F(FullWindowMenuTest, TheRoomFillsTheWindowBetweenBlackBars) {
    ASSERT_EQ(canvas.windowWidth(), kWidth);
    ASSERT_EQ(canvas.windowHeight(), kHeight);
    GameFlow menu;
    menu.motion(kWidth - 1, 2);  // on the top bar, near the top right corner
    ASSERT_TRUE(testsupport::writePng(std::string(MENU_SHOT_DIR) + "/full_window_room.png", 0, 0, kWidth, kHeight));

    const std::vector<uint8_t> frame = testsupport::readRegion(0, 0, kWidth, kHeight);
    auto at = [&](int x, int yFromTop) {
        const uint8_t* p = &frame[(static_cast<size_t>(kHeight - 1 - yFromTop) * kWidth + x) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    int lit = 0;
    for (int y = 0; y < kHeight; ++y) {
        if (y >= 32 && y < 992) continue;
        for (int x = 0; x < kWidth; ++x) lit += !black(at(x, y));
    }
    EXPECT_EQ(lit, 0) << "pixels drawn on the bars";
    // The picture reaches the window's sides and the bars: its outermost
    // pixels are drawn (filtered with the texture's far side), the next ones
    // in are its corners' own colours.
    for (const auto& [x, y] : {std::make_pair(0, 32), std::make_pair(kWidth - 1, 32), std::make_pair(0, 991),
                               std::make_pair(kWidth - 1, 991)})
        EXPECT_FALSE(black(at(x, y))) << x << "," << y;
    EXPECT_TRUE(is(at(1, 33), kTopLeft));
    EXPECT_TRUE(is(at(kWidth - 2, 33), kTopRight));
    EXPECT_TRUE(is(at(1, 990), kBottomLeft));
    EXPECT_TRUE(is(at(kWidth - 2, 990), kBottomRight));
    // Twice its size: the quarters meet at (640, 512).
    EXPECT_TRUE(is(at(637, 509), kTopLeft));
    EXPECT_TRUE(is(at(642, 509), kTopRight));
    EXPECT_TRUE(is(at(637, 514), kBottomLeft));
    EXPECT_TRUE(is(at(642, 514), kBottomRight));
    int misplaced = 0;
    for (int y = 33; y < 991; y += 7)
        for (int x = 1; x < kWidth - 1; x += 7) {
            if (std::abs(x - 640) < 4 || std::abs(y - 512) < 4) continue;
            const Colour& want = y < 512 ? (x < 640 ? kTopLeft : kTopRight) : (x < 640 ? kBottomLeft : kBottomRight);
            misplaced += !is(at(x, y), want);
        }
    EXPECT_EQ(misplaced, 0);

    // A click over the hotspot's window pixels opens its dialog; one on a
    // bar does not.
    menu.mouseDown(0, 0, 500, 20);
    EXPECT_FALSE(menu.isDialogActive());
    menu.mouseDown(0, 0, 2 * 250, 32 + 2 * 240);
    EXPECT_TRUE(menu.isDialogActive());
}

class FullWindowMissionTest : public shelltest::MissionScreenFixture {};

// The window could not switch to the settings' 640x480: the mission is laid
// out as for a mode of the window's 1280 x 1024. The crosshair sits at the
// window's centre, the radar's outer ring (radius 40 s, s = 1280 / 800)
// around (640, 0.15 · 1024) from the bottom.
TEST_F(FullWindowMissionTest, AMissionFrameFillsTheWindowLaidOutForItsSize) {
    window.windowWidth = kWidth;
    window.windowHeight = kHeight;
    manager.startMission("smoke.mission.xml", "none");
    engine().reshape(kWidth, kHeight);
    EXPECT_EQ(Settings::instance()->getShownMode().toString(), "1280x1024:16");
    frame();
    frame();
    ASSERT_TRUE(testsupport::writePng(std::string(MENU_SHOT_DIR) + "/full_window_mission.png", 0, 0, kWidth, kHeight));
    // As RGB rows top down, the way the display shows them.
    const std::vector<uint8_t> pixels = testsupport::readRegion(0, 0, kWidth, kHeight);
    std::vector<uint8_t> shot;
    for (int y = kHeight - 1; y >= 0; --y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
            shot.insert(shot.end(), p, p + 3);
        }
    shelltest::expectCockpitLaidOutFor(shot, kWidth, kHeight);
    engine().keyboard(kEscape, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new testsupport::GlEnvironment(kWidth, kHeight));
    return RUN_ALL_TESTS();
}

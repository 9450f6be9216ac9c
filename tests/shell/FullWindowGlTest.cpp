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
#include "core/GameRandom.h"
#include "mission/CommsManager.h"
#include "graphics/Font.h"
#include "graphics/WindowSize.h"
#include "tests/shell/MenuGlFixture.h"
#include "tests/shell/MenuTestSupport.h"
#include "tests/shell/MissionScreenFixture.h"
#include "tests/shell/ScreenGrab.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"
#include "tools/imagewrite/ImageWrite.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr unsigned char kEscape = 27;

using testsupport::Rgba;

bool is(const Rgba& p, const uint8_t* c, int tolerance = 8) {
    return std::abs(p[0] - c[0]) <= tolerance && std::abs(p[1] - c[1]) <= tolerance &&
           std::abs(p[2] - c[2]) <= tolerance;
}
bool black(const Rgba& p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }

// The window's pixels, read back once.
struct Frame {
    Frame() : pixels(testsupport::readRegion(0, 0, kWidth, kHeight)) {}
    // The pixel at (x, y), y from the top.
    Rgba at(int x, int yFromTop) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(kHeight - 1 - yFromTop) * kWidth + x) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    }
    std::vector<uint8_t> pixels;
};

using menutest::Quarters;

class FullWindowMenuTest : public menutest::MenuGlFixture {
protected:
    void SetUp() override {
        MenuGlFixture::SetUp();
        // A room picture: a 1024 x 512 texture whose lower-left 640 x 480
        // (the screen) is four quarters; the rest, which the screen never
        // shows, is white.
        menutest::writeQuarters(dir.file("room.png"), 640, 480);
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

    const Frame frame;
    int lit = 0;
    for (int y = 0; y < kHeight; ++y) {
        if (y >= 32 && y < 992) continue;
        for (int x = 0; x < kWidth; ++x) lit += !black(frame.at(x, y));
    }
    EXPECT_EQ(lit, 0) << "pixels drawn on the bars";
    // Twice its size: the quarters meet at (640, 512), and every pixel away
    // from that cross shows its quarter's colour, out to the window's sides
    // and the bars: the picture's own left and bottom edges carry no seam.
    // (Its right and top edges are inside the texture, which goes on in
    // white beyond the screen: the outermost pixels there take some of it.)
    EXPECT_TRUE(is(frame.at(637, 509), Quarters::kTopLeft));
    EXPECT_TRUE(is(frame.at(642, 509), Quarters::kTopRight));
    EXPECT_TRUE(is(frame.at(637, 514), Quarters::kBottomLeft));
    EXPECT_TRUE(is(frame.at(642, 514), Quarters::kBottomRight));
    int misplaced = 0;
    auto check = [&](int x, int y) {
        if (std::abs(x - 640) < 4 || std::abs(y - 512) < 4) return;
        misplaced += !is(frame.at(x, y), Quarters::at(x, y - 32, kWidth, 960));
    };
    for (int y = 33; y < 992; y += 7)
        for (int x = 7; x < kWidth - 1; x += 7) check(x, y);
    for (int y = 33; y < 992; ++y) check(0, y);
    for (int x = 0; x < kWidth - 1; ++x) check(x, 991);
    EXPECT_EQ(misplaced, 0);
    for (const auto& [x, y] : {std::make_pair(kWidth - 1, 33), std::make_pair(kWidth - 1, 991)})
        EXPECT_FALSE(black(frame.at(x, y))) << x << "," << y;

    // A click over the hotspot's window pixels opens its dialog; one on a
    // bar does not.
    menu.mouseDown(0, 0, 500, 20);
    EXPECT_FALSE(menu.isDialogActive());
    menu.mouseDown(0, 0, 2 * 250, 32 + 2 * 240);
    EXPECT_TRUE(menu.isDialogActive());
}

// Magnified twice, as over the whole window, text and pictures keep clean
// edges: nothing lit past the end of a line of text (no trace of the
// neighbouring glyphs of the font picture), and a picture stretched over
// the menu, as a dialog's background is, shows its own colours out to every
// edge, with no seam taken from the opposite side.
TEST_F(FullWindowMenuTest, MagnifiedTextAndPicturesKeepCleanEdges) {
    Font* font = canvas.smallFont();
    menutest::drawEdgeTexts(canvas);
    const Frame text;
    for (const menutest::MenuText& t : menutest::kEdgeTexts) {
        SCOPED_TRACE(t.text);
        const int end = 2 * (t.x + font->stringWidth(t.text));
        const int top = 32 + 2 * (480 - (t.y + 20));
        const int bottom = 32 + 2 * (480 - (t.y - 12));
        int inLine = 0, after = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 2 * t.x; x <= end; ++x) inLine += !black(text.at(x, y));
            for (int x = end + 2; x < end + 80; ++x) after += !black(text.at(x, y));
        }
        EXPECT_GT(inLine, 100);
        EXPECT_EQ(after, 0);
    }

    menutest::drawStretchedQuarters(canvas, dir.file("dialog.png"));
    const Frame frame;
    int seam = 0;
    auto check = [&](int x, int y) {
        if (std::abs(x - 640) < 4 || std::abs(y - 512) < 4) return;
        seam += !is(frame.at(x, y), Quarters::at(x, y - 32, kWidth, 960), 2);
    };
    for (int x = 0; x < kWidth; ++x) check(x, 32), check(x, 991);
    for (int y = 32; y < 992; ++y) check(0, y), check(kWidth - 1, y);
    EXPECT_EQ(seam, 0);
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

// A mission started as the menus start it, in a window that fills the
// 1280 x 1024 screen: the player, a wingman and an enemy ahead; the pilot's
// call sign is the longest the login takes. The player targets the enemy,
// opens the comm menu and taunts it, so that the comm video shows with the
// call sign under it, the caption and the menu. Then the player makes the
// window smaller (the toolkit reports the new size and calls the mission
// screen's reshape) and plays on.
class ResizedMissionTest : public shelltest::MissionScreenFixture {
protected:
    void SetUp() override {
        MissionScreenFixture::SetUp();
        folder.write("resize.mission.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<mission name=\"Resize\" sector=\"smoke\">\n"
                     "   <navpoints number=\"1\">\n"
                     "      <navpoint name=\"Start\" numships=\"3\">\n"
                     "         <ship name=\"kestrel\" pilot=\"player\" alignment=\"friend\" scriptid=\"player\""
                     " comm=\"player\">\n"
                     "            <location><point x=\"0\" y=\"0\" z=\"0\"/></location>\n"
                     "         </ship>\n"
                     "         <ship name=\"kestrel\" pilot=\"Redwing\" alignment=\"friend\" scriptid=\"redwing\""
                     " comm=\"wingman\">\n"
                     "            <location><point x=\"-60\" y=\"0\" z=\"-80\"/></location>\n"
                     "         </ship>\n"
                     "         <ship name=\"wraith\" pilot=\"Vesk One\" alignment=\"enemy\" scriptid=\"raider\""
                     " comm=\"enemy\">\n"
                     "            <location><point x=\"40\" y=\"10\" z=\"400\"/></location>\n"
                     "         </ship>\n"
                     "         <location><point x=\"0\" y=\"0\" z=\"0\"/></location>\n"
                     "      </navpoint>\n"
                     "   </navpoints>\n"
                     "</mission>\n");
        screens.menu->callsign = std::string(27, 'W');
        // The radio voices, as the game installs them at its start.
        CommsManager::setInstance(&comms_);
        testsupport::useFakeClock();
        window_ = WindowSize{kWidth, kHeight};
        setWindowSizeQuery([] { return window_; });
    }
    void TearDown() override {
        setWindowSizeQuery(nullptr);
        testsupport::restoreClock();
        CommsManager::setInstance(nullptr);
        MissionScreenFixture::TearDown();
    }
    // The window takes that size: the toolkit answers it and tells the
    // mission screen.
    void resize(WindowSize size) {
        window_ = size;
        engine().reshape(size.width, size.height);
    }
    // One idle step at the time given.
    void frameAt(uint32_t ms) {
        testsupport::fakeTime() = ms;
        frame();
    }
    // The mission flown in a window of size first, made size second after
    // the player's keys: the window's pixels of the frame after that, RGB
    // rows top down.
    std::vector<uint8_t> fly(WindowSize first, WindowSize second) {
        seedGameRand(11);
        testsupport::tickAt(1000);
        window.windowWidth = first.width;
        window.windowHeight = first.height;
        resize(first);
        manager.startMission("resize.mission.xml", "none");
        resize(first);
        uint32_t now = 1000;
        frameAt(now += 16);
        // The taunt closes the menu; the radio answers after its pause.
        for (unsigned char key : {'t', 'c', '1'}) {
            engine().keyboard(key, 0, 0);
            frameAt(now += 16);
        }
        frameAt(now += 300);
        frameAt(now += 16);
        engine().keyboard('c', 0, 0);
        frameAt(now += 16);
        resize(second);
        frameAt(now += 16);
        const std::vector<uint8_t> pixels = testsupport::readRegion(0, 0, second.width, second.height);
        std::vector<uint8_t> shot;
        for (int y = second.height - 1; y >= 0; --y)
            for (int x = 0; x < second.width; ++x) {
                const uint8_t* p = &pixels[(static_cast<size_t>(y) * second.width + x) * 4];
                shot.insert(shot.end(), p, p + 3);
            }
        engine().keyboard(kEscape, 0, 0);
        return shot;
    }
    static inline WindowSize window_;
    CommsManager comms_;
};

// Pixel for pixel the frame of the same mission started at the new size,
// for a short 32:9 window, a small 16:9 one and a 1:2 portrait one, and
// back from each to the whole screen.
TEST_F(ResizedMissionTest, DrawsAsTheMissionStartedAtItsNewSize) {
    const WindowSize screen{kWidth, kHeight};
    const std::vector<uint8_t> whole = fly(screen, screen);
    imagewrite::writePng(std::string(MENU_SHOT_DIR) + "/resized_mission_whole.png", kWidth, kHeight, 3, whole.data());
    for (const WindowSize size : {WindowSize{1280, 360}, WindowSize{640, 360}, WindowSize{480, 900}}) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        SCOPED_TRACE(name);
        const std::vector<uint8_t> started = fly(size, size);
        const std::vector<uint8_t> resized = fly(screen, size);
        ASSERT_EQ(started.size(), resized.size());
        int differ = 0;
        for (size_t i = 0; i < started.size(); i += 3)
            differ += started[i] != resized[i] || started[i + 1] != resized[i + 1] || started[i + 2] != resized[i + 2];
        EXPECT_EQ(differ, 0) << "pixels unlike the mission started at " << name;
        imagewrite::writePng(std::string(MENU_SHOT_DIR) + "/resized_mission_" + name + ".png", size.width,
                             size.height, 3, resized.data());
        const std::vector<uint8_t> back = fly(size, screen);
        differ = 0;
        for (size_t i = 0; i < whole.size(); i += 3)
            differ += whole[i] != back[i] || whole[i + 1] != back[i + 1] || whole[i + 2] != back[i + 2];
        EXPECT_EQ(differ, 0) << "pixels unlike the mission started at the screen's size";
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new testsupport::GlEnvironment(kWidth, kHeight));
    return RUN_ALL_TESTS();
}

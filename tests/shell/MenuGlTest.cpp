#include <gtest/gtest.h>

#include <GL/glew.h>

#include <vector>

#include "audio/SoundFactory.h"
#include "graphics/Font.h"
#include "graphics/TextureFactory.h"
#include "shell/dialogs/Panel.h"
#include "shell/menus/GameFlow.h"
#include "shell/menus/MenuCanvas.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/shell/MenuGlFixture.h"
#include "tests/shell/MenuTestSupport.h"
#include "tests/shell/RecordingDialogs.h"
#include "tests/support/GlTest.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestSupport.h"
#include "tools/imagewrite/ImageWrite.h"

namespace {

using menutest::KeptFrameCanvas;
using testsupport::ScopedWorkingDir;
using testsupport::TempDir;
using testsupport::writeFile;

using menutest::writeCursor;
using menutest::writePlainPng;

class MenuGlTest : public menutest::MenuGlFixture {
protected:
    void SetUp() override {
        MenuGlFixture::SetUp();
        writePlainPng(dir.file("room0.png"), 1024, 512, 0, 0, 200);
        writePlainPng(dir.file("room1.png"), 1024, 512, 0, 180, 0);
        writeFile(dir.file("gameflow.xml"),
                  "<gameflow>\n"
                  "<room background=\"room0.png\">\n"
                  "<hotspot mouseovertext=\"To the hangar\"><rect x=\"200\" y=\"200\" width=\"100\" height=\"80\"/>\n"
                  "<command id=\"changeroom\" param=\"1\"/></hotspot>\n"
                  "</room>\n"
                  "<room background=\"room1.png\">\n"
                  "<hotspot mouseovertext=\"Back\"><rect x=\"0\" y=\"0\" width=\"50\" height=\"50\"/>\n"
                  "<command id=\"changeroom\" param=\"0\"/></hotspot>\n"
                  "</room>\n"
                  "</gameflow>\n");
    }
};

bool isRed(const testsupport::Rgba& p) { return p[0] > 200 && p[1] < 40 && p[2] < 40; }

// The room under its cursor and the hovered hotspot's text, saved and read
// back; a click on the hotspot shows the other room.
TEST_F(MenuGlTest, ARoomWithCursorAndTextThenAClickChangesRoom) {
    GameFlow menu;
    menu.motion(250, 220);  // window coordinates: drawn at y 480 - 220 = 260
    const std::string shot = std::string(MENU_SHOT_DIR) + "/menu_room0.png";
    ASSERT_TRUE(testsupport::writePng(shot, 0, 0, 640, 480));

    testsupport::Screenshot picture;
    ASSERT_TRUE(testsupport::readScreenshot(shot, picture));
    auto at = [&](int x, int yFromBottom) {
        const size_t i = (static_cast<size_t>(479 - yFromBottom) * 640 + static_cast<size_t>(x)) * 3;
        return testsupport::Rgba{picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2], 255};
    };
    EXPECT_EQ(at(50, 400), (testsupport::Rgba{0, 0, 200, 255}));
    EXPECT_TRUE(isRed(at(250, 260)));
    EXPECT_EQ(at(250, 220), (testsupport::Rgba{0, 0, 200, 255}));   // not at the unflipped y
    EXPECT_EQ(at(243, 253), (testsupport::Rgba{0, 0, 200, 255}));   // a transparent corner
    EXPECT_TRUE(isRed(at(245, 255)));

    // Text: bright pixels right of x 320 in the band the glyphs hang in.
    int text = 0;
    for (int y = 4; y < 40; ++y)
        for (int x = 320; x < 480; ++x) {
            auto p = at(x, y);
            if (p[0] > 128 && p[1] > 128) ++text;
        }
    EXPECT_GT(text, 50);
    int leftOfText = 0;
    for (int y = 4; y < 40; ++y)
        for (int x = 200; x < 318; ++x)
            if (at(x, y)[0] > 128) ++leftOfText;
    EXPECT_EQ(leftOfText, 0);

    menu.mouseDown(0, 0, 250, 220);
    EXPECT_EQ(menu.getCurrentRoomIndex(), 1);
    menu.display();
    EXPECT_EQ(testsupport::readPixel(50, 400), (testsupport::Rgba{0, 180, 0, 255}));
    EXPECT_TRUE(isRed(testsupport::readPixel(250, 260)));
}

// At the menu's own size a text is its glyphs' cells of the font picture
// copied texel for pixel (black texels transparent), and a picture stretched
// over the menu shows each quarter's own colour in every pixel: the same
// pixels whatever keeps magnified text and pictures clean.
TEST_F(MenuGlTest, AtItsOwnSizeTheMenuShowsTextAndPicturesTexelForPixel) {
    menutest::drawEdgeTexts(canvas);
    const std::vector<uint8_t> want = menutest::edgeTextsTexelForPixel();
    const std::vector<uint8_t> text = testsupport::readRegion(0, 0, 640, 480);
    int differ = 0, inked = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        inked += want[i] != 0;
        for (int k = 0; k < 3; ++k) differ += text[i * 4 + k] != want[i];
    }
    EXPECT_GT(inked, 300);
    EXPECT_EQ(differ, 0);

    menutest::drawStretchedQuarters(canvas, dir.file("dialog.png"));
    const std::vector<uint8_t> shown = testsupport::readRegion(0, 0, 640, 480);
    int misplaced = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint8_t* c = menutest::Quarters::at(x, 479 - y, 640, 480);
            const uint8_t* p = &shown[(static_cast<size_t>(y) * 640 + x) * 4];
            misplaced += p[0] != c[0] || p[1] != c[1] || p[2] != c[2];
        }
    EXPECT_EQ(misplaced, 0);
}

using DemoMenuGlTest = testsupport::GlTest;

// The demo menu in data/: both rooms load and the hotspots lead from one to
// the other.
TEST_F(DemoMenuGlTest, TheDemoMenuWalksBothRooms) {
    ScopedWorkingDir inside(VORANTIS_DATA_DIR);
    KeptFrameCanvas canvas;
    menutest::ScopedCanvas use(&canvas);
    audiotest::setAudioSettings(false, false);
    {
        GameFlow menu;
        menu.motion(130, 300);  // the hangar door
        ASSERT_NE(menu.getHoveredHotspot(), nullptr);
        EXPECT_EQ(menu.getHoveredHotspot()->getMouseOverText(), "Hangar deck");
        EXPECT_TRUE(isRed(testsupport::readPixel(535, 480 - 405)));  // the exit console's button
        menu.mouseDown(0, 0, 130, 300);
        EXPECT_EQ(menu.getCurrentRoomIndex(), 1);
        menu.mouseDown(0, 0, 320, 240);  // the arch
        EXPECT_EQ(menu.getCurrentRoomIndex(), 0);
        menu.motion(535, 405);
        EXPECT_EQ(menu.getHoveredHotspot()->getCommand(), Hotspot::EXIT);
    }
    Panel::releaseShared();
    SoundFactory::destroyInstance();
    FontSet::destroy();
    freeAllTextures();
}

}  // namespace

/*
 * Renders a real save-game panel into a GL frame, saves the frame as a PNG, reads it back and
 * counts bright pixels on chosen list lines to tell which lines carry text. SetUp copies the fonts
 * and console picture from the data folder into a temporary working folder and sets white text so
 * that text pixels stand out. TearDown restores black text and frees the shared picture, sounds,
 * fonts and textures before the GL base goes down. The fixture members are built in declaration
 * order, so the folder exists before the working directory moves into it, and the canvas exists
 * before it is installed.
 */
#include <gtest/gtest.h>

#include "audio/SoundFactory.h"
#include "graphics/Font.h"
#include "graphics/TextureFactory.h"
#include "shell/menus/MenuCanvas.h"
#include "shell/dialogs/Panel.h"
#include "shell/dialogs/SaveGamePanel.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/shell/MenuTestSupport.h"
#include "tests/support/GlTest.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestSupport.h"

namespace {

using menutest::KeptFrameCanvas;
using testsupport::ScopedWorkingDir;
using testsupport::TempDir;
using testsupport::writeFile;

class PanelGlTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // An earlier test's textures are gone: so must the shared picture be.
        Panel::releaseShared();
        for (const char* file : {"fontsans10.png", "fontsans10.dat", "fontsans15.png", "fontsans15.dat", "console.jpg"})
            writeFile(dir.file(file), testsupport::readFile(std::string(VORANTIS_DATA_DIR) + "/" + file));
        writeFile(dir.file("sounds.xml"), audiotest::soundsXml());
        audiotest::setAudioSettings(false, false);
        OverlayScreen::setTextColor(Color(1, 1, 1));
    }
    void TearDown() override {
        OverlayScreen::setTextColor(Color(0, 0, 0));
        Panel::releaseShared();
        SoundFactory::destroyInstance();
        FontSet::destroy();
        freeAllTextures();
        GlTest::TearDown();
    }
    // n saves named "save 0" .. "save n-1".
    void writeSaves(int n) {
        std::string text = "<savegames>\n";
        for (int i = 0; i < n; ++i) text += "<save name=\"save " + std::to_string(i) + "\"/>\n";
        writeFile(dir.file("savegames.xml"), text + "</savegames>\n");
    }
    // Bright pixels of the list column in the band over line i's baseline.
    static int textPixelsOnLine(const testsupport::Screenshot& shot, int i, float lineHeight) {
        // Line i's baseline sits 80 + i*lineHeight up from the bottom. With lineHeight 22 and i 15
        // that gives base = 480 - 410 = 70.
        const int base = static_cast<int>(480.0f - (80.0f + static_cast<float>(i) * lineHeight));
        int count = 0;
        // The band is lineHeight - 4 rows high, so the 4-pixel gap before the next line is left
        // out.
        for (int y = base; y < base + static_cast<int>(lineHeight) - 4; ++y)
            for (int x = 75; x < 370; ++x) {
                // Screenshot rows run top-down while y runs bottom-up, hence row 479 - y, at 3
                // bytes per pixel in a 640-wide image.
                const size_t at = (static_cast<size_t>(479 - y) * 640 + static_cast<size_t>(x)) * 3;
                if (shot.rgb[at] > 128 && shot.rgb[at + 1] > 128 && shot.rgb[at + 2] > 128) ++count;
            }
        return count;
    }

    TempDir dir;
    ScopedWorkingDir inside{dir.path()};
    KeptFrameCanvas canvas;
    menutest::ScopedCanvas use{&canvas};
};

// Over 20 saves the 17th line names the 17th save (saving there replaces
// it); at exactly 16 it is the blank free slot.
TEST_F(PanelGlTest, TheSeventeenthLineNamesTheSave) {
    // The line spacing is the small font's "W" height plus 4, the same spacing the panel uses for
    // its lines.
    const float lineHeight = static_cast<float>(FontSet::getInstance()->getSmallFont()->textHeight("W")) + 4.0f;
    for (int n : {20, 16}) {
        SCOPED_TRACE(n);
        writeSaves(n);
        SaveGamePanel panel;
        ASSERT_EQ(panel.getLineCount(), 17);
        canvas.beginFrame();
        panel.draw();
        canvas.endFrame("test");
        const std::string shot = std::string(MENU_SHOT_DIR) + "/save_panel_" + std::to_string(n) + ".png";
        // Captures the whole 640x480 frame; reading it back gives the bytes that textPixelsOnLine
        // walks.
        ASSERT_TRUE(testsupport::writePng(shot, 0, 0, 640, 480));
        testsupport::Screenshot picture;
        ASSERT_TRUE(testsupport::readScreenshot(shot, picture));
        EXPECT_GT(textPixelsOnLine(picture, 15, lineHeight), 20);  // "save 15"
        if (n == 20)
            EXPECT_GT(textPixelsOnLine(picture, 16, lineHeight), 20);  // "save 16"
        else
            EXPECT_EQ(textPixelsOnLine(picture, 16, lineHeight), 0);
    }
}

}  // namespace

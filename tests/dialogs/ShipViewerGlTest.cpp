#include <gtest/gtest.h>

#include <GL/glew.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/SoundFactory.h"
#include "graphics/Font.h"
#include "graphics/Mesh.h"
#include "graphics/TextureFactory.h"
#include "shell/dialogs/ShipViewer.h"
#include "shell/menus/GameFlow.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/shell/MenuTestSupport.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"
#include "tools/imagewrite/ImageWrite.h"
#include "world/World.h"
#include "world/ship/ShipFactory.h"
#include "world/weapons/WeaponsFactory.h"

namespace {

using testsupport::writeFile;

// The whole window, bottom row first, RGBA.
std::vector<uint8_t> readWindow() {
    std::vector<uint8_t> pixels(640 * 480 * 4);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The demo set with a menu of one grey room whose hotspot opens the ship
// viewer over the demo ships.
class ShipViewerGlTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        std::filesystem::copy(VORANTIS_DATA_DIR, dir.path(), std::filesystem::copy_options::recursive);
        std::vector<uint8_t> grey(1024 * 512 * 3, 90);
        ASSERT_TRUE(imagewrite::writePng(dir.file("room.png"), 1024, 512, 3, grey.data()));
        writeFile(dir.file("gameflow.xml"),
                  "<gameflow>\n<room background=\"room.png\">\n"
                  "<hotspot mouseovertext=\"Ships\"><rect x=\"200\" y=\"200\" width=\"100\" height=\"80\"/>\n"
                  "<command id=\"shipviewer\"/></hotspot>\n</room>\n</gameflow>\n");
        writeFile(dir.file("sounds.xml"), audiotest::soundsXml());
        audiotest::setAudioSettings(false, false);
    }
    void TearDown() override {
        World::instance()->endMissionCleanUp(nullptr);
        ShipFactory::instance()->clearShips();
        weaponsfactory::destroy();
        SoundFactory::destroyInstance();
        FontSet::destroy();
        Mesh::deleteAll();
        freeAllTextures();
        GlTest::TearDown();
    }
    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir inside{dir.path()};
    menutest::KeptFrameCanvas canvas;
    menutest::ScopedCanvas use{&canvas};
};

// The viewer draws a turning ship over its screen; once closed, the room is
// drawn exactly as before it opened, pointer and hover text included.
TEST_F(ShipViewerGlTest, TheShipShowsAndTheRoomComesBack) {
    GameFlow menu;
    menu.motion(250, 220);
    menu.display();
    const std::vector<uint8_t> before = readWindow();

    menu.mouseDown(0, 0, 250, 220);
    ASSERT_TRUE(menu.isDialogActive());
    ShipViewer* viewer = dynamic_cast<ShipViewer*>(menu.getOpenDialog());
    ASSERT_NE(viewer, nullptr);
    menu.display();
    ASSERT_NE(viewer->getShip(), nullptr);
    EXPECT_EQ(viewer->getTitle(), "Ship 1 of 4");
    ASSERT_TRUE(testsupport::writePng(std::string(SHOT_DIR) + "/ship_viewer.png", 0, 0, 640, 480));
    // The screen around the centre is dark glass; the ship is lit.
    int lit = 0;
    for (int y = 200; y < 280; ++y)
        for (int x = 280; x < 360; ++x) {
            const testsupport::Rgba p = testsupport::readPixel(x, y);
            if (p[0] + p[1] + p[2] > 120) ++lit;
        }
    EXPECT_GT(lit, 200);
    int litCorner = 0;
    for (int y = 60; y < 100; ++y)
        for (int x = 60; x < 100; ++x) {
            const testsupport::Rgba p = testsupport::readPixel(x, y);
            if (p[0] + p[1] + p[2] > 120) ++litCorner;
        }
    EXPECT_EQ(litCorner, 0);

    // OK closes the viewer.
    menu.mouseDown(0, 0, 580, 450);
    ASSERT_FALSE(menu.isDialogActive());
    menu.motion(250, 220);
    menu.display();
    EXPECT_TRUE(readWindow() == before);
}

}  // namespace

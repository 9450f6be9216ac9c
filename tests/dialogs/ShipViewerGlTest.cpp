#include <gtest/gtest.h>

#include <GL/glew.h>

#include <string>
#include <vector>

#include "shell/dialogs/ShipViewer.h"
#include "shell/menus/GameFlow.h"
#include "tests/dialogs/DemoMenuGlTest.h"
#include "tests/shell/MenuTestSupport.h"
#include "tests/support/TestSupport.h"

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
class ShipViewerGlTest : public menutest::DemoMenuGlTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(setUpDemoMenu(
            "<hotspot mouseovertext=\"Ships\"><rect x=\"200\" y=\"200\" width=\"100\" height=\"80\"/>\n"
            "<command id=\"shipviewer\"/></hotspot>\n"));
    }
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

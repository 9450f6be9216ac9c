// The hat of a virtual stick pulled back: on the gunship the player mans the
// rear turret and the real cockpit draws the turret display; on the fighter
// the back camera looks behind. Each frame is saved as a PNG beside the test
// program to look at.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "cockpit/Cockpit.h"
#include "input/JoystickManager.h"
#include "platform/input/Stick.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/input/InputTestSupport.h"
#include "tools/imagewrite/ImageWrite.h"
#include "world/ship/Ship.h"
#include "world/ship/Turret.h"

namespace {

using controlstest::ControlsTest;

// The picture last drawn (the software renderer keeps the back buffer
// through the swap), RGB rows bottom up.
std::vector<uint8_t> shownPicture(int width, int height) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glReadBuffer(GL_BACK);
    return rgb;
}

// Pixels that are neither the sector's flat blue sky nor black.
int drawnPixels(const std::vector<uint8_t>& rgb) {
    int count = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        const bool sky = rgb[i] < 40 && rgb[i + 1] < 40 && rgb[i + 2] > 200;
        const bool black = rgb[i] < 20 && rgb[i + 1] < 20 && rgb[i + 2] < 20;
        if (!sky && !black) ++count;
    }
    return count;
}

class HatViews : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(platform::initJoystickServices());
        JoystickManager::instance().release();
    }
    void TearDown() override {
        ControlsTest::TearDown();
        JoystickManager::instance().release();
    }
    // The hat pulled back for two frames, in a 640 x 480 window; the
    // picture shown is saved under that name.
    std::vector<uint8_t> pullBack(const std::string& shipFile, const std::string& picture) {
        start(shipFile);
        engine().reshape(kWidth, kHeight);
        frame();
        stick->setHat(0, SDL_HAT_DOWN);
        // The sky is drawn along the camera's view of the frame before: the
        // second frame shows the new view whole.
        frames(2);
        std::vector<uint8_t> rgb = shownPicture(kWidth, kHeight);
        EXPECT_TRUE(imagewrite::writePng(std::string(CONTROLS_SHOT_DIR) + "/" + picture, kWidth, kHeight, 3,
                                         rgb.data(), imagewrite::RowOrder::BottomFirst));
        return rgb;
    }

    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    std::unique_ptr<inputtest::VirtualStick> stick = std::make_unique<inputtest::VirtualStick>("Flight Stick", 4, 8, 1);
};

TEST_F(HatViews, OnTheGunshipTheRearTurretIsManned) {
    if (SDL_NumJoysticks() != 1) GTEST_SKIP() << "a real joystick is attached";
    const std::vector<uint8_t> shown = pullBack("gunship.ship.xml", "hat_back_gunship_turret.png");
    Turret* rear = player()->getDirectionalTurret(3);
    ASSERT_NE(rear, nullptr);
    EXPECT_EQ(engine().getControlledTurret(), rear);
    EXPECT_EQ(Camera::getCurrent(), TurretCamera::getInstance());
    ASSERT_NE(cockpit(), nullptr);
    EXPECT_TRUE(cockpit()->isTurretView());
    EXPECT_GT(drawnPixels(shown), 200) << "the turret display is drawn over the sky";
}

TEST_F(HatViews, OnTheFighterTheBackCameraLooks) {
    if (SDL_NumJoysticks() != 1) GTEST_SKIP() << "a real joystick is attached";
    pullBack("fighter.ship.xml", "hat_back_fighter_camera.png");
    EXPECT_EQ(engine().getControlledTurret(), nullptr);
    EXPECT_EQ(Camera::getCurrent(), BackCamera::getInstance());
    ASSERT_NE(cockpit(), nullptr);
    EXPECT_FALSE(cockpit()->isTurretView());
}

}  // namespace

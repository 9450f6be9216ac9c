// The game's start path on real screens of its own: a test menu starts the
// smoke mission in space ("none"); the test watches the display until the
// mission's blue sky shows, keeps that picture, presses Esc and expects the
// game to end cleanly. The display offers no game mode: the game fills its
// screen, whatever its size, missions at the screen's size and the menus
// scaled into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "graphics/ScreenSpace.h"
#include "tests/shell/GameFolder.h"
#include "tests/shell/RunningGame.h"
#include "tests/shell/ScreenGrab.h"
#include "tests/support/ScreenPictures.h"
#include "tests/support/TestSupport.h"
#include "tools/imagewrite/ImageWrite.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

TEST(GameSmoke, AMissionShowsItsSkyAndEndsOnEscape) {
    shelltest::GameFolder folder("800x600:16", true);
    folder.addSmokeMission();
    shelltest::DisplayConnection display;
    ASSERT_TRUE(display.isOpen());
    const int width = display.width(), height = display.height();
    shelltest::RunningGame game({GAME_SMOKE_RUN}, folder.path());
    ASSERT_TRUE(game.started());

    std::vector<uint8_t> shot;
    double share = 0.0;
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < limit && !game.hasExited()) {
        shot = display.grab(width, height);
        share = shelltest::blueShare(shot);
        if (share > 0.5) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_GT(share, 0.5) << "no blue sky within 60 s; output:\n" << game.output();
    EXPECT_TRUE(imagewrite::writePng("game_smoke.png", width, height, 3, shot.data()));

    // The cockpit over the sky, laid out for the screen's size rather than
    // the settings' 800x600.
    shelltest::expectCockpitLaidOutFor(shot, width, height);

    display.typeKeyAt(width / 2, height / 2, "Escape");
    const int status = game.waitForExit(std::chrono::seconds(10));
    const std::string out = game.output();
    EXPECT_EQ(status, 0) << out;

    // Only the speech client's probe speaks before the title line; the
    // report follows it.
    const std::vector<std::string> said = lines(out);
    size_t title = 0;
    while (title < said.size() && said[title] != "Vorantis 1.6") ++title;
    ASSERT_LT(title, said.size()) << out;
    for (size_t i = 0; i < title; ++i) EXPECT_EQ(said[i].rfind("Text to speech", 0), 0u) << said[i];
    ASSERT_GT(said.size(), title + 2);
    EXPECT_EQ(said[title + 1], "Game mode 640x480:16 not available, using a full-screen window");
    EXPECT_EQ(said[title + 2].rfind("Graphics: ", 0), 0u) << said[title + 2];
    EXPECT_NE(out.find("Game mode 800x600:16 not available, using a full-screen window\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("GL error"), std::string::npos) << out;
}

// The game as a new user meets it, on the demo data: the splash screen,
// room 0 after a key, the hangar after a click on its door, back to the
// bridge, and the exit hotspot ends the game with status 0.
TEST(GameSmoke, TheGameStartsAtTheSplashAndWalksTheRooms) {
    shelltest::GameFolder folder;
    shelltest::DisplayConnection display;
    ASSERT_TRUE(display.isOpen());
    const screenpictures::Catalogue screens = screenpictures::demoScreens(VORANTIS_DATA_DIR);
    // The menu's 640 x 480 as large as the screen takes it, centred.
    const int width = display.width(), height = display.height();
    const ScreenSpace menu(width, height, 640, 480);
    const int menuTop = height - menu.viewportY() - menu.viewportHeight();
    // Mesa's software rasteriser keeps the window's buffers to the end of
    // the process, in frames the leak checker cannot name: the game's own
    // leak check is left to the tests that run its screens in process.
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    shelltest::RunningGame game({VORANTIS_PROGRAM}, folder.path());
    ASSERT_TRUE(game.started());

    // Waits until the display shows the picture, saving the last grab.
    auto shows = [&](const std::string& picture, const char* shotName) {
        std::vector<uint8_t> shot;
        std::string shown;
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < limit && !game.hasExited()) {
            shot = display.grab(width, height);
            const screenpictures::Image image{width, height, shot};
            shown = screens.recognise(image, menu.viewportX(), menuTop, menu.viewportWidth(), menu.viewportHeight()).name;
            if (shown == picture) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        if (!shot.empty()) imagewrite::writePng(shotName, width, height, 3, shot.data());
        return shown;
    };
    // A point of the menu (its window coordinates) on the screen.
    auto at = [&](int x, int y) {
        int wx = 0, wy = 0;
        menu.toWindow(x, y, wx, wy);
        return std::make_pair(wx, wy);
    };

    ASSERT_EQ(shows("splashscreen2.png", "game_splash.png"), "splashscreen2.png") << game.output();
    display.typeKeyAt(width / 2, height / 2, "space");
    ASSERT_EQ(shows("bridge.png", "game_bridge.png"), "bridge.png") << game.output();
    const auto door = at(130, 300);
    display.clickAt(door.first, door.second);
    ASSERT_EQ(shows("hangar.png", "game_hangar.png"), "hangar.png") << game.output();
    const auto arch = at(320, 240);  // back to the bridge
    display.clickAt(arch.first, arch.second);
    ASSERT_EQ(shows("bridge.png", "game_bridge_again.png"), "bridge.png") << game.output();
    const auto leave = at(535, 405);  // "Leave Vorantis"
    display.clickAt(leave.first, leave.second);
    EXPECT_EQ(game.waitForExit(std::chrono::seconds(10)), 0) << game.output();
    const std::string out = game.output();
    EXPECT_EQ(out.find("GL error"), std::string::npos) << out;
    EXPECT_EQ(out.find("cannot start"), std::string::npos) << out;
}

}  // namespace

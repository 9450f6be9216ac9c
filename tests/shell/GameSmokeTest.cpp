// The game's start path on real screens of its own: a test menu starts the
// smoke mission in space ("none"); the test watches the display until the
// mission's blue sky shows, keeps that picture, presses Esc and expects the
// game to end cleanly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/picture/PictureDecoder.h"
#include "tests/shell/GameFolder.h"
#include "tests/shell/ScreenGrab.h"
#include "tests/support/TestSupport.h"
#include "tools/imagewrite/ImageWrite.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The game running in a folder, its standard output in a file there.
class RunningGame {
public:
    RunningGame(const std::string& program, const std::string& dir) : out_(dir + "/stdout.txt") {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
        std::vector<char*> argv = {const_cast<char*>(program.c_str()), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~RunningGame() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    bool started() const { return pid_ > 0; }
    // The exit status once the game has ended within the time, else -1.
    int waitForExit(std::chrono::seconds limit) {
        const Clock::time_point end = Clock::now() + limit;
        while (Clock::now() < end) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
    bool hasExited() {
        int status = 0;
        if (!exited_ && waitpid(pid_, &status, WNOHANG) == pid_) exited_ = true;
        return exited_;
    }
    std::string output() const { return testsupport::readFile(out_); }

private:
    std::string out_;
    pid_t pid_ = -1;
    bool exited_ = false;
};

// The smallest rectangle around the pixels of a box that pass the test;
// rows top down.
struct PixelBox {
    int left = kWidth;
    int top = kHeight;
    int right = -1;
    int bottom = -1;
    bool empty() const { return right < 0; }
    float centreX() const { return 0.5f * (left + right); }
    float centreY() const { return 0.5f * (top + bottom); }
};

template <typename Test>
PixelBox boxOf(const std::vector<uint8_t>& rgb, int x0, int y0, int x1, int y1, Test test) {
    PixelBox box;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
            if (!test(p[0], p[1], p[2])) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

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
    RunningGame game(GAME_SMOKE_RUN, folder.path());
    ASSERT_TRUE(game.started());

    std::vector<uint8_t> shot;
    double share = 0.0;
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < limit && !game.hasExited()) {
        shot = display.grab(kWidth, kHeight);
        share = shelltest::blueShare(shot);
        if (share > 0.5) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_GT(share, 0.5) << "no blue sky within 60 s; output:\n" << game.output();
    EXPECT_TRUE(imagewrite::writePng("game_smoke.png", kWidth, kHeight, 3, shot.data()));

    // The cockpit over the sky: the demo fighter's crosshair (its first gun
    // charges: orange corners and a dot) at the centre, the radar's green
    // rings of radius 40 around (W / 2, 0.15 H), which is 90 pixels above
    // the bottom.
    const PixelBox sight = boxOf(shot, kWidth / 2 - 40, kHeight / 2 - 40, kWidth / 2 + 40, kHeight / 2 + 40,
                                 [](int r, int g, int b) { return r > 180 && g > 130 && b < 150; });
    ASSERT_FALSE(sight.empty());
    EXPECT_NEAR(sight.centreX(), kWidth / 2.0f, 1.0f);
    EXPECT_NEAR(sight.centreY(), kHeight / 2.0f, 1.0f);
    const float radarY = kHeight - 0.15f * kHeight;
    const PixelBox rings = boxOf(shot, kWidth / 2 - 60, static_cast<int>(radarY) - 60, kWidth / 2 + 60,
                                 static_cast<int>(radarY) + 60,
                                 [](int r, int g, int b) { return g > 150 && g > r + 80 && g > b + 60; });
    ASSERT_FALSE(rings.empty());
    EXPECT_NEAR(rings.centreX(), kWidth / 2.0f, 1.5f);
    EXPECT_NEAR(rings.centreY(), radarY, 1.5f);
    EXPECT_NEAR(rings.right - rings.left, 80, 3);
    EXPECT_NEAR(rings.bottom - rings.top, 80, 3);

    display.typeKeyAt(kWidth / 2, kHeight / 2, "Escape");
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

// The screen's 640 x 480 from a demo picture: the lower-left corner of its
// texture, as RGB rows top down like a grab.
std::vector<uint8_t> demoScreen(const std::string& name) {
    const std::string bytes = testsupport::readFile(std::string(VORANTIS_DATA_DIR) + "/" + name);
    picture::Picture pic;
    std::vector<uint8_t> rgb;
    if (!picture::decodePicture(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), name, 4096,
                                false, pic))
        return rgb;
    for (int y = 479; y >= 0; --y)
        for (int x = 0; x < 640; ++x) {
            const uint8_t* p = &pic.pixels[(static_cast<size_t>(y) * pic.width + x) * 3];
            rgb.insert(rgb.end(), p, p + 3);
        }
    return rgb;
}

// Share of sample points (every 8th pixel, the mouse-over text's band at
// the bottom and the pointer's surroundings left out) where the grab shows
// the picture within a small difference per channel.
double likeness(const std::vector<uint8_t>& shot, const std::vector<uint8_t>& picture, int pointerX, int pointerY) {
    if (shot.size() != picture.size() || shot.empty()) return 0.0;
    int alike = 0;
    int samples = 0;
    for (int y = 4; y < 440; y += 8)
        for (int x = 4; x < 640; x += 8) {
            if (std::abs(x - pointerX) < 40 && std::abs(y - pointerY) < 40) continue;
            const size_t at = (static_cast<size_t>(y) * 640 + x) * 3;
            bool same = true;
            for (int c = 0; c < 3; ++c) same = same && std::abs(shot[at + c] - picture[at + c]) <= 24;
            alike += same;
            ++samples;
        }
    return static_cast<double>(alike) / samples;
}

// The game as a new user meets it, on the demo data: the splash screen,
// room 0 after a key, the hangar after a click on its door, back to the
// bridge, and the exit hotspot ends the game with status 0.
TEST(GameSmoke, TheGameStartsAtTheSplashAndWalksTheRooms) {
    shelltest::GameFolder folder;
    shelltest::DisplayConnection display;
    ASSERT_TRUE(display.isOpen());
    const std::vector<uint8_t> splash = demoScreen("splashscreen2.png");
    const std::vector<uint8_t> bridge = demoScreen("bridge.png");
    const std::vector<uint8_t> hangar = demoScreen("hangar.png");
    ASSERT_FALSE(splash.empty() || bridge.empty() || hangar.empty());
    // Mesa's software rasteriser keeps the window's buffers to the end of
    // the process, in frames the leak checker cannot name: the game's own
    // leak check is left to the tests that run its screens in process.
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    RunningGame game(VORANTIS_PROGRAM, folder.path());
    ASSERT_TRUE(game.started());

    int pointerX = -100;
    int pointerY = -100;
    // Waits until the display shows the picture, saving the last grab.
    auto shows = [&](const std::vector<uint8_t>& picture, const char* shotName) {
        std::vector<uint8_t> shot;
        double share = 0.0;
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < limit && !game.hasExited()) {
            shot = display.grab(640, 480);
            share = likeness(shot, picture, pointerX, pointerY);
            if (share > 0.9) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        if (!shot.empty()) imagewrite::writePng(shotName, 640, 480, 3, shot.data());
        return share;
    };

    ASSERT_GT(shows(splash, "game_splash.png"), 0.9) << game.output();
    pointerX = 320, pointerY = 240;
    display.typeKeyAt(pointerX, pointerY, "space");
    ASSERT_GT(shows(bridge, "game_bridge.png"), 0.9) << game.output();
    pointerX = 130, pointerY = 300;  // the hangar door
    display.clickAt(pointerX, pointerY);
    ASSERT_GT(shows(hangar, "game_hangar.png"), 0.9) << game.output();
    pointerX = 320, pointerY = 240;  // the arch back to the bridge
    display.clickAt(pointerX, pointerY);
    ASSERT_GT(shows(bridge, "game_bridge_again.png"), 0.9) << game.output();
    display.clickAt(535, 405);  // "Leave Vorantis"
    EXPECT_EQ(game.waitForExit(std::chrono::seconds(10)), 0) << game.output();
    const std::string out = game.output();
    EXPECT_EQ(out.find("GL error"), std::string::npos) << out;
    EXPECT_EQ(out.find("cannot start"), std::string::npos) << out;
}

}  // namespace

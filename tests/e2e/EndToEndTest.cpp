// The demo campaign played as a player plays it: the game runs full screen
// on a virtual 1280 x 1024 screen of its own (no window manager, no game
// mode, no joystick) in a folder filled as tools/run.sh fills build/run, and
// the test presses keys and clicks through X's test extension, watching the
// screen. The menus show twice their 640 x 480 size between black bars,
// missions at the screen's size. Every step polls the screen until its check
// passes, within its own time; the pictures, the game's output and the files
// it wrote go to build/e2e-artifacts/, and a failure names its step.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/Sax.h"
#include "shell/menus/SaveGameReader.h"
#include "tests/support/ScreenPictures.h"
#include "tests/support/TestSupport.h"
#include "tools/imagewrite/ImageWrite.h"

// Xlib's macros (None, Bool, Status) clash with names of the headers above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Shot = std::vector<uint8_t>;  // RGB, rows top down

// The virtual screen, and the 640 x 480 menu screen on it: twice its size,
// as wide as the screen, with black bars of 32 rows above and below.
constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kMenuScale = 2;
constexpr int kMenuLeft = 0;
constexpr int kMenuTop = 32;
constexpr int kMenuWidth = 640 * kMenuScale;
constexpr int kMenuHeight = 480 * kMenuScale;

// A point: of the screen, or of the menu screen's 640 x 480 (its window
// coordinates, y down, as "gameflow.xml" and the dialogs give them).
struct Spot {
    int x, y;
};
// A menu point on the screen: the middle of the pixels it covers.
Spot onScreen(Spot menu) {
    return {kMenuLeft + kMenuScale * menu.x + kMenuScale / 2, kMenuTop + kMenuScale * menu.y + kMenuScale / 2};
}

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// An X server of our own, 1280 x 1024 x 24, on the display it picks.
class VirtualScreen {
public:
    explicit VirtualScreen(const std::string& log) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                                         "-noreset"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        const Clock::time_point end = Clock::now() + std::chrono::seconds(30);
        while (pid_ > 0 && Clock::now() < end && number.find('\n') == std::string::npos) {
            if (poll(&p, 1, 200) <= 0) continue;
            char c;
            if (read(fds[0], &c, 1) != 1) break;
            number += c;
        }
        close(fds[0]);
        if (!number.empty() && number.back() == '\n') display_ = ":" + number.substr(0, number.size() - 1);
    }
    ~VirtualScreen() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// The game in its folder, its output in files of the artifacts folder.
class Game {
public:
    Game(const std::string& dir, const std::string& display, const std::map<std::string, std::string>& extraEnv,
         const std::string& out, const std::string& err)
        : out_(out), err_(err) {
        std::map<std::string, std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string s = *e;
            const size_t eq = s.find('=');
            if (eq != std::string::npos) env[s.substr(0, eq)] = s.substr(eq + 1);
        }
        env["DISPLAY"] = display;
        env["LIBGL_ALWAYS_SOFTWARE"] = "1";
        env.erase("ALSOFT_DRIVERS");
        // Mesa keeps the window's buffers to the end of the process in
        // frames the leak checker cannot name; the screens' own leak checks
        // run in process in the shell tests.
        env["ASAN_OPTIONS"] = env["ASAN_OPTIONS"] + ":detect_leaks=0";
        for (const auto& [k, v] : extraEnv) env[k] = v;
        std::vector<std::string> pairs;
        for (const auto& [k, v] : env) pairs.push_back(k + "=" + v);
        std::vector<char*> envp;
        for (std::string& p : pairs) envp.push_back(p.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
        std::string program = VORANTIS_PROGRAM;
        std::vector<char*> argv = {program.data(), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Game() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }
    bool hasExited() {
        int status = 0;
        if (!exited_ && waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return exited_;
    }
    // The exit status once the game has ended within the time, else -1.
    int waitForExit(int seconds) {
        const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
        while (!hasExited() && Clock::now() < end) pause(50);
        return exited_ ? status_ : -1;
    }
    std::string output() const { return testsupport::readFile(out_); }
    std::string errors() const { return testsupport::readFile(err_); }

private:
    std::string out_, err_;
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = -1;
};

// Keys, clicks and pictures of the screen through the X test extension.
class Player {
public:
    explicit Player(const std::string& display) : d_(XOpenDisplay(display.c_str())) {}
    ~Player() {
        if (d_) XCloseDisplay(d_);
    }
    bool isOpen() const { return d_ != nullptr; }

    void move(int x, int y) {
        XTestFakeMotionEvent(d_, -1, x, y, 0);
        XFlush(d_);
        pause(60);
    }
    // At a point of the menu screen.
    void move(Spot menu) { move(onScreen(menu).x, onScreen(menu).y); }
    void click(Spot menu) { click(onScreen(menu).x, onScreen(menu).y); }
    void click(int x, int y) {
        move(x, y);
        XTestFakeButtonEvent(d_, 1, True, 0);
        XFlush(d_);
        pause(40);
        XTestFakeButtonEvent(d_, 1, False, 0);
        XFlush(d_);
        pause(150);
    }
    // A key by its X name ("space", "Escape", "Return").
    void key(const char* name) { press(XStringToKeysym(name)); }
    // A key held down for a while, then let go.
    void hold(const char* name, int ms) {
        const KeyCode code = XKeysymToKeycode(d_, XStringToKeysym(name));
        XTestFakeKeyEvent(d_, code, True, 0);
        XFlush(d_);
        pause(ms);
        XTestFakeKeyEvent(d_, code, False, 0);
        XFlush(d_);
        pause(60);
    }
    // Keys by their X names, each going down in turn and then coming up in
    // the reverse order: rolled keys, every one held while the next goes
    // down.
    void roll(std::initializer_list<const char*> names) {
        std::vector<KeyCode> codes;
        for (const char* name : names) {
            codes.push_back(XKeysymToKeycode(d_, XStringToKeysym(name)));
            XTestFakeKeyEvent(d_, codes.back(), True, 0);
            XFlush(d_);
            pause(60);
        }
        for (auto code = codes.rbegin(); code != codes.rend(); ++code) XTestFakeKeyEvent(d_, *code, False, 0);
        XFlush(d_);
        pause(60);
    }
    // Text as typed: Shift held for the characters that need it.
    void type(const std::string& text) {
        for (char c : text) press(c == ' ' ? XK_space : static_cast<KeySym>(static_cast<unsigned char>(c)));
    }
    Shot grab() {
        Shot rgb;
        XImage* image = XGetImage(d_, DefaultRootWindow(d_), 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
        if (!image) return rgb;
        rgb.reserve(static_cast<size_t>(kWidth) * kHeight * 3);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                rgb.push_back(static_cast<uint8_t>((p >> 16) & 0xff));
                rgb.push_back(static_cast<uint8_t>((p >> 8) & 0xff));
                rgb.push_back(static_cast<uint8_t>(p & 0xff));
            }
        XDestroyImage(image);
        return rgb;
    }

private:
    void press(KeySym sym) {
        const KeyCode code = XKeysymToKeycode(d_, sym);
        const bool shift = XkbKeycodeToKeysym(d_, code, 0, 0) != sym;
        const KeyCode shiftCode = XKeysymToKeycode(d_, XK_Shift_L);
        if (shift) XTestFakeKeyEvent(d_, shiftCode, True, 0);
        XTestFakeKeyEvent(d_, code, True, 0);
        XTestFakeKeyEvent(d_, code, False, 0);
        if (shift) XTestFakeKeyEvent(d_, shiftCode, False, 0);
        XFlush(d_);
        pause(60);
    }
    Display* d_;
};

std::array<int, 3> pixel(const Shot& s, int x, int y) {
    const uint8_t* p = &s[(static_cast<size_t>(y) * kWidth + x) * 3];
    return {p[0], p[1], p[2]};
}

// Pixels of the box (screen pixels, edges included) that pass the test.
int count(const Shot& s, int x0, int y0, int x1, int y1, const std::function<bool(int, int, int)>& test) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const auto p = pixel(s, x, y);
            n += test(p[0], p[1], p[2]);
        }
    return n;
}
// The same for a box of the menu screen's 640 x 480 (its window
// coordinates, y down), which covers kMenuScale² times the pixels.
int countMenu(const Shot& s, int x0, int y0, int x1, int y1, const std::function<bool(int, int, int)>& test) {
    return count(s, kMenuLeft + kMenuScale * x0, kMenuTop + kMenuScale * y0, kMenuLeft + kMenuScale * x1 + kMenuScale - 1,
                 kMenuTop + kMenuScale * y1 + kMenuScale - 1, test);
}

// The one recognition of the screens the steps wait for: the demo's
// full-screen pictures and movies, each told by its own content where the
// menu screen lies.
const screenpictures::Catalogue& demoScreens() {
    static const screenpictures::Catalogue screens = screenpictures::demoScreens(VORANTIS_SOURCE_DIR "/data");
    return screens;
}
std::string shownScreen(const Shot& s) {
    if (s.empty()) return "";
    const screenpictures::Image image{kWidth, kHeight, s};
    return demoScreens().recognise(image, kMenuLeft, kMenuTop, kMenuWidth, kMenuHeight).name;
}
// The picture or movie (by file name) shows.
std::function<bool(const Shot&)> shows(const std::string& file) {
    return [file](const Shot& s) { return shownScreen(s) == file; };
}

// The bars above and below the menu screen are black, and the rows next to
// them show the picture's own top and bottom rows: the picture fills the
// screen up to the bars.
bool filledToTheBars(const Shot& s, const std::string& file) {
    static std::map<std::string, screenpictures::Image> pictures;
    screenpictures::Image& picture = pictures[file];
    if (picture.empty())
        picture = screenpictures::menuPicture(VORANTIS_SOURCE_DIR "/data/" + file, screenpictures::Fit::Corner);
    if (s.empty() || picture.empty()) return false;
    auto lit = [](int r, int g, int b) { return r > 8 || g > 8 || b > 8; };
    if (count(s, 0, 0, kWidth - 1, kMenuTop - 1, lit) > 0) return false;
    if (count(s, 0, kMenuTop + kMenuHeight, kWidth - 1, kHeight - 1, lit) > 0) return false;
    for (const int row : {0, 479}) {
        long difference = 0;
        for (int x = 0; x < 640; ++x) {
            const uint8_t* want = &picture.rgb[(static_cast<size_t>(row) * 640 + x) * 3];
            for (int dy = 0; dy < kMenuScale; ++dy)
                for (int dx = 0; dx < kMenuScale; ++dx) {
                    const auto got = pixel(s, kMenuLeft + kMenuScale * x + dx, kMenuTop + kMenuScale * row + dy);
                    for (int c = 0; c < 3; ++c) difference += std::abs(got[c] - want[c]);
                }
        }
        if (difference > 12L * 3 * kMenuWidth * kMenuScale) return false;
    }
    return true;
}

// Where the demo's pictures and movies once carried a test mark (a square of
// one bright colour, 12 pixels of the picture or the movie frame a side: at
// the top right of each picture and in each top corner of a movie frame),
// the screen shows no such square.
bool showsTestMark(const Shot& s) {
    struct Box {
        int x, y, size;  // menu screen pixels
    };
    for (const Box& b : {Box{620, 4, 12}, Box{8, 8, 24}, Box{608, 8, 24}}) {
        const int x0 = kMenuLeft + kMenuScale * b.x, y0 = kMenuTop + kMenuScale * b.y;
        const int side = kMenuScale * b.size;
        std::array<int, 3> lo{255, 255, 255}, hi{0, 0, 0};
        for (int y = y0; y < y0 + side; ++y)
            for (int x = x0; x < x0 + side; ++x) {
                const auto p = pixel(s, x, y);
                for (int c = 0; c < 3; ++c) lo[c] = std::min(lo[c], p[c]), hi[c] = std::max(hi[c], p[c]);
            }
        bool flat = true;
        for (int c = 0; c < 3; ++c) flat = flat && hi[c] - lo[c] <= 24;
        const int bright = *std::max_element(hi.begin(), hi.end()), dull = *std::min_element(lo.begin(), lo.end());
        if (flat && bright - dull > 100) return true;
    }
    return false;
}

// The briefing map: its dark green grid lines across the view and the
// overlay's translucent blue band along the bottom.
bool briefing(const Shot& s) {
    if (s.empty()) return false;
    const int grid =
        count(s, 0, 0, kWidth - 1, 810, [](int r, int g, int b) { return g > 90 && g < 170 && r < 40 && b < 40; });
    const int band = count(s, 200, 940, 1080, 968, [](int r, int g, int b) { return b > r + 30 && b > g + 30; });
    return grid > 600 && band > 0.6 * 881 * 29;
}

// The cockpit's crosshair at the centre of the window: the fighter's first
// gun charges, and its sight is four orange corners about the centre.
bool crosshair(const Shot& s) {
    if (s.empty()) return false;
    auto orange = [](int r, int g, int b) { return r > 200 && g > 140 && g < 230 && b < 130; };
    const int cx = kWidth / 2, cy = kHeight / 2;
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            const int x0 = sx < 0 ? cx - 15 : cx + 8, y0 = sy < 0 ? cy - 15 : cy + 8;
            if (count(s, x0, y0, x0 + 7, y0 + 7, orange) < 12) return false;
        }
    // Nothing of it between the corners' arms.
    return count(s, cx - 6, cy - 15, cx + 5, cy - 12, orange) == 0;
}

// The cockpit's radar: its green rings around (W / 2, 0.15 H), the outer
// one of radius 40 s with s = W / 800 for a mission at the window's size.
bool radar(const Shot& s) {
    if (s.empty()) return false;
    const float cx = kWidth / 2.0f, cy = kHeight - 0.15f * kHeight;
    const float radius = 40.0f * kWidth / 800.0f;
    int left = kWidth, right = -1, top = kHeight, bottom = -1;
    for (int y = static_cast<int>(cy - 1.5f * radius); y <= static_cast<int>(cy + 1.5f * radius); ++y)
        for (int x = static_cast<int>(cx - 1.5f * radius); x <= static_cast<int>(cx + 1.5f * radius); ++x) {
            const auto p = pixel(s, x, y);
            if (!(p[1] > 150 && p[1] > p[0] + 80 && p[1] > p[2] + 60)) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (right < 0) return false;
    return std::abs(0.5f * (left + right) - cx) <= 2.0f && std::abs(0.5f * (top + bottom) - cy) <= 2.0f &&
           std::abs((right - left) - 2.0f * radius) <= 6.0f && std::abs((bottom - top) - 2.0f * radius) <= 6.0f;
}

// The mission's text overlay: a translucent blue band along the bottom of
// the view with the script's lines on it in white (the large font: the
// window is wider than 800).
constexpr int kBandLeft = 80, kBandRight = 1200, kBandTop = 900, kBandBottom = 969;
std::vector<bool> overlayText(const Shot& s) {
    std::vector<bool> text;
    for (int y = kBandTop; y <= kBandBottom; ++y)
        for (int x = kBandLeft; x <= kBandRight; ++x) {
            const auto p = pixel(s, x, y);
            text.push_back(p[0] > 230 && p[1] > 230 && p[2] > 230);
        }
    return text;
}
bool overlay(const Shot& s) {
    if (s.empty()) return false;
    const int band = count(s, kBandLeft, 940, kBandRight, kBandBottom,
                           [](int r, int g, int b) { return b > r + 30 && b > g + 30; });
    const auto text = overlayText(s);
    return band > 0.5 * (kBandRight - kBandLeft + 1) * (kBandBottom - 940 + 1) &&
           std::count(text.begin(), text.end(), true) > 100;
}
// The overlay shows other lines than it showed in the earlier picture.
std::function<bool(const Shot&)> overlayChangedFrom(const Shot& before) {
    const auto old = overlayText(before);
    return [old](const Shot& s) {
        if (!overlay(s)) return false;
        const auto now = overlayText(s);
        int differ = 0;
        for (size_t i = 0; i < now.size(); ++i) differ += now[i] != old[i];
        return differ > 300;
    };
}

// The landing: the camera in the carrier's lit hangar, pale grey walls and
// ceiling over most of the upper screen.
bool hangar(const Shot& s) {
    if (s.empty()) return false;
    const int top = kHeight / 12, bottom = kHeight * 5 / 12;
    const int grey = count(s, 0, top, kWidth - 1, bottom, [](int r, int g, int b) {
        const int lo = std::min({r, g, b}), hi = std::max({r, g, b});
        return lo > 150 && hi - lo < 30;
    });
    return grey > kWidth * (bottom - top + 1) / 2;
}

// The take-off: the player's ship in the hangar, seen from behind by the
// chase camera, in whatever colour the hangar's blinking light gives the
// scene: the hangar's ceiling lit across the top of the view, and below the
// centre the ship's dark engine rims and panel lines where the empty
// hangar shows only its lit floor. Places are offsets from the centre in
// pixels of a view 480 high.
bool takeOffShip(const Shot& s) {
    if (s.empty()) return false;
    const double k = kHeight / 480.0;
    auto lit = [](int r, int g, int b) { return std::max({r, g, b}) > 100; };
    auto dark = [](int r, int g, int b) { return std::max({r, g, b}) < 90; };
    const int top = static_cast<int>(k * 40), bottom = static_cast<int>(k * 160);
    const int ceiling = count(s, 0, top, kWidth - 1, bottom, lit);
    const int ship = count(s, kWidth / 2 - static_cast<int>(k * 60), kHeight / 2 + static_cast<int>(k * 120),
                           kWidth / 2 + static_cast<int>(k * 60), kHeight / 2 + static_cast<int>(k * 180), dark);
    return ceiling > 0.8 * kWidth * (bottom - top + 1) && ship > 300 * k * k;
}

// The debriefing of a mission accomplished: its picture, the overall
// status "Complete" in green and green "Complete" in the objectives' column.
// The texts are drawn twice their size from the font's smoothed glyphs, so
// a colour counts where it clearly leads the other channels.
bool debriefingComplete(const Shot& s) {
    if (!shows("debriefpanel.png")(s)) return false;
    auto green = [](int r, int g, int b) { return g > 100 && g > r + 60 && g > b + 60; };
    auto yellow = [](int r, int g, int b) { return r > 100 && g > 100 && r > b + 60 && g > b + 60; };
    auto red = [](int r, int g, int b) { return r > 100 && r > g + 60 && r > b + 60; };
    // Each "Complete" has about 750 such green pixels; the demo mission has
    // three objectives.
    const int overall = countMenu(s, 400, 388, 470, 408, green);
    const int objectives = countMenu(s, 470, 110, 560, 225, green);
    const int unfinished = countMenu(s, 470, 110, 560, 225, yellow) + countMenu(s, 470, 110, 560, 225, red);
    // Every objective's percentage reads "100%" too: its first digit puts
    // about 75 green pixels left of x 420 of the menu, where a "50%" puts
    // none.
    const int hundreds = countMenu(s, 400, 110, 420, 225, green);
    return overall > 500 && objectives > 3 * 500 && unfinished == 0 && hundreds >= 3 * 50;
}

// One run of the game in a folder of its own.
class Session {
public:
    Session(const std::string& name, const fs::path& folder, const std::string& display,
            const std::map<std::string, std::string>& env)
        : name_(name),
          artifacts_(fs::path(E2E_ARTIFACTS) / name),
          player_(display),
          game_(folder.string(), display, env, (artifacts_ / "stdout.txt").string(), (artifacts_ / "stderr.txt").string()) {}

    static void prepare(const fs::path& artifacts) {
        fs::remove_all(artifacts);
        fs::create_directories(artifacts);
    }
    bool ready() { return player_.isOpen() && game_.started(); }
    Player& player() { return player_; }
    Game& game() { return game_; }

    // Polls the screen until the check passes; false (with the step named,
    // its last picture kept and the game's output) after the time.
    bool step(const std::string& what, int seconds, const std::function<bool(const Shot&)>& check) {
        return step(what, seconds, check, 0, {});
    }
    // The same, doing the action first and again every period until the
    // check passes.
    bool step(const std::string& what, int seconds, const std::function<bool(const Shot&)>& check, int periodMs,
              const std::function<void()>& action) {
        ++steps_;
        const std::string file = (artifacts_ / (std::to_string(100 + steps_).substr(1) + "-" + what)).string();
        Shot shot;
        const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
        Clock::time_point nextAction = Clock::now();
        while (Clock::now() < end && !game_.hasExited()) {
            if (action && Clock::now() >= nextAction) {
                action();
                nextAction = Clock::now() + std::chrono::milliseconds(periodMs);
            }
            shot = player_.grab();
            if (!shot.empty() && check(shot)) {
                imagewrite::writePng(file + ".png", kWidth, kHeight, 3, shot.data());
                // None is shipped. Marks were only ever on the pictures and
                // movies; a lit hangar or a sky may hold a flat bright patch.
                if (!shownScreen(shot).empty())
                    EXPECT_FALSE(showsTestMark(shot))
                        << name_ << ": a test mark in step " << steps_ << " \"" << what << "\"";
                return true;
            }
            pause(100);
        }
        if (!shot.empty()) imagewrite::writePng(file + "-failed.png", kWidth, kHeight, 3, shot.data());
        ADD_FAILURE() << name_ << ": step " << steps_ << " \"" << what << "\" did not pass within " << seconds
                      << " s" << (game_.hasExited() ? " (the game has ended)" : "") << "\noutput:\n"
                      << game_.output() << "\nerrors:\n"
                      << game_.errors();
        return false;
    }

private:
    std::string name_;
    fs::path artifacts_;
    Player player_;
    Game game_;
    int steps_ = 0;
};

// Every attribute of every element, "element@attribute" to its value.
class AttributeMap : public SAX::HandlerBase {
public:
    void startElement(const std::string& name, SAX::AttributeList* a) override {
        for (int i = 0; a && i < a->getLength(); ++i) values[name + "@" + a->getName(i)] = a->getValue(i);
    }
    std::map<std::string, std::string> values;
};

std::map<std::string, std::string> attributes(const fs::path& file) {
    AttributeMap map;
    EXPECT_TRUE(parseXmlFile(file.string().c_str(), &map)) << file;
    return map.values;
}

std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
    return out;
}

// The folder tools/run.sh would make, with the demo's settings (a mission
// mode of 1024x768:32, which the screen cannot switch to).
void fillFolder(const fs::path& folder) {
    const std::string source = VORANTIS_SOURCE_DIR;
    ASSERT_EQ(std::system(("bash '" + source + "/tools/run-folder.sh' '" + folder.string() + "' '" NARRATO_PROGRAM "'").c_str()), 0);
    ASSERT_TRUE(fs::is_symlink(folder / "gameflow.xml"));
    ASSERT_TRUE(fs::is_symlink(folder / "narrato"));
    // The files the game writes are its own copies.
    ASSERT_FALSE(fs::is_symlink(folder / "savegames.xml"));
    ASSERT_FALSE(fs::is_symlink(folder / "settings.xml"));
}

void expectCleanOutput(Game& game) {
    const std::string out = game.output() + game.errors();
    for (const char* bad : {"GL error", "Could not find file", "Script file", "attempt to", "stack traceback", ".lua:"})
        EXPECT_EQ(out.find(bad), std::string::npos) << bad << " in:\n" << out;
}

// The bridge's hotspots (menu coordinates, centres).
constexpr Spot kHangarDoor{130, 300};
constexpr Spot kBridgeArch{320, 240};
constexpr Spot kExit{535, 405};
constexpr Spot kLaunch{273, 284};
constexpr Spot kCampaign{349, 284};
constexpr Spot kLoad{425, 284};
constexpr Spot kSettings{273, 338};
constexpr Spot kSave{349, 338};
constexpr Spot kMessages{425, 338};
constexpr Spot kKillBoard{273, 392};
// The list panels: line 0 at window y 80, line 1 below it; the labelled
// button at the top right.
constexpr Spot kLine0{200, 80};
constexpr Spot kLine1{200, 94};
constexpr Spot kPanelButton{530, 80};
// The text screens' next arrow and OK; the kill board's OK bar.
constexpr Spot kNext{49, 455};
constexpr Spot kTextOk{594, 450};
constexpr Spot kKillBoardOk{437, 449};

// The splash screen, a key, and the first room, each filling the menu
// screen up to the bars.
bool toFirstRoom(Session& s) {
    if (!s.step("splash", 120,
                [](const Shot& shot) { return shows("splashscreen2.png")(shot) && filledToTheBars(shot, "splashscreen2.png"); }))
        return false;
    s.player().key("space");
    return s.step("room-0", 30,
                  [](const Shot& shot) { return shows("bridge.png")(shot) && filledToTheBars(shot, "bridge.png"); });
}

const char kCallsign[] = "Ace \"O'Neil\" <&>";
// What the call-sign dialog is typed after kCallsign: '1' held while the
// number pad's 1 goes down with Num Lock on, two keys of one character.
const char kCallsignEnd[] = "11";
const char kSaveName[] = "Run \"one\" & <1>";

TEST(EndToEnd, TheDemoCampaignFromTheSplashScreenToASaveAndBack) {
    const fs::path artifacts = E2E_ARTIFACTS;
    Session::prepare(artifacts);
    testsupport::TempDir dir;
    const fs::path folder = fs::path(dir.path()) / "run";
    fillFolder(folder);
    VirtualScreen xserver((artifacts / "xvfb.log").string());
    ASSERT_FALSE(xserver.display().empty()) << testsupport::readFile((artifacts / "xvfb.log").string());
    const auto settingsBefore = attributes(folder / "settings.xml");

    // ---- Run 1: sound on the null device.
    {
        fs::create_directories(artifacts / "run1");
        Session s("run1", folder, xserver.display(), {{"ALSOFT_DRIVERS", "null"}});
        ASSERT_TRUE(s.ready());
        Player& p = s.player();
        ASSERT_TRUE(toFirstRoom(s));
        const Shot plain = p.grab();
        p.move(kLaunch);
        // The hotspot's text near (320, 20) from the menu screen's bottom.
        ASSERT_TRUE(s.step("hover-text", 15, [&](const Shot& shot) {
            int changed = 0;
            for (int y = onScreen({0, 440}).y; y < onScreen({0, 472}).y; ++y)
                for (int x = onScreen({300, 0}).x; x < onScreen({520, 0}).x; ++x) {
                    const auto a = pixel(shot, x, y), b = pixel(plain, x, y);
                    changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 90;
                }
            return changed > 20 * kMenuScale * kMenuScale;
        }));
        p.click(kHangarDoor);
        ASSERT_TRUE(s.step("room-1", 15, shows("hangar.png")));
        p.click(kBridgeArch);
        ASSERT_TRUE(s.step("room-0-again", 15, shows("bridge.png")));

        p.click(kSettings);
        ASSERT_TRUE(s.step("settings", 15, shows("console.jpg")));
        p.click(kLine1);  // nebula
        p.click(kPanelButton);
        ASSERT_TRUE(s.step("settings-ok", 15, shows("bridge.png")));

        p.click(kCampaign);
        ASSERT_TRUE(s.step("campaigns", 15, shows("console.jpg")));
        p.click(kLine0);
        p.click(kPanelButton);
        ASSERT_TRUE(s.step("call-sign", 15, shows("callsignlogin.png")));
        p.type(kCallsign);
        p.key("Num_Lock");
        p.roll({"1", "KP_1"});
        p.key("Num_Lock");
        p.key("Return");
        ASSERT_TRUE(s.step("call-sign-done", 15, shows("bridge.png")));

        p.click(kMessages);
        ASSERT_TRUE(s.step("messages", 15, shows("computerscreen.jpg")));
        p.click(kNext);
        p.click(kTextOk);
        ASSERT_TRUE(s.step("messages-ok", 15, shows("bridge.png")));
        p.click(kKillBoard);
        ASSERT_TRUE(s.step("kill-board", 15, shows("killboard.png")));
        p.click(kKillBoardOk);
        ASSERT_TRUE(s.step("kill-board-ok", 15, shows("bridge.png")));

        p.click(kLaunch);
        ASSERT_TRUE(s.step("intro-movie", 60, shows("intro.avi")));
        // A key skips the movie; its release leaves the briefing showing.
        p.key("space");
        ASSERT_TRUE(s.step("briefing", 120, briefing));
        pause(2000);
        ASSERT_TRUE(s.step("briefing-stays", 5, briefing));
        // A key ends the briefing; the take-off, the ship in the hangar,
        // runs to its end by itself.
        p.key("space");
        ASSERT_TRUE(s.step("take-off", 120, takeOffShip));
        // The mission at the screen's size: the crosshair at its centre, the
        // radar around (W / 2, 0.15 H).
        ASSERT_TRUE(s.step("in-flight", 180, [](const Shot& shot) { return crosshair(shot) && radar(shot); }));
        for (int i = 0; i < 12; ++i) p.type("=");
        p.hold("Up", 600);
        p.hold("Left", 600);
        p.type("n");
        // The autopilot's fly-by, then Harrow Drift and its script's lines.
        // A key pressed while a cut scene runs (the tanker's refuelling, say)
        // only ends that scene, so 'a' comes again now and then; during the
        // fly-by it shortens it, and at the drift the raiders keep the
        // autopilot off.
        ASSERT_TRUE(s.step("harrow-drift", 180, [](const Shot& shot) { return overlay(shot) && crosshair(shot); },
                           15000, [&p] { p.type("a"); }));
        const Shot arrival = p.grab();
        p.type("I");
        // Target the nearest raider, fire, and let the test key finish it,
        // until the script says the drift is clear (the second wave jumps
        // in when the first is down).
        ASSERT_TRUE(s.step("drift-clear", 300, overlayChangedFrom(arrival), 1500, [&p] {
            p.type("u");
            p.hold("space", 250);
            p.type(";");
        }));
        const Shot clear = p.grab();
        // The Bastion's point is the last: there 'a' does nothing.
        const auto bastion = overlayChangedFrom(clear);
        ASSERT_TRUE(s.step("bastion", 180, [&](const Shot& shot) { return bastion(shot) && crosshair(shot); }, 15000,
                           [&p] { p.type("a"); }));
        // The carrier lies straight ahead: full throttle into her deck.
        for (int i = 0; i < 12; ++i) p.type("=");
        ASSERT_TRUE(s.step("landing", 180, hangar));
        ASSERT_TRUE(s.step("outro-movie", 180, shows("outro.avi")));
        ASSERT_TRUE(s.step("debriefing", 120, debriefingComplete));
        // Any click on the debriefing closes it, but one on a bar beside the
        // menu screen hits nothing.
        p.click(kWidth / 2, kHeight - kMenuTop / 2);
        pause(700);
        ASSERT_TRUE(s.step("bar-click", 5, debriefingComplete));
        p.click(Spot{320, 240});
        ASSERT_TRUE(s.step("back-in-room-0", 60, shows("bridge.png")));

        p.click(kSave);
        ASSERT_TRUE(s.step("save-panel", 15, shows("console.jpg")));
        p.click(kLine0);  // "---", which the name line then shows
        for (int i = 0; i < 3; ++i) p.key("BackSpace");
        p.type(kSaveName);
        p.click(kPanelButton);
        ASSERT_TRUE(s.step("saved", 15, shows("bridge.png")));
        p.click(kExit);
        EXPECT_EQ(s.game().waitForExit(30), 0) << s.game().output();
        expectCleanOutput(s.game());
    }

    // The files it wrote, read as the game reads them.
    auto settingsAfter = attributes(folder / "settings.xml");
    EXPECT_EQ(settingsBefore.at("settings@nebula"), "true");
    EXPECT_EQ(settingsAfter["settings@nebula"], "false");
    for (const auto& [key, value] : settingsBefore)
        if (key != "settings@nebula" && settingsAfter.count(key)) EXPECT_EQ(settingsAfter[key], value) << key;
    EXPECT_FALSE(fs::is_symlink(folder / "savegames.xml"));
    {
        SaveGameReader saves((folder / "savegames.xml").string());
        ASSERT_EQ(saves.getCount(), 1);
        const SaveGame& save = saves.getSave(0);
        EXPECT_EQ(save.name, kSaveName);
        EXPECT_EQ(save.callsign, std::string(kCallsign) + kCallsignEnd);
        EXPECT_EQ(save.campaign, "demo.campaign.xml");
        // The campaign moved on to the win's successor with the script's
        // saved variables.
        EXPECT_EQ(save.mission, "demo2.mission.xml");
        std::map<std::string, std::string> vars;
        for (const Variable& v : save.variables) {
            vars[v.getName()] = v.getValue();
            if (v.getName() == "demo1_kills") EXPECT_EQ(v.getType(), Variable::NUMBER);
        }
        ASSERT_EQ(vars.count("demo1_kills"), 1u);
        EXPECT_EQ(std::stod(vars["demo1_kills"]), 3.0) << vars["demo1_kills"];
        EXPECT_EQ(vars["campaign_step"], "harrow escort");
    }
    for (const auto& e : fs::directory_iterator(folder))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    // demo1's briefing is scripted: nothing spoken yet.
    EXPECT_FALSE(fs::exists(folder / "nav0_at.wav"));
    fs::copy_file(folder / "settings.xml", artifacts / "run1" / "settings.xml", fs::copy_options::overwrite_existing);
    fs::copy_file(folder / "savegames.xml", artifacts / "run1" / "savegames.xml", fs::copy_options::overwrite_existing);

    // ---- Run 2: no sound device.
    {
        fs::create_directories(artifacts / "run2");
        Session s("run2", folder, xserver.display(), {{"ALSOFT_DRIVERS", "nosuch"}});
        ASSERT_TRUE(s.ready());
        Player& p = s.player();
        ASSERT_TRUE(toFirstRoom(s));
        p.click(kLoad);
        ASSERT_TRUE(s.step("load-panel", 15, shows("console.jpg")));
        p.click(kLine0);
        p.click(kPanelButton);
        ASSERT_TRUE(s.step("loaded", 15, shows("bridge.png")));
        p.click(kLaunch);
        ASSERT_TRUE(s.step("movie", 60, shows("cinder.avi")));
        const Clock::time_point shown = Clock::now();
        ASSERT_TRUE(s.step("movie-ends", 60, [&](const Shot& shot) { return !shows("cinder.avi")(shot); }));
        // Without a sound device the track never plays: the movie runs to
        // its last frame instead of vanishing at once.
        EXPECT_GT(Clock::now() - shown, std::chrono::seconds(1));
        ASSERT_TRUE(s.step("briefing", 120, briefing));
        p.key("Escape");
        ASSERT_TRUE(s.step("back-in-room-0", 60, shows("bridge.png")));
        p.click(kExit);
        EXPECT_EQ(s.game().waitForExit(30), 0) << s.game().output();
        const std::string out = s.game().output();
        for (const char* line : {"Joystick not found\n", "Could not init sound, disabling sound and music\n",
                                 "Using demo2.gameflow.lua for gameflow scripting\n",
                                 "demo2 savedvars: kills=3 step=harrow escort escort=true\n"})
            EXPECT_NE(out.find(line), std::string::npos) << line << " missing from:\n" << out;
        expectCleanOutput(s.game());
    }
    // The speech tool spoke demo2's briefing into the run folder.
    for (const char* wav : {"nav0_at.wav", "nav0_leaving.wav", "nav1_at.wav"}) {
        const fs::path file = folder / wav;
        ASSERT_TRUE(fs::exists(file)) << wav;
        EXPECT_GT(fs::file_size(file), 1000u) << wav;
        EXPECT_EQ(testsupport::readFile(file.string()).substr(0, 4), "RIFF") << wav;
    }
    EXPECT_EQ(run("git -C '" VORANTIS_SOURCE_DIR "' status --porcelain -- data"), "");
}

}  // namespace

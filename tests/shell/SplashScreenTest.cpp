// The splash screen ends on a key or a button release and hands over to the
// game flow manager; a movie room that cannot open its movie says which.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/SoundFactory.h"
#include "core/Exceptions.h"
#include "shell/GameFlowManager.h"
#include "shell/menus/MovieRoom.h"
#include "shell/menus/SplashScreen.h"
#include "tests/shell/DialogTestSupport.h"
#include "tests/shell/ShellFakes.h"

namespace {

// The manager's fake screens, with the real splash screen.
class RealSplash : public shelltest::FakeScreens {
public:
    using FakeScreens::FakeScreens;
    std::unique_ptr<GlutHandler> makeSplash() override { return std::make_unique<SplashScreen>(); }
};

// The splash screen and movie rooms in a folder of their own, with the
// recording canvas and the naming audio backend.
class SplashScreenTest : public menutest::DialogTest {
protected:
    int count(const std::string& event) const {
        return static_cast<int>(std::count(audio.streamEvents.begin(), audio.streamEvents.end(), event));
    }

    shelltest::Log log;
    RealSplash screens{log};
};

// Each row is a sequence of events on the splash screen: d display, k a key,
// p a left press, r its release, R a right release.
TEST_F(SplashScreenTest, AKeyOrAButtonReleaseEndsItAPressDoesNot) {
    const struct {
        const char* name;
        const char* events;
        bool ends;
        bool musicStopped;
    } cases[] = {
        {"a key before the first display", "k", true, false},
        {"a key after it", "dk", true, true},
        {"a press", "dp", false, false},
        {"a press and its release", "dpr", true, true},
        {"the right button's release alone", "R", true, false},
    };
    for (const auto& c : cases) {
        audio.streamEvents.clear();
        GameFlowManager manager(screens);
        const GlutHandler* splash = manager.getCurrentHandler();
        for (const char* e = c.events; *e; ++e) {
            ASSERT_EQ(manager.getCurrentHandler(), splash) << c.name << ": ended before its last event";
            GlutHandler* screen = manager.getCurrentHandler();
            switch (*e) {
            case 'd': screen->display(); break;
            case 'k': screen->keyboard('x', 5, 5); break;
            case 'p': screen->mouseDown(0, 0, 10, 10); break;
            case 'r': screen->mouseUp(0, 1, 10, 10); break;
            case 'R': screen->mouseUp(2, 1, 10, 10); break;
            }
        }
        const bool ended = manager.getCurrentHandler() != splash;
        EXPECT_EQ(ended, c.ends) << c.name;
        EXPECT_EQ(manager.getState(), c.ends ? 1 : 0) << c.name;
        if (c.ends) {
            EXPECT_EQ(manager.getCurrentHandler(), manager.getGameFlow()) << c.name;
        }
        EXPECT_EQ(count("stop openingtheme.mp3"), c.musicStopped ? 1 : 0) << c.name;
        EXPECT_EQ(count("free openingtheme.mp3"), c.ends ? 1 : 0) << c.name;
    }
}

// The picture fills the frame from the corner; the music starts with the
// first display and only then.
TEST_F(SplashScreenTest, TheFirstDisplayStartsTheMusic) {
    GameFlowManager manager(screens);
    EXPECT_EQ(count("play openingtheme.mp3"), 0);
    manager.getCurrentHandler()->display();
    manager.getCurrentHandler()->display();
    EXPECT_EQ(count("play openingtheme.mp3"), 1);
    EXPECT_EQ(audio.streams, std::vector<std::string>{"openingtheme.mp3"});
    ASSERT_EQ(canvas.lastFrameNames(), std::vector<std::string>{"splashscreen2.png"});
    EXPECT_EQ(canvas.lastFrame[0].x, 0);
    EXPECT_EQ(canvas.lastFrame[0].y, 0);
    EXPECT_EQ(canvas.frames, 2);
}

// A movie that cannot be opened is reported by its name; the sound track
// made before it is freed (the sanitizer pass shows no leak).
TEST_F(SplashScreenTest, AMissingMovieThrowsItsName) {
    try {
        MovieRoom room("nowhere.avi", "track.wav");
        FAIL() << "no exception";
    } catch (const FileNotFoundException& e) {
        EXPECT_EQ(e.getFileName(), "nowhere.avi");
    }
    EXPECT_EQ(count("free track.wav"), 1);
}

}  // namespace

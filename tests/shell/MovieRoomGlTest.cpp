// The movie rooms between the menu and its queued movies, drawn by OpenGL
// and read back.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "audio/SoundFactory.h"
#include "graphics/Font.h"
#include "graphics/TextureFactory.h"
#include "platform/audio/OpenAlBackend.h"
#include "shell/GameFlowManager.h"
#include "shell/menus/GameScreens.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/shell/MenuTestSupport.h"
#include "tests/shell/RecordingDialogs.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"
#include "tests/video/TestAvi.h"
#include "video/MovieFactory.h"

namespace {

using testsupport::ScopedWorkingDir;
using testsupport::TempDir;
using testsupport::writeFile;

// The game's screens but a mission screen that only logs.
class ScreensWithoutMission : public GameScreens {
public:
    explicit ScreensWithoutMission(shelltest::Log& log) : log_(log) {}
    std::unique_ptr<MissionScreen> makeMissionScreen() override {
        return std::make_unique<shelltest::FakeMissionScreen>(log_);
    }

private:
    shelltest::Log& log_;
};

bool near(const testsupport::Rgba& p, int r, int g, int b) {
    return std::abs(p[0] - r) <= 3 && std::abs(p[1] - g) <= 3 && std::abs(p[2] - b) <= 3;
}

class MovieRoomGlTest : public testsupport::GlTest {
protected:
    static audioplatform::OpenAlOptions loopback() {
        audioplatform::OpenAlOptions options;
        options.loopback = true;
        options.streamingThread = false;
        return options;
    }
    void SetUp() override {
        GlTest::SetUp();
        for (const char* font : {"fontsans10.png", "fontsans10.dat", "fontsans15.png", "fontsans15.dat"})
            writeFile(dir.file(font), testsupport::readFile(std::string(VORANTIS_DATA_DIR) + "/" + font));
        menutest::writePlainPng(dir.file("room.png"), 1024, 512, 0, 0, 200);
        menutest::writePlainPng(dir.file("splashscreen2.png"), 1024, 512, 200, 0, 0);
        menutest::writeCursor(dir.file("cursor.bmp"));
        writeFile(dir.file("sounds.xml"), audiotest::soundsXml());
        writeFile(dir.file("gameflow.xml"),
                  "<gameflow>\n<room background=\"room.png\">\n"
                  "<hotspot mouseovertext=\"Nothing\"><rect x=\"0\" y=\"0\" width=\"10\" height=\"10\"/></hotspot>\n"
                  "</room>\n</gameflow>\n");
        testavi::AviOptions ten;
        testavi::writeVideoAvi(dir.file("ten.avi"), ten);
        testavi::AviOptions three;
        three.frames = 3;
        testavi::writeVideoAvi(dir.file("three.avi"), three);
        audiotest::writeTone(dir.file("long.wav"), 5.0, 1, 44100);
        audiotest::writeTone(dir.file("half.wav"), 0.5, 1, 44100);
        audiotest::setAudioSettings(false, true);
        ASSERT_EQ(backend.open(44100), audioplatform::OpenResult::Opened3d);
        testsupport::useFakeClock();
        testsupport::tickAt(10000);
    }
    void TearDown() override {
        MovieFactory::getInstance().clear();
        SoundFactory::destroyInstance();
        FontSet::destroy();
        freeAllTextures();
        testsupport::restoreClock();
        GlTest::TearDown();
    }
    // Mixes the given time of audio, doing the stream work as it goes.
    void play(double seconds) {
        std::vector<int16_t> out(2205 * 2);
        for (double t = 0.0; t < seconds - 1e-9; t += 0.05) {
            backend.render(out.data(), 2205);
            backend.pump();
        }
    }
    testsupport::Rgba centre() { return testsupport::readPixel(320, 240); }

    TempDir dir;
    ScopedWorkingDir inside{dir.path()};
    audioplatform::OpenAlBackend backend{loopback()};
    audiotest::ScopedBackend useAudio{&backend};
    menutest::KeptFrameCanvas canvas;
    menutest::ScopedCanvas useCanvas{&canvas};
    // The room is what this draws; the dialogs and their pictures are not.
    menutest::RecordingDialogFactory dialogs;
    menutest::ScopedDialogs useDialogs{&dialogs};
    shelltest::Log log;
    ScreensWithoutMission screens{log};
};

// Two movies queued while the menu shows play in order at the next advance:
// a key cuts the first short, the second lasts as long as its half-second
// sound track, and then the menu is current and draws its room again.
TEST_F(MovieRoomGlTest, QueuedMoviesPlayInOrderThenTheMenuDrawsAgain) {
    GameFlowManager manager(screens);
    manager.getCurrentHandler()->display();
    EXPECT_TRUE(near(centre(), 200, 0, 0));  // the splash picture
    manager.getCurrentHandler()->keyboard(' ', 0, 0);
    ASSERT_EQ(manager.getState(), 1);
    manager.getCurrentHandler()->display();
    EXPECT_TRUE(near(centre(), 0, 0, 200));

    manager.addMovie("ten.avi", "long.wav");
    manager.addMovie("three.avi", "half.wav");
    manager.advance();
    GlutHandler* first = manager.getCurrentHandler();
    ASSERT_NE(first, manager.getGameFlow());
    testsupport::tickAt(10550);  // frame 5 of the first movie: grey 100
    first->idle();
    EXPECT_TRUE(near(centre(), 100, 100, 100)) << int(centre()[0]);
    EXPECT_EQ(manager.getCurrentHandler(), first);

    first->keyboard('x', 0, 0);  // the next movie at once
    GlutHandler* second = manager.getCurrentHandler();
    ASSERT_NE(second, manager.getGameFlow());
    ASSERT_NE(second, nullptr);
    testsupport::tickAt(10800);  // started at 10550: its frame 2, grey 40, the last
    second->idle();
    EXPECT_TRUE(near(centre(), 40, 40, 40)) << int(centre()[0]);
    testsupport::tickAt(11200);  // past its end: the last frame stays
    second->idle();
    EXPECT_TRUE(near(centre(), 40, 40, 40)) << int(centre()[0]);
    play(0.3);
    second->idle();
    EXPECT_EQ(manager.getCurrentHandler(), second) << "ended before its sound track";
    play(0.4);
    second->idle();
    ASSERT_EQ(manager.getCurrentHandler(), manager.getGameFlow());
    EXPECT_EQ(manager.getState(), 1);
    manager.getCurrentHandler()->idle();
    EXPECT_TRUE(near(centre(), 0, 0, 200));
}

// The movies an after-mission hook queued play straight after the mission's
// last frame, in the same window: its depth test, culling and lighting are
// still on and the depth buffer holds its nearest depths. The movie still
// shows.
TEST_F(MovieRoomGlTest, AMovieAfterAMissionFrameStillShows) {
    GameFlowManager manager(screens);
    manager.getCurrentHandler()->keyboard(' ', 0, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glClearDepth(0.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1.0);
    manager.addMovie("ten.avi", "long.wav");
    manager.advance();
    ASSERT_NE(manager.getCurrentHandler(), manager.getGameFlow());
    testsupport::tickAt(10550);  // frame 5: grey 100
    manager.getCurrentHandler()->idle();
    EXPECT_TRUE(near(centre(), 100, 100, 100)) << int(centre()[0]);
    manager.getCurrentHandler()->keyboard('x', 0, 0);
}

// A sound track named neither mp3 nor wav is silence that never plays: the
// room ends at its first idle step.
TEST_F(MovieRoomGlTest, ATrackOfNoKnownKindEndsTheRoomAtOnce) {
    GameFlowManager manager(screens);
    manager.getCurrentHandler()->keyboard(' ', 0, 0);
    manager.addMovie("ten.avi", "track.ogg");
    manager.advance();
    ASSERT_NE(manager.getCurrentHandler(), manager.getGameFlow());
    manager.getCurrentHandler()->idle();
    EXPECT_EQ(manager.getCurrentHandler(), manager.getGameFlow());
}

// With music switched off the sound track never plays: the movie itself
// sets the room's length, to its last frame, and a key still ends it
// early. The rooms are the same whatever track the hooks name.
TEST_F(MovieRoomGlTest, WithoutMusicTheMovieEndsTheRoomAtItsLastFrame) {
    audiotest::setAudioSettings(true, false);
    GameFlowManager manager(screens);
    manager.getCurrentHandler()->keyboard(' ', 0, 0);
    manager.addMovie("three.avi", "long.wav");
    manager.addMovie("ten.avi", "track.ogg");
    manager.advance();
    GlutHandler* first = manager.getCurrentHandler();
    ASSERT_NE(first, manager.getGameFlow());
    struct Step {
        unsigned at;
        bool stays;
        int grey;
    };
    // three.avi at 10 frames a second from 10000: frames 0, 1, 2, then past
    // its end.
    for (const Step& step : {Step{10050, true, 0}, Step{10150, true, 20}, Step{10250, true, 40}, Step{10350, false, 40}}) {
        testsupport::tickAt(step.at);
        first->idle();
        if (step.stays) {
            EXPECT_EQ(manager.getCurrentHandler(), first) << step.at;
            EXPECT_TRUE(near(centre(), step.grey, step.grey, step.grey)) << step.at << " " << int(centre()[0]);
        }
    }
    GlutHandler* second = manager.getCurrentHandler();
    ASSERT_NE(second, first);
    ASSERT_NE(second, manager.getGameFlow()) << "the second movie follows";
    testsupport::tickAt(10450);
    second->idle();
    EXPECT_EQ(manager.getCurrentHandler(), second) << "a track of no known kind no longer ends it at once";
    second->keyboard('x', 0, 0);
    EXPECT_EQ(manager.getCurrentHandler(), manager.getGameFlow());
}

}  // namespace

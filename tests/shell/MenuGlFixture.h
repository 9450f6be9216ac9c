#pragma once

#include <string>

#include "graphics/TextureFactory.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/shell/MenuTestSupport.h"
#include "tests/shell/RecordingDialogs.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"

namespace menutest {

// Menu screens drawn by OpenGL in the test window, in a folder of their own,
// through the canvas that keeps each frame in the back buffer to be read;
// what the menus hold (the panels' picture, the audio service, the fonts)
// and every texture are let go after each test.
class MenuFolderGlTest : public testsupport::GlTest {
protected:
    void TearDown() override {
        releaseMenuObjects();
        freeAllTextures();
        GlTest::TearDown();
    }

    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir inside{dir.path()};
    KeptFrameCanvas canvas;
    ScopedCanvas use{&canvas};
};

// The menu screen in such a folder holding the game's fonts (from
// VORANTIS_DATA_DIR), a cursor and the sound list; the dialogs are
// recording doubles. The test writes its rooms' pictures and
// "gameflow.xml".
class MenuGlFixture : public MenuFolderGlTest {
protected:
    void SetUp() override {
        MenuFolderGlTest::SetUp();
        for (const char* font : {"fontsans10.png", "fontsans10.dat", "fontsans15.png", "fontsans15.dat"})
            testsupport::writeFile(dir.file(font),
                                   testsupport::readFile(std::string(VORANTIS_DATA_DIR) + "/" + font));
        writeCursor(dir.file("cursor.bmp"));
        testsupport::writeFile(dir.file("sounds.xml"), audiotest::soundsXml());
        audiotest::setAudioSettings(false, false);
    }

    // The rooms are what these tests draw; the dialogs and their pictures
    // are not.
    RecordingDialogFactory dialogs;
    ScopedDialogs useDialogs{&dialogs};
};

}  // namespace menutest

#pragma once

#include <string>
#include <vector>

#include "audio/SoundFactory.h"
#include "shell/dialogs/Panel.h"
#include "tests/shell/MenuTestSupport.h"
#include "tests/support/TestSupport.h"

namespace menutest {

// A dialog test in a folder of its own, with the recording canvas and the
// naming audio backend; the beeps are "beep.wav" and "beep2.wav".
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        audiotest::setAudioSettings(true, true);
        testsupport::writeFile("sounds.xml", audiotest::soundsXml());
        SoundFactory::getInstance();
        audio.played.clear();
    }
    void TearDown() override {
        Panel::releaseShared();
        SoundFactory::destroyInstance();
    }
    // The texts of the last frame drawn (without their "text:").
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Drawn& d : canvas.lastFrame)
            if (d.what.compare(0, 5, "text:") == 0) out.push_back(d.what.substr(5));
        return out;
    }
    template <class Dialog>
    void drawFrame(Dialog& dialog) {
        canvas.beginFrame();
        dialog.draw();
        canvas.endFrame("test");
    }

    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir inside{dir.path()};
    MenuAudio audio;
    audiotest::ScopedBackend useAudio{&audio};
    RecordingCanvas canvas;
    ScopedCanvas useCanvas{&canvas};
};

}  // namespace menutest

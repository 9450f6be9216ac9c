#pragma once

#include <memory>

#include "core/Constants.h"
#include "core/Timer.h"
#include "shell/GameEngine.h"
#include "shell/GameFlowManager.h"
#include "tests/shell/GameFolder.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"

namespace shelltest {

// The game's own mission screen in the test window, behind a game flow
// manager whose other screens are fakes: the window records what is asked
// of it, the working folder is a game folder holding the smoke mission, and
// the manager is past its splash screen with the log cleared.
class MissionScreenFixture : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        folder.addSmokeMission();
        cwd = std::make_unique<testsupport::ScopedWorkingDir>(folder.path());
        inFolder();
        manager.advance();  // past the splash screen
        log.clear();
    }
    void TearDown() override {
        cwd.reset();
        GlTest::TearDown();
    }
    // Runs in the game folder before the splash screen is left; by default
    // reads the folder's constants.
    virtual void inFolder() { loadGlobalConstants("constants.xml"); }

    GameEngine& engine() { return *GameEngine::instance(); }
    // One idle step of the toolkit, as the event dispatch runs it.
    void frame() {
        Timer::tick();
        manager.getCurrentHandler()->idle();
    }

    GameFolder folder;
    std::unique_ptr<testsupport::ScopedWorkingDir> cwd;
    Log log;
    RecordingWindow window{log};
    ScopedWindow installedWindow{window};
    FakeScreens screens{log, true};
    GameFlowManager manager{screens};
};

}  // namespace shelltest

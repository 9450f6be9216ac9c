// The briefing on the mission screen: the map as a World effect that the
// World's end clean-up leaves to the screen, its labels over the frame, 'r'
// and Esc, and a briefing that cannot be made.
#include <GL/glew.h>
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "world/Camera.h"
#include "cockpit/ScriptedCamera.h"
#include "cockpit/TextOverlay.h"
#include "core/Constants.h"
#include "core/Timer.h"
#include "world/Mission.h"
#include "mission/RunningMission.h"
#include "mission/briefing/Briefing.h"
#include "mission/briefing/BriefingShip.h"
#include "mission/briefing/NavGrid.h"
#include "shell/EventDispatch.h"
#include "shell/GameEngine.h"
#include "shell/GameFlowManager.h"
#include "shell/MissionScreenParts.h"
#include "tests/shell/KeyEvents.h"
#include "tests/shell/MissionScreenFixture.h"
#include "tests/shell/ShellFakes.h"
#include "world/World.h"

namespace {

using shelltest::entriesStartingWith;
using shelltest::Log;

constexpr unsigned char kEscape = 27;

const char* const kBriefing =
    "<?xml version=\"1.0\"?>\n"
    "<briefing playership=\"kestrel.mesh.bin\">\n"
    "<navpoint radius=\"120\" name=\"Start\" scriptid=\"a\">\n"
    "<atmessage>Form up</atmessage>\n"
    "<point x=\"0\" y=\"0\" z=\"0\"/>\n"
    "</navpoint>\n"
    "<navpoint radius=\"120\" name=\"Target\" scriptid=\"b\">\n"
    "<ship name=\"kestrel.mesh.bin\" alignment=\"enemy\" scriptid=\"bad\">\n"
    "<point x=\"0\" y=\"0\" z=\"60\"/>\n"
    "</ship>\n"
    "<atmessage>Engage</atmessage>\n"
    "<point x=\"800\" y=\"0\" z=\"400\"/>\n"
    "</navpoint>\n"
    "</briefing>\n";

class BriefingScreenTest : public shelltest::MissionScreenFixture {
protected:
    void TearDown() override {
        Camera::setCurrent(nullptr);
        MissionScreenFixture::TearDown();
    }

    bool mapInWorld() {
        const auto& effects = World::instance()->effects();
        NavGrid* map = engine().getBriefingMap();
        return map && std::find(effects.begin(), effects.end(), map) != effects.end();
    }
};

// The map shows before the mission: an effect of the World, drawn with its
// labels; 'r' starts the tour again; Esc aborts (2) and takes the map, its
// registry entries and the camera's hold on its ships away.
TEST_F(BriefingScreenTest, TheMapShowsRestartsAndEndsOnEscape) {
    folder.write("smoke.briefing.xml", kBriefing);
    manager.startMission("smoke.mission.xml", "");
    engine().reshape(640, 480);
    ASSERT_TRUE(engine().isBriefingShowing());
    ASSERT_NE(engine().getBriefingMap(), nullptr);
    EXPECT_TRUE(mapInWorld());
    EXPECT_TRUE(TextOverlay::getInstance()->isEnabled());
    EXPECT_EQ(Camera::getCurrent(), ScriptedCamera::getInstance());
    EXPECT_NE(Briefing::getInstance()->getShip("bad"), nullptr);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(TextOverlay::getInstance()->getLine(0), "Form up");

    BriefingShip* player = engine().getBriefingMap()->getPlayerShip();
    player->setPosition(500, 0, 500);
    TextOverlay::getInstance()->setText("");
    engine().keyboard('r', 0, 0);
    EXPECT_EQ(player->getPosition(), Vec3(0, 0, 0));
    frame();
    EXPECT_EQ(TextOverlay::getInstance()->getLine(0), "Form up");
    EXPECT_TRUE(engine().isBriefingShowing());

    log.clear();
    engine().keyboard(kEscape, 0, 0);
    EXPECT_EQ(entriesStartingWith(log, "menu returnFromMission"), Log{"menu returnFromMission 2 stats hooks vars 0 next ''"});
    EXPECT_FALSE(engine().isBriefingShowing());
    EXPECT_EQ(engine().getBriefingMap(), nullptr);
    EXPECT_TRUE(World::instance()->effects().empty());
    EXPECT_EQ(Briefing::getInstance()->getShipCount(), 0);
    EXPECT_EQ(Briefing::getInstance()->getNavCount(), 0);
    EXPECT_EQ(ScriptedCamera::getInstance()->getLocationMode(), ScriptedCamera::LOCATION_FIXED);
    EXPECT_EQ(Mission::getInstance(), nullptr);
}

// Through the toolkit's events: the key that ends the movie before the
// briefing comes up in the briefing, which stays; a key pressed and let go
// in the briefing ends it, and the mission begins.
TEST_F(BriefingScreenTest, TheKeyThatEndsAMovieDoesNotEndTheBriefing) {
    folder.write("smoke.briefing.xml", kBriefing);
    manager.addMovie("intro.avi", "intro.wav");  // as a hook queues it
    manager.startMission("smoke.mission.xml", "");
    auto* movie = dynamic_cast<shelltest::RecordingScreen*>(manager.getCurrentHandler());
    ASSERT_NE(movie, nullptr) << "the movie plays first";
    movie->onKeyboard = [this] { manager.advance(); };  // a key ends a movie
    clearPendingEventException();
    onKeyboard(' ', 0, 0);
    ASSERT_EQ(manager.getCurrentHandler(), &engine());
    ASSERT_TRUE(engine().isBriefingShowing());
    onKeyboardUp(' ', 0, 0);
    EXPECT_TRUE(engine().isBriefingShowing()) << "ended by the release of the movie's key";
    EXPECT_EQ(manager.getState(), 4);
    frame();
    EXPECT_TRUE(engine().isBriefingShowing());

    onKeyboard('x', 0, 0);
    onKeyboardUp('x', 0, 0);
    EXPECT_FALSE(engine().isBriefingShowing());
    EXPECT_EQ(manager.getState(), 6);
    ASSERT_NE(engine().getMission(), nullptr);
    EXPECT_FALSE(pendingEventException());
    engine().endMission(2);
}

struct BriefingReleaseCase {
    const char* name;
    std::vector<shelltest::KeyEvent> events;
    // Whether the briefing has ended (status 4).
    bool ended;
};

class BriefingReleaseTest : public BriefingScreenTest, public ::testing::WithParamInterface<BriefingReleaseCase> {};

// Through the toolkit's events: the briefing ends on the release of a key
// whose press it received, whatever Shift or Ctrl did in between; 'r' is
// still 'r' when let go as 'R'; the movie's key stays unseen in any form.
TEST_P(BriefingReleaseTest, EndsOnTheReleaseOfAKeyItReceived) {
    folder.write("smoke.briefing.xml", kBriefing);
    manager.addMovie("intro.avi", "intro.wav");
    manager.startMission("smoke.mission.xml", "");
    auto* movie = dynamic_cast<shelltest::RecordingScreen*>(manager.getCurrentHandler());
    ASSERT_NE(movie, nullptr);
    movie->onKeyboard = [this] { manager.advance(); };
    clearPendingEventException();
    shelltest::sendKeys({shelltest::keyDown(' ')});
    ASSERT_TRUE(engine().isBriefingShowing());
    log.clear();
    shelltest::sendKeys(GetParam().events);
    EXPECT_EQ(engine().isBriefingShowing(), !GetParam().ended);
    EXPECT_EQ(manager.getState(), GetParam().ended ? 6 : 4);
    EXPECT_FALSE(pendingEventException());
    engine().endMission(2);
}

constexpr int kShift = GLUT_ACTIVE_SHIFT;
constexpr int kCtrl = GLUT_ACTIVE_CTRL;
using shelltest::keyDown;
using shelltest::keyUp;

INSTANTIATE_TEST_SUITE_P(
    Keys, BriefingReleaseTest,
    ::testing::Values(BriefingReleaseCase{"XLetGoAsShiftX", {keyDown('x'), keyUp('X', kShift)}, true},
                      BriefingReleaseCase{"XLetGoAsCtrlX", {keyDown('x'), keyUp(24, kCtrl)}, true},
                      BriefingReleaseCase{"ShiftXLetGoAsX", {keyDown('X', kShift), keyUp('x')}, true},
                      BriefingReleaseCase{"CtrlXLetGoAsX", {keyDown(24, kCtrl), keyUp('x')}, true},
                      BriefingReleaseCase{"TabLetGoWithCtrl", {keyDown(9), keyUp(9, kCtrl)}, true},
                      BriefingReleaseCase{"RLetGoAsShiftR", {keyDown('r'), keyUp('R', kShift)}, false},
                      BriefingReleaseCase{"TheMoviesSpaceLetGoAsCtrlSpace", {keyUp(0, kCtrl)}, false}),
    [](const ::testing::TestParamInfo<BriefingReleaseCase>& info) { return std::string(info.param.name); });

// A briefing that cannot be made (a model file missing) takes the failure
// branch: its line, nothing registered, and the mission starts (here in
// space, without the take-off).
TEST_F(BriefingScreenTest, ABriefingThatCannotBeMadeStartsTheMission) {
    struct NoTakeOff : MissionScreenParts {
        bool hasTakeOff() override { return false; }
    } parts;
    installMissionScreenParts(&parts);
    std::string broken = kBriefing;
    broken.replace(broken.find("<ship name=\"kestrel.mesh.bin\""), 29, "<ship name=\"gone.mesh.bin\"");
    folder.write("smoke.briefing.xml", broken);
    testing::internal::CaptureStdout();
    manager.startMission("smoke.mission.xml", "");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Could not find file gone.mesh.bin"), std::string::npos) << printed;
    EXPECT_FALSE(engine().isBriefingShowing());
    EXPECT_EQ(engine().getBriefingMap(), nullptr);
    EXPECT_EQ(Briefing::getInstance()->getShipCount(), 0);
    EXPECT_EQ(Briefing::getInstance()->getNavCount(), 0);
    ASSERT_NE(engine().getMission(), nullptr);
    EXPECT_NE(engine().getMission()->getPlayer(), nullptr);
    engine().reshape(640, 480);
    frame();
    log.clear();
    engine().keyboard(kEscape, 0, 0);
    installMissionScreenParts(nullptr);
    EXPECT_EQ(entriesStartingWith(log, "menu returnFromMission").size(), 1u);
}

}  // namespace

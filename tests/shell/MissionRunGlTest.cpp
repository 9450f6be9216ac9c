// The mission screen flying the smoke mission in the test window: the
// window is a recorder, the game flow manager has fake menu screens, the cut
// scenes are fakes; the cockpit is the game's own, its texts drawn through a
// recording font once it exists.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cockpit/Camera.h"
#include "cockpit/Cameras.h"
#include "cockpit/Cockpit.h"
#include "cockpit/CommMenu.h"
#include "cockpit/cutscenes/CutScene.h"
#include "core/Constants.h"
#include "core/Timer.h"
#include "mission/Mission.h"
#include "mission/RunningMission.h"
#include "shell/GameEngine.h"
#include "shell/GameFlowManager.h"
#include "shell/MissionScreenParts.h"
#include "tests/hud/HudTestSupport.h"
#include "tests/shell/MissionScreenFixture.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/FakeClock.h"
#include "world/World.h"
#include "world/ship/Ship.h"

namespace {

using shelltest::entriesStartingWith;
using shelltest::Log;

constexpr unsigned char kEscape = 27;

// A cut scene of any kind name, finished or not.
class FakeScene : public CutScene {
public:
    FakeScene(Log& log, const char* name, bool ended) : log_(log), name_(name), ended_(ended) {}
    ~FakeScene() override { log_.push_back(std::string("scene ") + name_ + " deleted"); }
    bool isA(const char* name) const override { return sameName(name, name_); }
    void start() override {}
    void update() override { log_.push_back(std::string("scene ") + name_ + " update"); }

protected:
    bool hasEnded() override { return ended_; }

private:
    Log& log_;
    const char* name_;
    bool ended_;
};

class MissionRunTest : public shelltest::MissionScreenFixture {
protected:
    void startInSpace(const std::string& missionFile = "smoke.mission.xml") {
        manager.startMission(missionFile, "none");
        engine().reshape(640, 480);
    }
    // The first frame makes the cockpit; from then on its texts are
    // recorded.
    void firstFrame() {
        frame();
        ASSERT_NE(engine().getCockpit(), nullptr);
        engine().getCockpit()->setFont(&font);
        font.drawn.clear();
    }
    bool cockpitDrawn() const { return !font.drawn.empty(); }
    // The smoke mission with a second, empty navigation point to fly on to.
    void addTravelMission() {
        std::string text = testsupport::readFile(folder.file("smoke.mission.xml"));
        const std::string second = "      <navpoint name=\"Far\" numships=\"0\">\n"
                                   "         <location><point x=\"0\" y=\"0\" z=\"5000\"/></location>\n"
                                   "      </navpoint>\n   </navpoints>";
        text.replace(text.find("   </navpoints>"), 15, second);
        text.replace(text.find("number=\"1\""), 10, "number=\"2\"");
        folder.write("travel.mission.xml", text);
    }

    hudtest::RecordingFont font;
};

// Without a take-off the player is at the navigation point at once, seen
// from the cockpit, at full desired speed; no cut scene runs.
TEST_F(MissionRunTest, SkippingTheTakeOffStartsAtThePointInTheCockpit) {
    startInSpace();
    RunningMission* mission = engine().getMission();
    ASSERT_NE(mission, nullptr);
    ship* player = mission->getPlayer();
    ASSERT_NE(player, nullptr);
    const Vec3 at = player->getPosition();
    EXPECT_NEAR(at.x, 100.0f, 1e-3);
    EXPECT_NEAR(at.y, 50.0f, 1e-3);
    EXPECT_NEAR(at.z, -200.0f, 1e-3);
    EXPECT_EQ(Camera::getCurrent(), CockpitCamera::getInstance());
    EXPECT_EQ(Camera::getTarget(), player);
    EXPECT_GT(player->getMaxSpeed(), 0.0f);
    EXPECT_EQ(player->getDesiredSpeed(), player->getMaxSpeed());
    EXPECT_EQ(CutScene::getCurrent(), nullptr);
    EXPECT_EQ(manager.getState(), 6);
    // Vertical sync is off in the settings.
    EXPECT_EQ(log, (Log{"window mode 640x480:16", "window callbacks", "window swap 0"}));
    EXPECT_EQ(engine().getCockpit(), nullptr) << "made by the first frame";
    engine().keyboard(kEscape, 0, 0);
}

// Keys that reach the mission screen between missions (Esc above all) find
// nothing to end: no mission, no report to the manager.
TEST_F(MissionRunTest, KeysBetweenMissionsDoNothing) {
    ASSERT_EQ(engine().getMission(), nullptr);
    for (unsigned char key : {kEscape, static_cast<unsigned char>('r'), static_cast<unsigned char>(' ')})
        engine().pressKey(key, 0);
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(manager.getState(), 1);
    EXPECT_EQ(manager.getCurrentHandler(), screens.menu);
}

// A script's end of the mission waits for the end of the frame: the frame
// is drawn, then the comm menu is the built-in one again and the cockpit
// goes, then the window goes back to the menus' mode, then the manager hears
// of it.
TEST_F(MissionRunTest, AMissionMarkedOverEndsAfterItsFrame) {
    startInSpace();
    firstFrame();
    CommMenu::getInstance()->setOverride(true);
    CommMenu::getInstance()->setLastChoice(3);
    log.clear();
    engine().setMissionOver(1);
    EXPECT_EQ(engine().getMission() != nullptr, true) << "nothing ends at once";
    frame();
    EXPECT_TRUE(cockpitDrawn());
    EXPECT_EQ(log, (Log{"window mode 640x480:16", "window callbacks",
                        "menu returnFromMission 1 stats nohooks vars 0 next ''", "menu display"}));
    EXPECT_EQ(engine().getCockpit(), nullptr);
    EXPECT_FALSE(CommMenu::getInstance()->isOverridden());
    EXPECT_EQ(CommMenu::getInstance()->getLastChoice(), 0);
    EXPECT_EQ(engine().getMission(), nullptr);
    EXPECT_EQ(Mission::getInstance(), nullptr);
    EXPECT_FALSE(engine().isMissionOver());
    EXPECT_EQ(manager.getCurrentHandler(), screens.menu);
}

// The smoke mission has no script: the campaign's variables come back from
// it as they went in, instead of an empty list in their place.
TEST_F(MissionRunTest, AMissionWithoutAScriptHandsBackTheVariablesItWasGiven) {
    screens.menu->savedVars = {Variable("step", "2", Variable::STRING), Variable("kills", "7", Variable::NUMBER),
                               Variable("escort", "true", Variable::BOOLEAN)};
    startInSpace();
    firstFrame();
    engine().setMissionOver(1);
    frame();
    ASSERT_EQ(engine().getMission(), nullptr);
    const std::vector<Variable>& back = screens.menu->returnedVars;
    ASSERT_EQ(back.size(), 3u);
    for (size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].getName(), screens.menu->savedVars[i].getName());
        EXPECT_EQ(back[i].getValue(), screens.menu->savedVars[i].getValue());
        EXPECT_EQ(back[i].getType(), screens.menu->savedVars[i].getType());
    }
}

// While paused neither the clock nor the picture moves; 'p' again resumes.
TEST_F(MissionRunTest, WhilePausedNothingTicksOrDraws) {
    testsupport::useFakeClock();
    testsupport::tickAt(1000);
    startInSpace();
    firstFrame();
    engine().keyboard('p', 0, 0);
    EXPECT_TRUE(engine().isPaused());
    log.clear();
    const uint32_t before = Timer::now();
    testsupport::fakeTime() += 500;
    engine().idle();
    engine().keyboard(kEscape, 0, 0);  // ignored while paused
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_FALSE(cockpitDrawn());
    EXPECT_EQ(Timer::now(), before);
    engine().keyboard('p', 0, 0);
    EXPECT_FALSE(engine().isPaused());
    engine().idle();
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_TRUE(cockpitDrawn());
    EXPECT_GT(Timer::now(), before);
    testsupport::restoreClock();
    engine().keyboard(kEscape, 0, 0);
}

// An effect still flying when the mission ends, recording its deletion.
class LoggedEffect : public Object3d {
public:
    explicit LoggedEffect(Log& log) : log_(log) {}
    ~LoggedEffect() override { log_.push_back("effect deleted"); }
    void update() override {}
    void draw() override {}

private:
    Log& log_;
};

// Esc ends the mission as aborted; the effects still flying are deleted
// with it, before the manager hears of the end, and the World is empty for
// the next mission.
TEST_F(MissionRunTest, EscapeEndsTheMissionAndLeavesNothingBehind) {
    startInSpace();
    frame();
    World::instance()->addEffect(new LoggedEffect(log));
    log.clear();
    engine().keyboard(kEscape, 0, 0);
    EXPECT_EQ(log.front(), "effect deleted");
    EXPECT_EQ(entriesStartingWith(log, "effect"), Log{"effect deleted"});
    EXPECT_EQ(entriesStartingWith(log, "menu returnFromMission"),
              Log{"menu returnFromMission 2 stats nohooks vars 0 next ''"});
    EXPECT_EQ(Mission::getInstance(), nullptr);
    EXPECT_EQ(CutScene::getCurrent(), nullptr);
    EXPECT_TRUE(World::instance()->objects().empty());
    EXPECT_TRUE(World::instance()->effects().empty());
    EXPECT_EQ(World::instance()->targetCount(), 0);
}

// A mission ended while a scene runs deletes the scene first: what the scene
// put into the World and takes back in its destructor is still there, and
// only then does the World delete what is left.
TEST_F(MissionRunTest, AMissionEndedDuringASceneDeletesTheSceneBeforeTheWorldsLeftovers) {
    startInSpace();
    frame();
    new FakeScene(log, "LandingCutScene", false);
    World::instance()->addEffect(new LoggedEffect(log));
    log.clear();
    engine().setMissionOver(1);
    frame();
    EXPECT_EQ(entriesStartingWith(log, "scene LandingCutScene deleted").size(), 1u);
    Log order;
    for (const std::string& entry : log)
        if (entry == "scene LandingCutScene deleted" || entry == "effect deleted") order.push_back(entry);
    EXPECT_EQ(order, (Log{"scene LandingCutScene deleted", "effect deleted"}));
    EXPECT_EQ(CutScene::getCurrent(), nullptr);
    EXPECT_EQ(entriesStartingWith(log, "menu returnFromMission"),
              Log{"menu returnFromMission 1 stats nohooks vars 0 next ''"});
}

struct SceneCase {
    const char* name;
    // What follows one frame with the scene finished: the mission's end
    // status, or -1 while it goes on.
    int endStatus;
};

class FinishedSceneTest : public MissionRunTest, public ::testing::WithParamInterface<SceneCase> {};

// The frame after a scene finishes acts on its kind: the eject and landing
// scenes end the mission in that step; the others are deleted and the
// mission goes on in the cockpit.
TEST_P(FinishedSceneTest, TheFrameActsOnTheKind) {
    addTravelMission();
    startInSpace("travel.mission.xml");
    firstFrame();
    new FakeScene(log, GetParam().name, true);
    log.clear();
    frame();
    const std::string deleted = std::string("scene ") + GetParam().name + " deleted";
    EXPECT_EQ(entriesStartingWith(log, "scene"), Log{deleted});
    EXPECT_EQ(CutScene::getCurrent(), nullptr);
    if (GetParam().endStatus >= 0) {
        EXPECT_EQ(entriesStartingWith(log, "menu returnFromMission"),
                  Log{"menu returnFromMission " + std::to_string(GetParam().endStatus) +
                      " stats nohooks vars 0 next ''"});
        EXPECT_FALSE(cockpitDrawn()) << "no frame after the end";
        EXPECT_EQ(engine().getCockpit(), nullptr);
        return;
    }
    EXPECT_TRUE(cockpitDrawn());
    EXPECT_EQ(Camera::getCurrent(), CockpitCamera::getInstance());
    // Only the autopilot's end takes the mission on to the next point.
    const bool autopilot = std::string(GetParam().name) == "AutoPilotCutScene";
    EXPECT_EQ(engine().getMission()->getCurrentNavpoint(), autopilot ? 1 : 0);
    engine().keyboard(kEscape, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FinishedSceneTest,
                         ::testing::Values(SceneCase{"AutoPilotCutScene", -1}, SceneCase{"RefuelCutScene", -1},
                                           SceneCase{"TakeOffCutScene", -1}, SceneCase{"EjectCutscene", 0},
                                           SceneCase{"LandingCutScene", 1}, SceneCase{"ScriptedCutScene", -1}),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

// The cockpit is drawn through the cameras that show it, and only there.
TEST_F(MissionRunTest, TheCockpitShowsOnlyThroughTheCockpitCamera) {
    startInSpace();
    firstFrame();
    Camera::setCurrent(ChaseCamera::getInstance());
    frame();
    EXPECT_FALSE(cockpitDrawn());
    Camera::setCurrent(CockpitCamera::getInstance());
    frame();
    EXPECT_TRUE(cockpitDrawn());
    engine().keyboard(kEscape, 0, 0);
}

// The damage report shows from the first frame, in the cockpit and in the
// screen's own flag that its key flips, so the first press hides it.
TEST_F(MissionRunTest, TheFirstCockpitShowsTheDamageReportAsTheScreenSays) {
    startInSpace();
    firstFrame();
    frame();
    EXPECT_TRUE(engine().getCockpit()->isDamageReportVisible());
    EXPECT_TRUE(engine().isDamageReportVisible());
    EXPECT_NE(font.find("Damage report"), nullptr);
    EXPECT_NE(font.find("No Damage"), nullptr);
    engine().keyboard(kEscape, 0, 0);
}

// A layout naming a picture that is not there: the cockpit says so once,
// flies without it and goes at the mission's end after every cache it
// drew from was emptied.
TEST_F(MissionRunTest, ALayoutNamingAMissingPictureFliesWithoutIt) {
    folder.write("default.hud.xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<hud oval=\"hud_oval.png\" fuel=\"nosuch_fuel.png\" energy=\"hud_energy.png\">\n"
                 "<text>\n<color r=\"1\" g=\"1\" b=\"1\"/>\n</text>\n</hud>\n");
    startInSpace();
    testing::internal::CaptureStdout();
    firstFrame();
    frame();
    frame();
    engine().keyboard(kEscape, 0, 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(cockpitDrawn());
    size_t reports = 0;
    for (size_t at = out.find("Could not find file"); at != std::string::npos;
         at = out.find("Could not find file", at + 1)) {
        ++reports;
    }
    EXPECT_EQ(reports, 1u) << out;
    EXPECT_NE(out.find("Could not find file nosuch_fuel.png\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("GL error"), std::string::npos) << out;
    EXPECT_EQ(engine().getCockpit(), nullptr);
    EXPECT_EQ(entriesStartingWith(log, "menu returnFromMission"),
              Log{"menu returnFromMission 2 stats nohooks vars 0 next ''"});
}

// An unfinished scene runs instead of the controls; any key marks it
// skipped and does nothing else, Esc included.
TEST_F(MissionRunTest, ARunningSceneUpdatesAndAKeyOnlySkipsIt) {
    startInSpace();
    frame();
    FakeScene* scene = new FakeScene(log, "ScriptedCutScene", false);
    log.clear();
    frame();
    engine().keyboard(kEscape, 0, 0);
    EXPECT_TRUE(scene->isSkipped());
    EXPECT_EQ(entriesStartingWith(log, "scene"), Log{"scene ScriptedCutScene update"});
    EXPECT_EQ(manager.getCurrentHandler(), &engine());
    CutScene::deleteCurrent();
    engine().keyboard(kEscape, 0, 0);
}

}  // namespace

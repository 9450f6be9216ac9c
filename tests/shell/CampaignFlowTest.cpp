// A campaign played through the game flow manager, its Lua hooks and the
// menu rooms, with fake splash and mission screens; and the four functions
// of game-flow scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mission/Campaign.h"
#include "mission/MissionStats.h"
#include "mission/script/Script.h"
#include "shell/GameFlowManager.h"
#include "shell/dialogs/CallsignLogin.h"
#include "shell/dialogs/CampaignChooser.h"
#include "shell/dialogs/DebriefingScreen.h"
#include "shell/dialogs/LoadGamePanel.h"
#include "shell/dialogs/SaveGamePanel.h"
#include "shell/menus/GameFlow.h"
#include "tests/shell/CampaignMenuTest.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// Three rooms; room 0 holds the game's commands.
std::string gameflowXml() {
    return menutest::campaignGameflowXml(
        "<hotspot mouseovertext=\"Fly\"><rect x=\"300\"/><command id=\"startmission\"/></hotspot>\n"
        "<hotspot mouseovertext=\"Films\"><rect x=\"400\"/><command id=\"playmovie\" param=\"films\"/></hotspot>\n",
        "<room background=\"hangar.png\"/>\n"
        "<room background=\"deck.png\"/>\n");
}

enum { FLY_X = 310, FILMS_X = 410 };

// The startup hook chooses room 2.9 (room 2). The after-mission hook sees
// the variables the mission returned: after a win that returned step "2" it
// names the third mission, which beats the campaign's own successor.
const char* const kHooks =
    "function Default_startup() Gameflow_setStartingRoom(2.9) end\n"
    "function Default_beforeBriefing() end\n"
    "function Default_beforeMission() end\n"
    "function Default_afterMission()\n"
    "  if debriefing.mission_status == 1 and savedvars.step == \"2\" then\n"
    "    Gameflow_setNextMission(\"third.mission.xml\")\n"
    "  end\n"
    "end\n";

// The game's menu rooms in the manager, beside fake splash and mission
// screens and movie rooms.
class MenuScreens : public shelltest::FakeScreens {
public:
    using FakeScreens::FakeScreens;
    std::unique_ptr<MenuScreen> makeMenu() override { return std::make_unique<GameFlow>(); }
};

MissionStats* stats(int kills) {
    return new MissionStats(4, 2, 3, 1, kills, 0, 0.25f, {}, 60000, "Iron dawn", 10, 0.5f, "x.mission.xml");
}

class CampaignFlowTest : public menutest::CampaignMenuTest {
protected:
    void SetUp() override {
        setUpCampaign("<mission file=\"third.mission.xml\" win=\"second.mission.xml\"/>\n");
        writeFile("gameflow.xml", gameflowXml());
        writeFile("default.gameflow.lua", kHooks);
        makeManager();
    }
    void TearDown() override {
        manager.reset();
        CampaignMenuTest::TearDown();
    }
    GameFlow* gameFlow() const override { return menu; }
    GlutHandler* input() const override { return manager->getCurrentHandler(); }
    // A new manager with new screens, as after a restart, past its splash.
    void makeManager() {
        manager.reset();
        Panel::releaseShared();
        manager = std::make_unique<GameFlowManager>(screens);
        manager->advance();
        menu = dynamic_cast<GameFlow*>(manager->getGameFlow());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(manager->getCurrentHandler(), menu);
    }
    // Launches the current mission from room 0 and ends it as the mission
    // screen does.
    void fly(int status, int kills, std::vector<Variable> vars) {
        menu->changeRoom(0);
        click(FLY_X, 10);
        ASSERT_EQ(manager->getCurrentHandler(), manager->getMissionScreen());
        manager->missionEnded(status, stats(kills), std::move(vars));
        ASSERT_EQ(manager->getCurrentHandler(), menu);
    }
    std::string value(size_t i) const { return (*menu->getSavedVars())[i].getValue(); }

    shelltest::Log log;
    MenuScreens screens{log};
    std::unique_ptr<GameFlowManager> manager;
    GameFlow* menu = nullptr;
};

// Choose a campaign, type the call sign, fly, save; a new menu loads the
// game back as it was saved.
TEST_F(CampaignFlowTest, ChooseFlySaveAndLoad) {
    click(CAMPAIGN_X, 10);
    ASSERT_NE(open<CampaignChooser>(), nullptr);
    click(200, 80);  // "Iron Wing"
    click(530, 80);  // OK
    ASSERT_NE(menu->getCampaign(), nullptr);
    ASSERT_NE(open<CallsignLogin>(), nullptr);
    menu->display();
    EXPECT_NE(canvas.find("text:Your call sign, pilot?"), nullptr);
    // The startup hook ran after the campaign was loaded: its 2.9 is room 2.
    EXPECT_EQ(menu->getStartingRoom(), 2);
    EXPECT_EQ(menu->getCurrentRoomIndex(), 2);
    type(kCallsign);
    type("\r");
    EXPECT_EQ(menu->getCallsign(), kCallsign);

    // Won: the script's next mission beats the campaign's successor, and
    // the mission's variables replace the saved ones.
    menu->setSavedVars({Variable("step", "1", Variable::STRING)});
    fly(1, 2, {Variable("step", "2", Variable::STRING)});
    EXPECT_EQ(shelltest::entriesStartingWith(log, "engine startMission").back(),
              std::string("engine startMission mission takeoff first.mission.xml ") + kCallsign + " vars 1 ship ''");
    EXPECT_EQ(menu->getCurrentMission(), "third.mission.xml");
    ASSERT_EQ(menu->getSavedVars()->size(), 1u);
    EXPECT_EQ(value(0), "2");
    EXPECT_EQ(menu->getCurrentRoomIndex(), 2);
    ASSERT_NE(open<DebriefingScreen>(), nullptr);
    type(" ");
    EXPECT_FALSE(menu->isDialogActive());

    // Aborted: nothing moves and no debriefing opens.
    fly(2, 5, {Variable("step", "x", Variable::STRING)});
    EXPECT_EQ(menu->getCurrentMission(), "third.mission.xml");
    EXPECT_EQ(value(0), "2");
    EXPECT_FALSE(menu->isDialogActive());

    // Failed without a lose successor: mission and variables stay.
    fly(0, 1, {Variable("step", "3", Variable::STRING)});
    EXPECT_EQ(menu->getCurrentMission(), "third.mission.xml");
    EXPECT_EQ(value(0), "2");
    ASSERT_NE(open<DebriefingScreen>(), nullptr);
    type(" ");
    EXPECT_EQ(menu->getPlayerKills(), 8);

    // Won again, no scripted successor now (step is "2"): the campaign's.
    fly(1, 1, {Variable("step", "4", Variable::STRING), Variable("rank", "2", Variable::NUMBER)});
    EXPECT_EQ(menu->getCurrentMission(), "second.mission.xml");
    ASSERT_EQ(menu->getSavedVars()->size(), 2u);
    type(" ");

    menu->changeRoom(0);
    click(SAVE_X, 10);
    ASSERT_NE(open<SaveGamePanel>(), nullptr);
    click(200, 80);  // the free slot
    type("\b\b\bTwo down");
    click(530, 80);  // Save
    EXPECT_FALSE(menu->isDialogActive());
    const std::string golden =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<savegames xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:noNamespaceSchemaLocation=\"savegames.xsd\">\n"
        "   <save name=\"Two down\" mission=\"second.mission.xml\" campaign=\"iron.campaign.xml\" "
        "callsign=\"O&apos;Neil &amp; &quot;Ace&quot; &lt;1&gt;\" playerkills = \"9\" >\n"
        "      <var name=\"step\" value=\"4\" type=\"string\"/>\n"
        "      <var name=\"rank\" value=\"2\" type=\"number\"/>\n"
        "   </save>\n"
        "</savegames>\n";
    EXPECT_EQ(readFile("savegames.xml"), golden);

    makeManager();
    EXPECT_EQ(menu->getCampaign(), nullptr);
    menu->changeRoom(0);
    click(LOAD_X, 10);
    ASSERT_NE(open<LoadGamePanel>(), nullptr);
    click(200, 80);
    click(530, 80);  // Load
    ASSERT_NE(menu->getCampaign(), nullptr);
    EXPECT_EQ(menu->getCampaign()->getFileName(), "iron.campaign.xml");
    EXPECT_EQ(menu->getCurrentMission(), "second.mission.xml");
    EXPECT_EQ(menu->getCallsign(), kCallsign);
    EXPECT_EQ(menu->getPlayerKills(), 9);
    ASSERT_EQ(menu->getSavedVars()->size(), 2u);
    EXPECT_EQ((*menu->getSavedVars())[0].getName(), "step");
    EXPECT_EQ(value(0), "4");
    EXPECT_EQ((*menu->getSavedVars())[1].getType(), Variable::NUMBER);
    EXPECT_EQ(menu->getCurrentRoomIndex(), 2);  // the startup hook ran again
    EXPECT_EQ(readFile("savegames.xml"), golden);
}

// The playmovie command: the menu music stops, the named hook queues movies
// that play in the order queued, and the music comes back after them.
TEST_F(CampaignFlowTest, PlaymovieRunsItsHookAndPlaysItsMovies) {
    writeFile("default.gameflow.lua",
              "function Default_films() Gameflow_addMovie(\"a.avi\", \"a.wav\") Gameflow_addMovie(\"b.avi\", 7) end\n");
    menu->display();
    audio.streamEvents.clear();
    click(FILMS_X, 10);
    EXPECT_EQ(audio.streamEvents, std::vector<std::string>{"stop menu.mp3"});
    EXPECT_EQ(manager->getState(), 2);
    manager->getCurrentHandler()->keyboard(' ', 0, 0);
    EXPECT_EQ(shelltest::entriesStartingWith(log, "movie "),
              (shelltest::Log{"movie a.avi a.wav made", "movie a.avi keyboard 32 0 0"}));
    manager->advance();  // as the first room does when it ends
    manager->advance();
    EXPECT_EQ(shelltest::entriesStartingWith(log, "movie "),
              (shelltest::Log{"movie a.avi a.wav made", "movie a.avi keyboard 32 0 0", "movie a.avi deleted",
                              "movie b.avi 7 made", "movie b.avi deleted"}));
    EXPECT_EQ(manager->getCurrentHandler(), menu);
    EXPECT_EQ(manager->getState(), 1);
    EXPECT_EQ(audio.streamEvents.back(), "play menu.mp3");
}

// A menu script cannot fill the game's memory through the movie queue: a
// name longer than 4 KiB is refused, and at most 16 movies wait; each
// refusal is the script's own error, and the game plays the movies queued.
TEST_F(CampaignFlowTest, TheMovieQueueRefusesPastItsBounds) {
    writeFile("default.gameflow.lua",
              "function Default_films()\n"
              "  local s = string.rep('m', 2^20)\n"
              "  io.write(select(2, pcall(Gameflow_addMovie, s, s)), '\\n')\n"
              "  for i = 1, 200 do\n"
              "    local ok, e = pcall(Gameflow_addMovie, 'm' .. i .. '.avi', 'm.wav')\n"
              "    if not ok then io.write(i, ' ', e, '\\n') break end\n"
              "  end\n"
              "end\n");
    menu->display();
    testing::internal::CaptureStdout();
    click(FILMS_X, 10);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Using default.gameflow.lua for gameflow scripting\n"
              "bad argument #1 to '?' (text longer than 4096 bytes)\n"
              "17 the movie queue is full: at most 16 movies wait\n");
    EXPECT_EQ(shelltest::entriesStartingWith(log, "movie "), shelltest::Log{"movie m1.avi m.wav made"});
    EXPECT_EQ(manager->queuedMovieCount(), 15);
    for (int i = 0; i < 16; ++i) manager->advance();
    EXPECT_EQ(manager->getCurrentHandler(), menu);
}

// Movies still queued when a mission returns to the menu play at once; the
// menu is current again after them.
TEST_F(CampaignFlowTest, MoviesQueuedAtTheReturnPlayThen) {
    menu->loadCampaign("iron.campaign.xml");
    click(FLY_X, 10);
    ASSERT_EQ(manager->getCurrentHandler(), manager->getMissionScreen());
    manager->addMovie("late.avi", "late.wav");
    manager->missionEnded(2, stats(0), {});
    EXPECT_EQ(shelltest::entriesStartingWith(log, "movie "), shelltest::Log{"movie late.avi late.wav made"});
    EXPECT_NE(manager->getCurrentHandler(), menu);
    manager->advance();  // as the movie room does when it ends
    EXPECT_EQ(manager->getCurrentHandler(), menu);
    EXPECT_EQ(manager->getState(), 1);
}

// The four functions, in game-flow scripts only.
TEST_F(CampaignFlowTest, TheBindingsExistOnlyInGameflowScripts) {
    writeFile("probe.lua",
              "io.write(type(Gameflow_addMovie), type(Gameflow_setStartingRoom), type(Gameflow_setBackgroundSound),\n"
              "         type(Gameflow_setNextMission), \"\\n\")\n");
    testing::internal::CaptureStdout();
    for (int kind : {Script::GAMEFLOW, Script::MISSION, Script::BRIEFING}) Script(kind, "probe.lua", nullptr, true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "functionfunctionfunctionfunction\nnilnilnilnil\nnilnilnilnil\n");
}

// Room numbers truncated toward zero; the background sound and the next
// mission are kept for their users.
TEST_F(CampaignFlowTest, BindingEffects) {
    const struct {
        const char* room;
        int expected;
    } cases[] = {{"2.9", 2}, {"-0.5", 0}, {"1", 1}, {"\"2\"", 2}, {"0.99", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        writeFile("default.gameflow.lua",
                  std::string("function Default_startup() Gameflow_setStartingRoom(1) Gameflow_setStartingRoom(") +
                      c.room + ") end\n");
        menu->runStartupHook();
        EXPECT_EQ(menu->getStartingRoom(), c.expected);
    }
    writeFile("default.gameflow.lua",
              "function Default_startup()\n"
              "  Gameflow_setBackgroundSound(\"storm.wav\") Gameflow_setNextMission(\"n.mission.xml\")\n"
              "end\n");
    menu->loadCampaign("iron.campaign.xml");
    menu->runStartupHook();
    menu->playBackgroundSound();
    EXPECT_EQ(manager->getNextMission(), "n.mission.xml");
    EXPECT_EQ(audio.streamEvents.back(), "play storm.wav");
}

}  // namespace

/*
 * Runs one whole simulator round through the game flow manager in a GL context. The steps are
 * choosing a campaign and typing a call sign, picking a simulator mission and a ship, starting the
 * mission, and ending it with made-up stats. The score is then looked for in the mission's high
 * score file and in the rebuilt simulator screen. The manager drives fake splash and mission
 * screens that log what they are asked to do, while MenuScreens supplies the real GameFlow, so
 * clicks reach the real dialogs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mission/MissionStats.h"
#include "shell/GameFlowManager.h"
#include "shell/dialogs/ShipViewer.h"
#include "shell/dialogs/SimulatorScreen.h"
#include "shell/menus/GameFlow.h"
#include "shell/menus/HighScores.h"
#include "shell/menus/Hotspot.h"
#include "tests/dialogs/DemoMenuGlTest.h"
#include "tests/shell/MenuTestSupport.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::writeFile;

// The call sign holds an apostrophe, an ampersand, double quotes and angle brackets, all of which
// XML must escape, so it has to survive the round trip through the score file unchanged.
const char* const kCallsign = "O'Neil & \"Ace\" <1>";

// The game's menu beside fake splash and mission screens.
class MenuScreens : public shelltest::FakeScreens {
public:
    using FakeScreens::FakeScreens;
    std::unique_ptr<MenuScreen> makeMenu() override { return std::make_unique<GameFlow>(); }
};

// The demo set, a one-room menu whose hotspot opens the campaign chooser,
// a campaign and a simulator mission flown in the demo ships.
class SimulatorFlowGlTest : public menutest::DemoMenuGlTest {
protected:
    // The hotspot covers (0,0) to (50,50) and opens the campaign chooser.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(setUpDemoMenu(
            "<hotspot mouseovertext=\"Campaign\"><rect x=\"0\" y=\"0\" width=\"50\" height=\"50\"/>\n"
            "<command id=\"campaign\"/></hotspot>\n"));
        writeFile(dir.file("iron.campaign.xml"),
                  "<campaign name=\"Iron Wing\" playername=\"Your call sign, pilot?\">\n"
                  "<mission file=\"first.mission.xml\"/>\n</campaign>\n");
        // One arena mission offering two ships, named without the ".ship.xml" the viewer adds.
        writeFile(dir.file("simulator.xml"),
                  "<simulator>\n<mission file=\"arena\">\n<shipchoice name=\"kestrel\"/>\n"
                  "<shipchoice name=\"wraith\"/>\n<description>Arena</description>\n</mission>\n</simulator>\n");
        writeFile(dir.file("music.xml"), "<music/>");  // the simulator's music is the mission's own
        // advance() moves the manager on to the menu, which is then taken as the real GameFlow.
        manager = std::make_unique<GameFlowManager>(screens);
        manager->advance();
        menu = dynamic_cast<GameFlow*>(manager->getGameFlow());
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override {
        // The manager is destroyed before the base teardown, while the screens and log it refers
        // to still exist.
        manager.reset();
        DemoMenuGlTest::TearDown();
    }
    // Clicks go to whichever handler is current, the menu or the mission screen.
    void click(int x, int y) { manager->getCurrentHandler()->mouseDown(0, 0, x, y); }
    template <class Dialog>
    Dialog* open() const {
        // Gives null when no dialog is open or the open one is of another type.
        return menu->isDialogActive() ? dynamic_cast<Dialog*>(menu->getOpenDialog()) : nullptr;
    }

    shelltest::Log log;
    // Declared after log, so the reference it takes is to a built object.
    MenuScreens screens{log};
    std::unique_ptr<GameFlowManager> manager;
    GameFlow* menu = nullptr;
};

// The simulator picks a mission, the viewer a ship, the manager starts the
// run; its end goes to the mission's score file under the call sign, its
// kills count, the campaign is dropped, and the rebuilt simulator lists the
// score.
TEST_F(SimulatorFlowGlTest, ARunEndsInTheScoreList) {
    click(10, 10);
    click(200, 80);  // "Iron Wing"
    click(530, 80);  // OK
    // The "\r" at the end confirms the typed call sign.
    for (char c : std::string(kCallsign) + "\r")
        manager->getCurrentHandler()->keyboard(static_cast<unsigned char>(c), 0, 0);
    ASSERT_EQ(menu->getCallsign(), kCallsign);
    ASSERT_NE(menu->getCampaign(), nullptr);
    const int killsBefore = menu->getPlayerKills();

    menu->doCommand(Hotspot::SIMULATOR, 0, "");
    ASSERT_NE(open<SimulatorScreen>(), nullptr);
    // Select on the simulator screen opens the ship viewer over the mission's ship choices.
    click(TextScreen::kSelectRect.x + 2, TextScreen::kSelectRect.y + 2);
    ShipViewer* viewer = open<ShipViewer>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->getList(), (std::vector<std::string>{"kestrel.ship.xml", "wraith.ship.xml"}));
    click(TextScreen::kNextRect.x + 2, TextScreen::kNextRect.y + 2);
    EXPECT_EQ(viewer->getTitle(), "Ship 2 of 2");
    click(TextScreen::kSelectRect.x + 2, TextScreen::kSelectRect.y + 2);
    // Select in the viewer starts the run, so the mission screen takes over.
    ASSERT_EQ(manager->getCurrentHandler(), manager->getMissionScreen());
    // The last startMission entry in the log names the mission file and the chosen ship.
    const std::string started = shelltest::entriesStartingWith(log, "engine startMission").back();
    EXPECT_NE(started.find("arena.mission.xml"), std::string::npos) << started;
    EXPECT_NE(started.find("wraith.ship.xml"), std::string::npos) << started;
    EXPECT_EQ(menu->getCampaign(), nullptr);

    MissionStats* run = new MissionStats(4, 2, 3, 1, 3, 0, 0.25f, {}, 60000, "Arena", 10, 0.5f, "arena.mission.xml");
    const int score = run->getTotalScore();
    // Ending the mission returns control to the menu, which records the kills and the score.
    manager->missionEnded(2, run, {});
    ASSERT_EQ(manager->getCurrentHandler(), menu);
    EXPECT_EQ(menu->getPlayerKills(), killsBefore + 3);
    HighScoreXmlHandler reader("arena.highscores.xml");
    EXPECT_TRUE(reader.isComplete());
    // Exactly one entry, under the call sign as typed.
    EXPECT_EQ(reader.getScores(), std::vector<HighScore>{HighScore(kCallsign, score)});

    menu->doCommand(Hotspot::SIMULATOR, 0, "");
    SimulatorScreen* again = open<SimulatorScreen>();
    ASSERT_NE(again, nullptr);
    // The score line is the call sign, five spaces and the score.
    EXPECT_EQ(again->getLines().back(), std::string(kCallsign) + "     " + std::to_string(score));
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "mission/Campaign.h"
#include "shell/menus/GameFlow.h"
#include "world/Object3d.h"
#include "world/World.h"
#include "shell/menus/HighScores.h"
#include "mission/MissionStats.h"
#include "shell/menus/SaveGameReader.h"
#include "shell/dialogs/CallsignLogin.h"
#include "shell/dialogs/CampaignChooser.h"
#include "shell/dialogs/KillBoard.h"
#include "shell/dialogs/LoadGamePanel.h"
#include "shell/dialogs/Panel.h"
#include "shell/dialogs/SaveGamePanel.h"
#include "tests/shell/CampaignMenuTest.h"
#include "tests/shell/RecordingDialogs.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestSupport.h"

namespace {

using menutest::RecordingDialogFactory;
using menutest::ScopedDialogs;
using testsupport::readFile;
using testsupport::writeFile;

// Room 0 holds the game's commands and a door to room 1, which has only the
// campaign chooser.
std::string gameflowXml() {
    return menutest::campaignGameflowXml(
        "<hotspot mouseovertext=\"Kills\"><rect x=\"300\"/><command id=\"killboard\"/></hotspot>\n"
        "<hotspot mouseovertext=\"Door\"><rect x=\"400\"/><command id=\"changeroom\" param=\"1\"/></hotspot>\n"
        "<hotspot mouseovertext=\"Settings\"><rect x=\"500\"/><command id=\"settings\"/></hotspot>\n",
        "<room background=\"hangar.png\">\n"
        "<hotspot mouseovertext=\"Campaign\"><rect x=\"0\" y=\"0\" width=\"50\" height=\"50\"/>\n"
        "<command id=\"campaign\"/></hotspot>\n"
        "</room>\n");
}

enum { KILLS_X = 310, DOOR_X = 410, SETTINGS_X = 510 };

class CampaignPlayTest : public menutest::CampaignMenuTest {
protected:
    void SetUp() override {
        setUpCampaign("");
        writeFile("gameflow.xml", gameflowXml());
        writeFile("first.killboard.xml", "<board>\n<kill callsign=\"Raven\" kills=\"2\" alive=\"true\"/>\n</board>\n");
    }
    void TearDown() override {
        menu.reset();
        CampaignMenuTest::TearDown();
    }
    GameFlow* gameFlow() const override { return menu.get(); }
    GlutHandler* input() const override { return menu.get(); }
    // Texts the last frame drew.
    bool drew(const std::string& text) const { return canvas.find("text:" + text) != nullptr; }

    shelltest::FakeManager flow;
    std::unique_ptr<GameFlow> menu;
};

// Choose the campaign, answer its prompt, see the kill board, save; a new
// menu loads the game back as it was.
TEST_F(CampaignPlayTest, ChooseTypeSaveAndLoadBack) {
    menu = std::make_unique<GameFlow>();
    click(DOOR_X, 10);
    ASSERT_EQ(menu->getCurrentRoomIndex(), 1);
    click(CAMPAIGN_X, 10);
    ASSERT_NE(open<CampaignChooser>(), nullptr);
    menu->display();
    EXPECT_TRUE(drew("Iron Wing"));
    click(530, 80);  // OK without a name: closed, nothing chosen
    EXPECT_FALSE(menu->isDialogActive());
    EXPECT_EQ(menu->getCampaign(), nullptr);

    click(CAMPAIGN_X, 10);
    click(200, 80);  // "Iron Wing"
    click(530, 80);  // OK
    ASSERT_NE(menu->getCampaign(), nullptr);
    EXPECT_EQ(menu->getCurrentMission(), "first.mission.xml");
    EXPECT_EQ(menu->getCurrentRoomIndex(), 0);  // the starting room
    CallsignLogin* login = open<CallsignLogin>();
    ASSERT_NE(login, nullptr);
    menu->display();
    EXPECT_TRUE(drew("Your call sign, pilot?"));

    type(kCallsign);
    EXPECT_EQ(menu->getCallsign(), "");  // taken when the dialog closes
    menu->keyboard(13, 0, 0);
    EXPECT_FALSE(menu->isDialogActive());
    EXPECT_EQ(menu->getCallsign(), kCallsign);

    click(KILLS_X, 10);
    KillBoard* board = open<KillBoard>();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->getRecords(), nullptr);
    ASSERT_EQ(board->getRecords()->size(), 2u);
    EXPECT_EQ((*board->getRecords())[0].getCallsign(), "Raven");
    EXPECT_EQ((*board->getRecords())[1].getCallsign(), kCallsign);
    menu->keyboard(' ', 0, 0);

    click(SAVE_X, 10);
    ASSERT_NE(open<SaveGamePanel>(), nullptr);
    click(200, 80);  // the free slot "---"
    type("\b\b\bFirst flight");
    click(530, 80);  // Save
    EXPECT_FALSE(menu->isDialogActive());
    EXPECT_EQ(readFile("savegames.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<savegames xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xsi:noNamespaceSchemaLocation=\"savegames.xsd\">\n"
              "   <save name=\"First flight\" mission=\"first.mission.xml\" campaign=\"iron.campaign.xml\" "
              "callsign=\"O&apos;Neil &amp; &quot;Ace&quot; &lt;1&gt;\" playerkills = \"0\" >\n"
              "   </save>\n"
              "</savegames>\n");

    // A new menu, as after a restart: load the game.
    menu.reset();
    Panel::releaseShared();
    menu = std::make_unique<GameFlow>();
    EXPECT_EQ(menu->getCampaign(), nullptr);
    click(LOAD_X, 10);
    LoadGamePanel* load = open<LoadGamePanel>();
    ASSERT_NE(load, nullptr);
    ASSERT_EQ(load->getLineCount(), 1);
    click(200, 80);
    click(530, 80);  // Load
    EXPECT_FALSE(menu->isDialogActive());
    ASSERT_NE(menu->getCampaign(), nullptr);
    EXPECT_EQ(menu->getCampaign()->getFileName(), "iron.campaign.xml");
    EXPECT_EQ(menu->getCurrentMission(), "first.mission.xml");
    EXPECT_EQ(menu->getCallsign(), kCallsign);
    click(KILLS_X, 10);
    board = open<KillBoard>();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->getRecords(), nullptr);
    EXPECT_EQ((*board->getRecords())[1].getCallsign(), kCallsign);
}

// ----------------------------------------------------- follow-ups with doubles

// The doubles; on request the real kill board in their place, whose rows a
// test reads.
class FollowUpDialogs : public RecordingDialogFactory {
public:
    KillBoardDialog* makeKillBoard() override {
        if (!realKillBoard) return RecordingDialogFactory::makeKillBoard();
        killBoard = new KillBoard();
        return killBoard;
    }
    bool realKillBoard = false;
    // The last real board made; the menu owns it.
    KillBoard* killBoard = nullptr;
};

class FollowUpTest : public CampaignPlayTest {
protected:
    void SetUp() override {
        CampaignPlayTest::SetUp();
        menu = std::make_unique<GameFlow>();
        dialogs.log.clear();
    }
    // Opens a dialog double and closes it with a click.
    void closeWithClick(int code, const char* name) {
        menu->doCommand(code, 0, "");
        dialogs.made[name]->closeOnMouse = true;
        click(1, 400);
    }
    FollowUpDialogs dialogs;
    ScopedDialogs useDialogs{&dialogs};
};

TEST_F(FollowUpTest, ACampaignOpensTheCallsignDialogWithItsPrompt) {
    closeWithClick(Hotspot::CAMPAIGN, "campaign");
    EXPECT_EQ(menu->getCampaign(), nullptr);  // nothing chosen
    EXPECT_EQ(dialogs.log, (std::vector<std::string>{"campaign.draw", "campaign.mouse 0 1,400"}));

    dialogs.made["campaign"]->done = true;
    dialogs.made["campaign"]->chosenFile = "iron.campaign.xml";
    dialogs.log.clear();
    closeWithClick(Hotspot::CAMPAIGN, "campaign");
    EXPECT_EQ(dialogs.log, (std::vector<std::string>{"campaign.draw", "campaign.mouse 0 1,400", "callsign.clear",
                                                       "callsign.prompt Your call sign, pilot?"}));
    ASSERT_NE(menu->getCampaign(), nullptr);
    EXPECT_TRUE(menu->isDialogActive());
    EXPECT_EQ(menu->getOpenDialog(), static_cast<CallsignDialog*>(dialogs.made["callsign"]));

    dialogs.made["callsign"]->callsign = "Ace";
    dialogs.made["callsign"]->closeOnKey = true;
    dialogs.log.clear();
    menu->keyboard(13, 0, 0);
    EXPECT_EQ(menu->getCallsign(), "Ace");
    EXPECT_EQ(dialogs.log, (std::vector<std::string>{"callsign.key 13", "killboard.load first.mission.xml Ace 0"}));
}

TEST_F(FollowUpTest, ALoadedGameRestoresEverything) {
    SaveGame save;
    save.campaign = "iron.campaign.xml";
    save.mission = "second.mission.xml";
    save.callsign = "Bee";
    save.playerKills = 7;
    save.variables = {Variable("v", "1", Variable::NUMBER)};
    dialogs.made["load"]->selection = save;
    closeWithClick(Hotspot::LOAD, "load");
    EXPECT_EQ(menu->getCampaign(), nullptr);  // Load not accepted

    dialogs.made["load"]->done = true;
    dialogs.log.clear();
    closeWithClick(Hotspot::LOAD, "load");
    ASSERT_NE(menu->getCampaign(), nullptr);
    EXPECT_EQ(menu->getCurrentMission(), "second.mission.xml");
    EXPECT_EQ(menu->getCallsign(), "Bee");
    ASSERT_EQ(menu->getSavedVars()->size(), 1u);
    EXPECT_EQ((*menu->getSavedVars())[0].getName(), "v");
    EXPECT_EQ(dialogs.log.back(), "killboard.load second.mission.xml Bee 7");
}

// The simulator hands its mission's ships to the viewer, which opens in its
// place; a ship chosen there drops the campaign for the simulator mission.
TEST_F(FollowUpTest, SimulatorThenShipViewer) {
    menu->loadCampaign("iron.campaign.xml");
    dialogs.made["simulator"]->chosen = true;
    dialogs.made["simulator"]->missionFile = "sim.mission.xml";
    dialogs.made["simulator"]->shipChoices = {"a.ship.xml", "b.ship.xml"};
    closeWithClick(Hotspot::SIMULATOR, "simulator");
    EXPECT_EQ(menu->getOpenDialog(), static_cast<ShipViewerDialog*>(dialogs.made["shipviewer"]));
    EXPECT_NE(std::find(dialogs.log.begin(), dialogs.log.end(), "shipviewer.setChoices a.ship.xml b.ship.xml"),
              dialogs.log.end());
    EXPECT_NE(menu->getCampaign(), nullptr);

    dialogs.made["shipviewer"]->chosen = true;
    dialogs.made["shipviewer"]->selectedFile = "b.ship.xml";
    dialogs.made["shipviewer"]->closeOnMouse = true;
    menu->display();  // the menu music plays
    audio.streamEvents.clear();
    const int pictures = menutest::FakeImage::live;
    // Something the World still lists, as the ship viewer leaves its craft.
    struct Leftover : Object3d {
        explicit Leftover(bool* gone) : gone(gone) {}
        ~Leftover() override { *gone = true; }
        bool* gone;
    };
    bool leftoverGone = false;
    World::instance()->addEffect(new Leftover(&leftoverGone));
    writeFile("music.xml", "<music/>");  // the simulator's music is the mission's script music
    click(1, 400);
    EXPECT_TRUE(leftoverGone);
    EXPECT_EQ(menu->getCampaign(), nullptr);
    EXPECT_EQ(menu->getCurrentMission(), "sim.mission.xml");
    // The manager starts the simulator with the chosen ship.
    EXPECT_EQ(shelltest::entriesStartingWith(flow.log, "engine"),
              shelltest::Log{"engine startMission mission takeoff sim.mission.xml Ace vars 0 ship 'b.ship.xml'"});

    // The menu is let go for the mission: rooms, their pictures and cursor,
    // the panels' shared picture, the music.
    EXPECT_EQ(menu->getRoomCount(), 0);
    EXPECT_EQ(menu->getCursor(), nullptr);
    EXPECT_FALSE(menu->isDialogActive());
    EXPECT_EQ(menutest::FakeImage::live, pictures - 3);  // two rooms and the cursor
    EXPECT_EQ(audio.streamEvents, (std::vector<std::string>{"stop menu.mp3", "free menu.mp3"}));
}

// Music switched off in the settings stops the menu music.
TEST_F(FollowUpTest, SettingsMusic) {
    menu->display();  // the menu music starts with the first frame
    audio.streamEvents.clear();
    audiotest::setAudioSettings(true, false);
    closeWithClick(Hotspot::SETTINGS, "settings");
    EXPECT_EQ(audio.streamEvents, std::vector<std::string>{"stop menu.mp3"});
    audiotest::setAudioSettings(true, true);
    audio.streamEvents.clear();
    closeWithClick(Hotspot::SETTINGS, "settings");
    EXPECT_TRUE(audio.streamEvents.empty());
}

// ------------------------------------------------------ back from a mission

// Statistics that count how many of them are alive.
class CountedStats : public MissionStats {
public:
    explicit CountedStats(int kills)
        : MissionStats(0, 0, 0, 0, kills, 0, 0.0f, {}, 0, "Iron dawn", 0, 0.0f, "first.mission.xml") {
        ++live;
    }
    ~CountedStats() override { --live; }
    static inline int live = 0;
};

// A kill count loaded from a save at the end of the int range stays there
// after more kills instead of turning negative.
TEST_F(FollowUpTest, KillsOfASavedGameStopAtTheEndOfTheIntRange) {
    SaveGame save;
    save.campaign = "iron.campaign.xml";
    save.mission = "first.mission.xml";
    save.callsign = "Bee";
    save.playerKills = INT_MAX - 2;
    dialogs.made["load"]->selection = save;
    dialogs.made["load"]->done = true;
    closeWithClick(Hotspot::LOAD, "load");
    menu->launchMission();
    dialogs.log.clear();
    menu->returnFromMission(1, new CountedStats(5), false, {}, "");
    EXPECT_EQ(menu->getPlayerKills(), INT_MAX);
    EXPECT_EQ(dialogs.log.front(), "killboard.load second.mission.xml Bee " + std::to_string(INT_MAX));
    menu->launchMission();  // lets the debriefing and its statistics go
    EXPECT_EQ(CountedStats::live, 0);
}

class ReturnTest : public FollowUpTest {
protected:
    void SetUp() override {
        dialogs.realKillBoard = true;
        FollowUpTest::SetUp();
        writeFile("second.killboard.xml", "<board/>\n");
        dialogs.made["campaign"]->done = true;
        dialogs.made["campaign"]->chosenFile = "iron.campaign.xml";
        closeWithClick(Hotspot::CAMPAIGN, "campaign");
        dialogs.made["callsign"]->callsign = "Ace";
        dialogs.made["callsign"]->closeOnKey = true;
        menu->keyboard(13, 0, 0);
        menu->display();
        menu->launchMission();
        dialogs.log.clear();
        audio.streamEvents.clear();
    }
    void TearDown() override {
        FollowUpTest::TearDown();
        EXPECT_EQ(CountedStats::live, 0);
    }
    bool played(const std::string& stream) const {
        return std::find(audio.streamEvents.begin(), audio.streamEvents.end(), "play " + stream) !=
               audio.streamEvents.end();
    }
    bool logged(const std::string& call) const {
        return std::find(dialogs.log.begin(), dialogs.log.end(), call) != dialogs.log.end();
    }
    // The kill board's rows as "<call sign> <kills>", most kills first;
    // "not loaded" before the board has read its file.
    std::string boardRows() const {
        const std::vector<KillRecord>* records = dialogs.killBoard ? dialogs.killBoard->getRecords() : nullptr;
        if (!records) return "not loaded";
        std::string rows;
        for (const KillRecord& r : *records)
            rows += (rows.empty() ? "" : ", ") + r.getCallsign() + " " + std::to_string(r.getKills());
        return rows;
    }
};

// The campaign moves on by a scripted next mission, else by the win or lose
// successor; variables follow only a move; the kill board, made again for
// the menu, shows the pilots of the step the campaign is at after every
// end; no debriefing after status 2 or 3, a briefing or a mission without
// hooks; the statistics always go.
TEST_F(ReturnTest, CampaignStepDebriefingAndMusic) {
    struct Row {
        int status;
        bool noHooks;
        const char* next;
        const char* mission;  // the current mission afterwards
        bool varsTaken;
        const char* pilots;   // the board's rows after the player's, who has the most kills
        const char* music;    // the stream that plays
    } rows[] = {
        {1, false, "", "second.mission.xml", true, "", "good.mp3"},
        {1, false, "scripted.mission.xml", "scripted.mission.xml", true, "", "good.mp3"},
        {0, false, "", "first.mission.xml", false, ", Raven 2", "bad.mp3"},
        {0, false, "retry.mission.xml", "retry.mission.xml", true, "", "bad.mp3"},
        {1, true, "", "second.mission.xml", true, "", "menu.mp3"},
        {2, false, "scripted.mission.xml", "first.mission.xml", false, ", Raven 2", "menu.mp3"},
        {3, false, "", "first.mission.xml", false, ", Raven 2", "menu.mp3"},
        {4, false, "", "first.mission.xml", false, ", Raven 2", "menu.mp3"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.status) + (r.noHooks ? " no hooks " : " ") + r.next);
        menu->loadCampaign("iron.campaign.xml");
        menu->setSavedVars({Variable("before", "1", Variable::NUMBER)});
        const int kills = menu->getPlayerKills();
        dialogs.log.clear();
        audio.streamEvents.clear();

        menu->returnFromMission(r.status, new CountedStats(5), r.noHooks, {Variable("after", "2", Variable::STRING)},
                                r.next);
        EXPECT_EQ(menu->getCurrentMission(), r.mission);
        ASSERT_EQ(menu->getSavedVars()->size(), 1u);
        EXPECT_EQ((*menu->getSavedVars())[0].getName(), r.varsTaken ? "after" : "before");
        EXPECT_EQ(menu->getPlayerKills(), kills + 5);
        EXPECT_EQ(boardRows(), "Ace " + std::to_string(kills + 5) + r.pilots);

        const bool debriefed = std::string(r.music) != "menu.mp3";
        EXPECT_EQ(menu->isDialogActive(), debriefed);
        EXPECT_EQ(logged("debriefing.setStats " + std::to_string(r.status)), debriefed);
        EXPECT_EQ(CountedStats::live, debriefed ? 1 : 0);
        EXPECT_TRUE(played(r.music));
        EXPECT_EQ(played("menu.mp3"), !debriefed);

        // The rooms are back, at the starting room, with the cursor.
        EXPECT_EQ(menu->getRoomCount(), 2);
        EXPECT_EQ(menu->getCurrentRoomIndex(), 0);
        EXPECT_NE(menu->getCursor(), nullptr);
        EXPECT_EQ(canvas.menuStates, 1);
        canvas.menuStates = 0;
        menu->launchMission();  // lets the debriefing and its statistics go
        EXPECT_EQ(CountedStats::live, 0);
    }
}

// Two accomplished missions in a row: each opens the debriefing with the
// good music, which stops when it closes and gives way to the menu music.
TEST_F(ReturnTest, TwoWinsInARow) {
    for (const char* mission : {"second.mission.xml", "second.mission.xml"}) {
        menu->returnFromMission(1, new CountedStats(1), false, {}, "");
        EXPECT_EQ(menu->getCurrentMission(), mission);
        ASSERT_EQ(menu->getOpenDialog(), static_cast<DebriefingDialog*>(dialogs.made["debriefing"]));
        audio.streamEvents.clear();
        dialogs.made["debriefing"]->closeOnKey = true;
        menu->keyboard(' ', 0, 0);
        EXPECT_FALSE(menu->isDialogActive());
        EXPECT_EQ(audio.streamEvents, (std::vector<std::string>{"stop good.mp3", "free good.mp3", "play menu.mp3"}));
        menu->launchMission();
    }
    EXPECT_EQ(menu->getPlayerKills(), 2);
}

// A simulator run: no campaign, the call sign and kills stay and grow; the
// score goes to the mission's high-score file under the call sign.
TEST_F(ReturnTest, SimulatorScore) {
    struct Book : HighScoreBook {
        void addScore(const std::string& file, const std::string& callsign, int score) override {
            entries.push_back(file + " " + callsign + " " + std::to_string(score));
        }
        std::vector<std::string> entries;
    } book;
    setHighScoreBook(&book);
    MissionStats stats(0, 0, 0, 0, 3, 0, 0.0f, {}, 0, "Sim", 1234, 0.0f, "sim.mission.xml");
    menu->saveSimulatorScore("sim.mission.xml", &stats);
    menu->saveSimulatorScore("plain", &stats);
    setHighScoreBook(nullptr);
    EXPECT_EQ(book.entries, (std::vector<std::string>{"sim.highscores.xml Ace 1234", "plain.highscores.xml Ace 1234"}));
}

}  // namespace

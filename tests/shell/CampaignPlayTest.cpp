#include <gtest/gtest.h>

#include <algorithm>

#include "mission/Campaign.h"
#include "shell/GameFlow.h"
#include "shell/SaveGameReader.h"
#include "shell/dialogs/CallsignLogin.h"
#include "shell/dialogs/CampaignChooser.h"
#include "shell/dialogs/KillBoard.h"
#include "shell/dialogs/LoadGamePanel.h"
#include "shell/dialogs/Panel.h"
#include "shell/dialogs/SaveGamePanel.h"
#include "tests/shell/DialogTestSupport.h"
#include "tests/shell/RecordingDialogs.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestSupport.h"

namespace {

using menutest::RecordingDialogFactory;
using menutest::ScopedDialogs;
using testsupport::readFile;
using testsupport::writeFile;

// Room 0 holds the game's commands and a door to room 1, which has only the
// campaign chooser.
const char* const kGameflow =
    "<gameflow>\n"
    "<music default_music=\"menu.mp3\" background_sound=\"hum.wav\" debriefing_good=\"good.mp3\"/>\n"
    "<room background=\"bridge.png\">\n"
    "<hotspot mouseovertext=\"Campaign\"><rect x=\"0\" y=\"0\" width=\"50\" height=\"50\"/>\n"
    "<command id=\"campaign\"/></hotspot>\n"
    "<hotspot mouseovertext=\"Save\"><rect x=\"100\"/><command id=\"save\"/></hotspot>\n"
    "<hotspot mouseovertext=\"Load\"><rect x=\"200\"/><command id=\"load\"/></hotspot>\n"
    "<hotspot mouseovertext=\"Kills\"><rect x=\"300\"/><command id=\"killboard\"/></hotspot>\n"
    "<hotspot mouseovertext=\"Door\"><rect x=\"400\"/><command id=\"changeroom\" param=\"1\"/></hotspot>\n"
    "<hotspot mouseovertext=\"Settings\"><rect x=\"500\"/><command id=\"settings\"/></hotspot>\n"
    "</room>\n"
    "<room background=\"hangar.png\">\n"
    "<hotspot mouseovertext=\"Campaign\"><rect x=\"0\" y=\"0\" width=\"50\" height=\"50\"/>\n"
    "<command id=\"campaign\"/></hotspot>\n"
    "</room>\n"
    "</gameflow>\n";

enum { CAMPAIGN_X = 10, SAVE_X = 110, LOAD_X = 210, KILLS_X = 310, DOOR_X = 410, SETTINGS_X = 510 };

const char* const kCallsign = "O'Neil & \"Ace\" <1>";

class CampaignPlayTest : public menutest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        testsupport::useFakeClock();
        testsupport::tickAt(1000);
        writeFile("gameflow.xml", kGameflow);
        writeFile("savegames.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<savegames>\n</savegames>\n");
        writeFile("iron.campaign.xml",
                  "<campaign name=\"Iron Wing\" playername=\"Your call sign, pilot?\">\n"
                  "<mission file=\"first.mission.xml\" win=\"second.mission.xml\"/>\n"
                  "<mission file=\"second.mission.xml\"/>\n</campaign>\n");
        writeFile("first.killboard.xml", "<board>\n<kill callsign=\"Raven\" kills=\"2\" alive=\"true\"/>\n</board>\n");
    }
    void TearDown() override {
        menu.reset();
        DialogTest::TearDown();
        testsupport::restoreClock();
    }
    void click(int x, int y) { menu->mouseDown(0, 0, x, y); }
    void type(const std::string& text) {
        for (char c : text) menu->keyboard(static_cast<unsigned char>(c), 0, 0);
    }
    template <class Dialog>
    Dialog* open() const {
        return menu->isDialogActive() ? dynamic_cast<Dialog*>(menu->getOpenDialog()) : nullptr;
    }
    // Texts the last frame drew.
    bool drew(const std::string& text) const { return canvas.find("text:" + text) != nullptr; }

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
    RecordingDialogFactory dialogs;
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
    ASSERT_EQ(menu->getSavedVars().size(), 1u);
    EXPECT_EQ(menu->getSavedVars()[0].getName(), "v");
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
    click(1, 400);
    EXPECT_EQ(menu->getCampaign(), nullptr);
    EXPECT_EQ(menu->getCurrentMission(), "sim.mission.xml");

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

}  // namespace

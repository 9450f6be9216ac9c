#pragma once

#include <string>

#include "shell/GlutHandler.h"
#include "shell/menus/GameFlow.h"
#include "tests/shell/DialogTestSupport.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestSupport.h"

namespace menutest {

// gameflow.xml with the menu music: room 0 ("bridge.png") starts with the
// "Campaign", "Save" and "Load" hotspots 100 pixels apart and then holds
// moreHotspots; moreRooms follow it.
inline std::string campaignGameflowXml(const std::string& moreHotspots, const std::string& moreRooms) {
    return "<gameflow>\n"
           "<music default_music=\"menu.mp3\" background_sound=\"hum.wav\" debriefing_good_music=\"good.mp3\" "
           "debriefing_bad_music=\"bad.mp3\"/>\n"
           "<room background=\"bridge.png\">\n"
           "<hotspot mouseovertext=\"Campaign\"><rect x=\"0\" y=\"0\" width=\"50\" height=\"50\"/>\n"
           "<command id=\"campaign\"/></hotspot>\n"
           "<hotspot mouseovertext=\"Save\"><rect x=\"100\"/><command id=\"save\"/></hotspot>\n"
           "<hotspot mouseovertext=\"Load\"><rect x=\"200\"/><command id=\"load\"/></hotspot>\n" +
           moreHotspots + "</room>\n" + moreRooms + "</gameflow>\n";
}

// A campaign played through the menu rooms, in a folder of its own at
// 1000 ms of the fake clock: an empty save-game file, a simulator file and
// "iron.campaign.xml", the campaign "Iron Wing" whose first mission leads to
// "second.mission.xml" on a win, then moreMissions. The test writes
// gameflow.xml and names the menu and where input goes.
class CampaignMenuTest : public DialogTest {
protected:
    // Where room 0 of campaignGameflowXml puts its hotspots: a click at x
    // 10 + 100 i reaches hotspot i.
    enum { CAMPAIGN_X = 10, SAVE_X = 110, LOAD_X = 210 };
    // A call sign with every character XML escapes.
    static constexpr const char* kCallsign = "O'Neil & \"Ace\" <1>";

    void setUpCampaign(const std::string& moreMissions) {
        DialogTest::SetUp();
        testsupport::useFakeClock();
        testsupport::tickAt(1000);
        testsupport::writeFile("savegames.xml",
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<savegames>\n</savegames>\n");
        testsupport::writeFile("simulator.xml", "<simulator/>\n");
        testsupport::writeFile("iron.campaign.xml",
                               "<campaign name=\"Iron Wing\" playername=\"Your call sign, pilot?\">\n"
                               "<mission file=\"first.mission.xml\" win=\"second.mission.xml\"/>\n"
                               "<mission file=\"second.mission.xml\"/>\n" +
                                   moreMissions + "</campaign>\n");
    }
    void TearDown() override {
        DialogTest::TearDown();
        testsupport::restoreClock();
    }

    // The menu under test, and the screen that receives clicks and keys.
    virtual GameFlow* gameFlow() const = 0;
    virtual GlutHandler* input() const = 0;

    void click(int x, int y) { input()->mouseDown(0, 0, x, y); }
    void type(const std::string& text) {
        for (char c : text) input()->keyboard(static_cast<unsigned char>(c), 0, 0);
    }
    // The menu's open dialog when it is a Dialog.
    template <class Dialog>
    Dialog* open() const {
        return gameFlow()->isDialogActive() ? dynamic_cast<Dialog*>(gameFlow()->getOpenDialog()) : nullptr;
    }
};

}  // namespace menutest

/*
 * Drives a panel and two dialogs built on it through DialogTest's fake canvas and recording audio,
 * checking hit areas, line storage, drawn positions and the sounds each input plays. ProbePanel
 * lets the base Panel run first and then records the hook it reached, so each test sees both the
 * base behaviour (sounds, closing) and the dispatch. The campaign tests write their files into the
 * working folder before building a chooser, because the chooser lists them when it is constructed.
 * The call-sign tests type the starting text key by key and clear the recorded sounds before the
 * key under test.
 */
#include <gtest/gtest.h>

#include "shell/dialogs/CallsignLogin.h"
#include "shell/dialogs/CampaignChooser.h"
#include "shell/dialogs/Panel.h"
#include "tests/shell/DialogTestSupport.h"

namespace {

using menutest::DialogTest;
using testsupport::writeFile;

// A panel that notes which hook a press reached.
class ProbePanel : public Panel {
public:
    // The base runs before the hook is recorded, so the sound and the close result stay the base
    // panel's.
    void onBack() override {
        Panel::onBack();
        hooks.push_back("back");
    }
    void onButton() override {
        Panel::onButton();
        hooks.push_back("button");
    }
    // Records the index the base received, so a test can tell which line a y position mapped to.
    void onLine(int index) override {
        Panel::onLine(index);
        hooks.push_back("line " + std::to_string(index));
    }
    std::vector<std::string> hooks;
};

using PanelTest = DialogTest;

// The fake font is 18 high: lines are 22 apart and each line's band reaches
// 9 above and 31 below its centre, so neighbours overlap by 18.
TEST_F(PanelTest, PressesReachLinesAndButtons) {
    // button and state are passed to mouse as given; closes is what mouse must return for the
    // press.
    struct Case {
        int button, state, x, y;
        const char* hook;  // "" for none
        bool closes;
    } cases[] = {
        {0, 0, 200, 80, "line 0", false},
        {0, 0, 200, 89, "line 0", false},     // top of line 0's band, the overlap with line 1
        {0, 0, 200, 90, "line 1", false},
        {0, 0, 200, 102, "line 1", false},    // 80 + 22: centre of line 1
        {0, 0, 200, 40, "", false},           // above line 0 (80 - 22 - 9 = 49)
        {0, 0, 200, 49, "", false},
        {0, 0, 200, 50, "line 0", false},
        {0, 0, 75, 80, "", false},            // both x bounds are excluded
        {0, 0, 76, 80, "line 0", false},
        {0, 0, 380, 80, "", false},
        {0, 0, 379, 80, "line 0", false},
        {2, 0, 200, 80, "line 0", false},     // any button
        {0, 1, 200, 80, "", false},           // a release does nothing
        {0, 1, 502, 399, "", false},
        {0, 0, 502, 399, "back", true},       // back, every edge inside
        {0, 0, 568, 420, "back", true},
        {0, 0, 569, 410, "", false},
        {0, 0, 502, 70, "button", true},
        {0, 0, 568, 91, "button", true},
        {0, 0, 535, 92, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " " << c.state << " " << c.x << "," << c.y);
        ProbePanel panel;
        panel.setLineCount(3);
        // The recorder is shared across the loop, so earlier cases' sounds are dropped.
        audio.played.clear();
        EXPECT_EQ(panel.mouse(c.button, c.state, c.x, c.y), c.closes);
        const std::string hook = c.hook;
        EXPECT_EQ(panel.hooks, hook.empty() ? std::vector<std::string>{} : std::vector<std::string>{hook});
        // Line presses play beep2.wav; back and button play beep.wav. For example, the case at
        // 502,399 expects "back" and beep.wav.
        const char* sound = hook.empty() ? nullptr : hook.compare(0, 4, "line") == 0 ? "beep2.wav" : "beep.wav";
        EXPECT_EQ(audio.played, sound ? std::vector<std::string>{sound} : std::vector<std::string>{});
    }
    // Without lines only the buttons react.
    ProbePanel empty;
    EXPECT_FALSE(empty.mouse(0, 0, 200, 80));
    EXPECT_TRUE(empty.hooks.empty());
    EXPECT_FALSE(empty.keyboard('a', 0, 0));
}

// setLine and getLine ignore indexes outside 0..count-1. Setting the count again empties lines
// kept before, even one still in range.
TEST_F(PanelTest, LinesOutsideTheCountAreIgnored) {
    ProbePanel panel;
    panel.setLineCount(2);
    panel.setLine("one", 0);
    panel.setLine("two", 1);
    panel.setLine("three", 2);
    panel.setLine("minus", -1);
    EXPECT_EQ(panel.getLine(0), "one");
    EXPECT_EQ(panel.getLine(1), "two");
    EXPECT_EQ(panel.getLine(2), "");
    EXPECT_EQ(panel.getLine(-1), "");
    panel.setLineCount(1);
    EXPECT_EQ(panel.getLine(0), "");
}

// Line i at 480 - (80 + 22 i); title, centred label and status; all in the
// dialog colour on the shared picture.
TEST_F(PanelTest, DrawingTheTextsWhereThePressesFindThem) {
    // Restored to black at the end so the global text colour does not carry into later tests.
    OverlayScreen::setTextColor(Color(0.1f, 0.5f, 0.9f));
    ProbePanel panel;
    panel.setTitle("Title");
    panel.setButtonText("Save");
    panel.setStatus("status");
    panel.setLineCount(2);
    panel.setLine("first", 0);
    panel.setLine("second", 1);
    drawFrame(panel);
    // Drawing order is the picture, the title, the lines in order, the button label, and then the
    // status.
    EXPECT_EQ(canvas.lastFrameNames(), (std::vector<std::string>{"console.jpg", "text:Title", "text:first",
                                                                 "text:second", "text:Save", "text:status"}));
    struct Where {
        const char* what;
        float x, y;
    } where[] = {{"text:Title", 234, 436}, {"text:first", 75, 400}, {"text:second", 75, 378},
                 {"text:Save", 534 - 20, 393}, {"text:status", 75, 60}, {"console.jpg", 0, 0}};
    for (const Where& w : where) {
        SCOPED_TRACE(w.what);
        const menutest::Drawn* d = canvas.find(w.what);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->x, w.x);
        EXPECT_EQ(d->y, w.y);
    }
    // Line text takes the colour set before drawing.
    EXPECT_EQ(canvas.find("text:first")->color.b, 0.9f);
    OverlayScreen::setTextColor(Color(0, 0, 0));
}

// One picture for every panel; released, it comes back at the next draw.
TEST_F(PanelTest, TheSharedPictureIsMadeOnceAndAgainAfterRelease) {
    // Two panels, yet only one picture is made, so both share it.
    ProbePanel a;
    ProbePanel b;
    EXPECT_EQ(canvas.made, std::vector<std::string>{"console.jpg"});
    // Release drops exactly one live image, the shared one.
    const int live = menutest::FakeImage::live;
    Panel::releaseShared();
    EXPECT_EQ(menutest::FakeImage::live, live - 1);
    // The next draw makes the picture again and draws it before anything else.
    drawFrame(a);
    EXPECT_EQ(canvas.made, (std::vector<std::string>{"console.jpg", "console.jpg"}));
    ASSERT_FALSE(canvas.lastFrame.empty());
    EXPECT_EQ(canvas.lastFrame.front().what, "console.jpg");
}

// ------------------------------------------------------------ campaign chooser

class CampaignChooserTest : public DialogTest {
protected:
    static void campaign(const std::string& file, const std::string& name) {
        // The name attribute becomes the line text; each campaign holds a single mission.
        writeFile(file, "<campaign name=\"" + name + "\" playername=\"Who?\">\n<mission file=\"a.mission.xml\"/>\n</campaign>\n");
    }
    // Window y of the centre of line i.
    static int lineY(int i) { return 80 + 22 * i; }
};

// Files are found in one pass and sorted by name; only names ending exactly
// ".campaign.xml" count. Equal names: the later file, whichever line.
TEST_F(CampaignChooserTest, ListsTheCampaignsAndChoosesTheLaterOfEqualNames) {
    campaign("b.campaign.xml", "Iron");
    campaign("a.campaign.xml", "Steel");
    campaign("c.campaign.xml", "Iron");
    // Neither a trailing ".bak" nor an upper-case suffix counts.
    writeFile("d.campaign.xml.bak", "<campaign name=\"Old\"/>\n");
    writeFile("e.CAMPAIGN.XML", "<campaign name=\"Loud\"/>\n");
    CampaignChooser chooser;
    EXPECT_EQ(chooser.getFiles(), (std::vector<std::string>{"a.campaign.xml", "b.campaign.xml", "c.campaign.xml"}));
    ASSERT_EQ(chooser.getLineCount(), 3);
    EXPECT_EQ(chooser.getLine(1), "Iron");

    struct Case {
        std::vector<int> lines;  // clicked before OK
        bool done;
        const char* file;
    } cases[] = {
        {{}, false, ""},
        {{0}, true, "a.campaign.xml"},
        {{0, 1}, true, "c.campaign.xml"},
        {{1, 2, 0}, true, "a.campaign.xml"},
        {{2}, true, "c.campaign.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        CampaignChooser fresh;
        for (int line : c.lines) EXPECT_FALSE(fresh.mouse(0, 0, 200, lineY(line)));
        // x 530, y 80 lies inside the button area found earlier (502..568, 70..91), so OK always
        // closes.
        EXPECT_TRUE(fresh.mouse(0, 0, 530, 80));  // OK
        EXPECT_EQ(fresh.isDone(), c.done);
        EXPECT_EQ(fresh.getChosenFile(), c.file);
        EXPECT_EQ(fresh.getStatus(), "");
    }
    // Back drops an earlier choice.
    chooser.mouse(0, 0, 200, lineY(0));
    chooser.mouse(0, 0, 530, 80);
    ASSERT_TRUE(chooser.isDone());
    // x 530, y 410 lies in the back area; it closes and clears the earlier choice.
    EXPECT_TRUE(chooser.mouse(0, 0, 530, 410));
    EXPECT_FALSE(chooser.isDone());
}

TEST_F(CampaignChooserTest, NoCampaignsNoLines) {
    CampaignChooser chooser;
    EXPECT_EQ(chooser.getLineCount(), 0);
    // OK still closes with no lines, but nothing is chosen.
    EXPECT_TRUE(chooser.mouse(0, 0, 530, 80));
    EXPECT_FALSE(chooser.isDone());
}

// -------------------------------------------------------------- call sign

using CallsignLoginTest = DialogTest;

// Each key: what the call sign becomes, whether the dialog closes, and the
// sounds. Only printable ASCII is taken; a refused key still clicks.
TEST_F(CallsignLoginTest, Keys) {
    // Key 8 removes the last character, and only key 8 on an empty call sign is silent. Key 13
    // closes with beep.wav only when there is a call sign. Keys 9, 10, 27, 127, 1 and 0xE9 are
    // refused. The call sign takes 27 characters and refuses the 28th.
    struct Case {
        const char* before;
        unsigned char key;
        const char* after;
        bool closes;
        std::vector<std::string> sounds;
    } cases[] = {
        {"", 'A', "A", false, {"beep2.wav"}},
        {"Ace", 8, "Ac", false, {"beep2.wav"}},
        {"", 8, "", false, {}},
        {"Ace", 9, "Ace", false, {"beep2.wav"}},
        {"Ace", 10, "Ace", false, {"beep2.wav"}},
        {"Ace", 13, "Ace", true, {"beep2.wav", "beep.wav"}},
        {"", 13, "", false, {"beep2.wav"}},
        {"Ace", 27, "Ace", false, {"beep2.wav"}},
        {"Ace", 127, "Ace", false, {"beep2.wav"}},
        {"Ace", 0xE9, "Ace", false, {"beep2.wav"}},
        {"Ace", 1, "Ace", false, {"beep2.wav"}},
        {"Ace", '~', "Ace~", false, {"beep2.wav"}},
        {"Ace", ' ', "Ace ", false, {"beep2.wav"}},
        {"abcdefghijklmnopqrstuvwxyz", 'Z', "abcdefghijklmnopqrstuvwxyzZ", false, {"beep2.wav"}},
        {"abcdefghijklmnopqrstuvwxyzZ", 'Y', "abcdefghijklmnopqrstuvwxyzZ", false, {"beep2.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.before << "\" key " << int(c.key));
        CallsignLogin login;
        // The starting text is typed key by key; its sounds are cleared before the key under test.
        for (const char* p = c.before; *p; ++p) login.keyboard(static_cast<unsigned char>(*p), 0, 0);
        audio.played.clear();
        EXPECT_EQ(login.keyboard(c.key, 0, 0), c.closes);
        EXPECT_EQ(login.getCallsign(), c.after);
        EXPECT_EQ(audio.played, c.sounds);
    }
}

TEST_F(CallsignLoginTest, OkNeedsACallsignAndIsHitOnItsEdges) {
    struct Case {
        const char* callsign;
        int x, y;
        bool closes;
    } cases[] = {
        {"", 540, 400, false}, {"A", 540, 400, true}, {"A", 519, 391, true}, {"A", 579, 419, true},
        {"A", 580, 400, false}, {"A", 540, 420, false}, {"A", 518, 400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.callsign << " " << c.x << "," << c.y);
        CallsignLogin login;
        for (const char* p = c.callsign; *p; ++p) login.keyboard(static_cast<unsigned char>(*p), 0, 0);
        audio.played.clear();
        EXPECT_EQ(login.mouse(0, 0, c.x, c.y), c.closes);
        EXPECT_EQ(audio.played, c.closes ? std::vector<std::string>{"beep.wav"} : std::vector<std::string>{});
    }
}

// The prompt in black, the call sign in the dialog colour; the texts as
// typed, never as formats.
TEST_F(CallsignLoginTest, DrawsPromptAndCallsign) {
    OverlayScreen::setTextColor(Color(0.2f, 0.4f, 0.6f));
    CallsignLogin login;
    login.setPromptText("Your name, %s?");
    // % characters are typed in, so the drawn text must show them unformatted.
    for (char ch : std::string("O'Neil %d")) login.keyboard(static_cast<unsigned char>(ch), 0, 0);
    drawFrame(login);
    EXPECT_EQ(canvas.lastFrameNames(),
              (std::vector<std::string>{"callsignlogin.png", "text:Your name, %s?", "text:O'Neil %d"}));
    const menutest::Drawn* prompt = canvas.find("text:Your name, %s?");
    EXPECT_EQ(prompt->x, 94);
    EXPECT_EQ(prompt->y, 325);
    // The prompt stays black whatever the dialog colour is.
    EXPECT_EQ(prompt->color.r, 0.0f);
    const menutest::Drawn* callsign = canvas.find("text:O'Neil %d");
    EXPECT_EQ(callsign->x, 108);
    EXPECT_EQ(callsign->y, 153);
    EXPECT_EQ(callsign->color.b, 0.6f);
    // clear empties the typed call sign.
    login.clear();
    EXPECT_EQ(login.getCallsign(), "");
    OverlayScreen::setTextColor(Color(0, 0, 0));
}

}  // namespace

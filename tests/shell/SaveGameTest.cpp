#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>

#include "core/Exceptions.h"
#include "core/XmlWriter.h"
#include "mission/script/Script.h"
#include "shell/menus/DamagedCopy.h"
#include "shell/menus/SaveGameReader.h"
#include "shell/dialogs/LoadGamePanel.h"
#include "shell/dialogs/SaveGamePanel.h"
#include "tests/shell/DialogTestSupport.h"
#include "tests/support/LimitedRun.h"

namespace {

using menutest::DialogTest;
using testsupport::readFile;
using testsupport::writeFile;

const char* const kFile = "savegames.xml";
const char* const kEmptyFile = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<savegames>\n</savegames>\n";

SaveGame game(const std::string& name, const std::string& callsign, int kills, std::vector<Variable> vars = {}) {
    SaveGame g;
    g.name = name;
    g.campaign = "iron.campaign.xml";
    g.mission = "m" + std::to_string(kills) + ".mission.xml";
    g.callsign = callsign;
    g.playerKills = kills;
    g.variables = std::move(vars);
    return g;
}

void expectSame(const SaveGame& a, const SaveGame& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.campaign, b.campaign);
    EXPECT_EQ(a.mission, b.mission);
    EXPECT_EQ(a.callsign, b.callsign);
    EXPECT_EQ(a.playerKills, b.playerKills);
    ASSERT_EQ(a.variables.size(), b.variables.size());
    for (size_t i = 0; i < a.variables.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.variables[i].getName(), b.variables[i].getName());
        EXPECT_EQ(a.variables[i].getValue(), b.variables[i].getValue());
        EXPECT_EQ(a.variables[i].getType(), b.variables[i].getType());
    }
}

// Saves the game into a slot of the panel's list, named as given.
bool saveInto(SaveGamePanel& panel, const SaveGame& g, int slot, const std::string& name) {
    panel.setCurrentGame(g);
    panel.refresh();
    panel.onLine(slot);
    panel.setStatus(name);
    return panel.writeFile();
}

// A file of n saves named "save 0" .. "save n-1".
void writeSaves(int n) {
    std::string text = "<savegames>\n";
    for (int i = 0; i < n; ++i)
        text += "<save name=\"save " + std::to_string(i) + "\" campaign=\"c\" mission=\"m\" callsign=\"x\"/>\n";
    writeFile(kFile, text + "</savegames>\n");
}

class SaveGameTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        writeFile(kFile, kEmptyFile);
    }
};

// Hostile names, call signs and values go out escaped and come back
// exactly, field by field and in order.
TEST_F(SaveGameTest, HostileTextsReadBackUnchanged) {
    const std::string longText(300, 'x');
    const std::vector<SaveGame> games = {
        game("O'Neil & \"Ace\" <1>", "O'Neil & \"Ace\" <1>", 3,
             {{"quote", "\"&<>'", Variable::STRING}, {"lines", "one\ntwo\tthree\rfour", Variable::STRING}}),
        game("]]>", "]]>", 0, {{"name", "Zo\xc3\xab", Variable::STRING}, {"flag", "true", Variable::BOOLEAN}}),
        game("  spaces  ", "  spaces  ", -2, {{"n", "2.5", Variable::NUMBER}}),
        game(longText, longText, 12345, {{longText, longText, Variable::NUMBER}}),
        game("%s%n%d", "%s", 1, {}),
    };
    SaveGamePanel panel;
    for (size_t i = 0; i < games.size(); ++i) ASSERT_TRUE(saveInto(panel, games[i], static_cast<int>(i), games[i].name));
    SaveGameReader reader(kFile);
    EXPECT_TRUE(reader.isComplete());
    ASSERT_EQ(reader.getCount(), static_cast<int>(games.size()));
    for (size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE(i);
        expectSame(reader.getSave(static_cast<int>(i)), games[i]);
    }
}

// Every byte of a variable, name and value, comes back as it was: bytes
// that are not UTF-8, control bytes, ESC, NUL, the backslash of the escape
// itself, XML's own characters and long texts. Numbers and booleans too.
TEST_F(SaveGameTest, VariablesComeBackByteForByte) {
    std::string everyByte;
    for (int i = 0; i < 70000; ++i) everyByte += static_cast<char>(i % 256);
    const std::vector<Variable> vars = {
        {"latin1", "Zo\xEB", Variable::STRING},
        {"utf8", "Zo\xC3\xAB", Variable::STRING},
        {"control", "a\x01" "b", Variable::STRING},
        {"esc", "\x1b[1mbold\x1b[0m", Variable::STRING},
        {"nul", std::string("a\0b\0", 4), Variable::STRING},
        {"lines", "one\ntwo\tthree\rfour\x7f", Variable::STRING},
        {"quotes", "\"double\" 'single'", Variable::STRING},
        {"markup", "fish & chips <b>&amp;</b> ]]>", Variable::STRING},
        {"path", "C:\\games\\5c", Variable::STRING},
        {"every byte", everyByte, Variable::STRING},
        {"", "", Variable::STRING},
        {std::string("n\xE9\0", 3), "plain", Variable::STRING},
        {"count", "3.500000", Variable::NUMBER},
        {"flag", "true", Variable::BOOLEAN},
        {"off", "false", Variable::BOOLEAN},
    };
    SaveGamePanel panel;
    const SaveGame saved = game("bytes", "Ace", 1, vars);
    ASSERT_TRUE(saveInto(panel, saved, 0, "bytes"));
    SaveGameReader reader(kFile);
    EXPECT_TRUE(reader.isComplete());
    ASSERT_EQ(reader.getCount(), 1);
    expectSame(reader.getSave(0), saved);
}

// A campaign's texts that read as numbers leave the mission's script, go
// through a save and reach the next mission's script as the same texts,
// byte for byte; numbers and truth values as before.
TEST_F(SaveGameTest, ScriptTextsThatReadAsNumbersComeBackAsTexts) {
    const std::vector<std::string> texts = {"007", " 0x1F ", "Nan", "inf", "1e5", "-0", "3.000000", "12abc"};
    std::string first = "savedvars = { n = 3, yes = true }\n";
    for (size_t i = 0; i < texts.size(); ++i) first += "savedvars.t" + std::to_string(i) + " = '" + texts[i] + "'\n";
    writeFile("first.lua", first);
    const std::vector<Variable> none;
    Script mission(Script::MISSION, "first.lua", &none, true);
    std::vector<Variable> vars;
    mission.collectSavedVars("savedvars", vars);

    SaveGamePanel panel;
    ASSERT_TRUE(saveInto(panel, game("codes", "Ace", 1, vars), 0, "codes"));
    SaveGameReader reader(kFile);
    ASSERT_EQ(reader.getCount(), 1);

    writeFile("second.lua", "probe = {}\nfor k, v in pairs(savedvars) do probe[k] = type(v) .. ':' .. tostring(v) end\n");
    Script next(Script::MISSION, "second.lua", &reader.getSave(0).variables, true);
    std::vector<Variable> seen;
    next.collectSavedVars("probe", seen);
    std::map<std::string, std::string> got;
    for (const Variable& v : seen) got[v.getName()] = v.getValue();
    std::map<std::string, std::string> expected = {{"n", "number:3"}, {"yes", "boolean:true"}};
    for (size_t i = 0; i < texts.size(); ++i) expected["t" + std::to_string(i)] = "string:" + texts[i];
    EXPECT_EQ(got, expected);
}

// A variable that needs the escape is written in it and marked; any other
// is written as before, so files stay as they were for plain texts.
TEST_F(SaveGameTest, OnlyVariablesThatNeedItAreEscapedAndMarked) {
    struct Case {
        Variable var;
        const char* xml;
    } cases[] = {
        {{"v", "Zo\xEB\n\\", Variable::STRING}, "<var name=\"v\" value=\"Zo\\eb\\0a\\5c\" type=\"string\" escaped=\"true\"/>"},
        {{"t\x01", "a&b", Variable::STRING}, "<var name=\"t\\01\" value=\"a&amp;b\" type=\"string\" escaped=\"true\"/>"},
        {{"plain", "a&b \"c\"", Variable::STRING}, "<var name=\"plain\" value=\"a&amp;b &quot;c&quot;\" type=\"string\"/>"},
        {{"n", "-2.500000", Variable::NUMBER}, "<var name=\"n\" value=\"-2.500000\" type=\"number\"/>"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        XmlWriter w(out);
        SaveGamePanel::writeVar(w, c.var);
        EXPECT_EQ(out.str(), std::string(c.xml) + "\n");
    }
}

// Files written before the escape read exactly as they did: backslashes
// and character references of a variable without the mark stay as read.
TEST_F(SaveGameTest, UnmarkedVariablesReadAsBefore) {
    writeFile(kFile,
              "<savegames>\n<save name=\"old\" campaign=\"c\" mission=\"m\" callsign=\"x\">\n"
              "<var name=\"a\\5c\" value=\"C:\\5cx&#10;y\" type=\"string\"/>\n"
              "<var name=\"b\" value=\"\\41\" type=\"string\" escaped=\"TRUE\"/>\n"
              "<var name=\"c\" value=\"\\41\\4\\zz\\\" type=\"string\" escaped=\"true\"/>\n"
              "</save>\n</savegames>\n");
    SaveGameReader reader(kFile);
    ASSERT_EQ(reader.getCount(), 1);
    const std::vector<Variable>& vars = reader.getSave(0).variables;
    ASSERT_EQ(vars.size(), 3u);
    EXPECT_EQ(vars[0].getName(), "a\\5c");
    EXPECT_EQ(vars[0].getValue(), "C:\\5cx\ny");
    EXPECT_EQ(vars[1].getValue(), "\\41");
    // Marked: escapes are read back, a backslash without two digits stays.
    EXPECT_EQ(vars[2].getValue(), "A\\4\\zz\\");
}

// One save, two variables: the layout of the file, byte for byte.
TEST_F(SaveGameTest, GoldenBytes) {
    SaveGamePanel panel;
    ASSERT_TRUE(saveInto(panel, game("", "Ace", 3, {{"met", "yes", Variable::STRING}, {"n", "7", Variable::NUMBER}}),
                         0, "First"));
    EXPECT_EQ(readFile(kFile),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<savegames xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xsi:noNamespaceSchemaLocation=\"savegames.xsd\">\n"
              "   <save name=\"First\" mission=\"m3.mission.xml\" campaign=\"iron.campaign.xml\" callsign=\"Ace\" "
              "playerkills = \"3\" >\n"
              "      <var name=\"met\" value=\"yes\" type=\"string\"/>\n"
              "      <var name=\"n\" value=\"7\" type=\"number\"/>\n"
              "   </save>\n"
              "</savegames>\n");
}

TEST_F(SaveGameTest, WriteVarTypes) {
    struct Case {
        int type;
        const char* text;
    } cases[] = {{0, " type=\"string\""}, {1, " type=\"boolean\""}, {2, " type=\"number\""}, {3, ""}, {-1, ""}};
    for (const Case& c : cases) {
        std::ostringstream out;
        XmlWriter w(out);
        SaveGamePanel::writeVar(w, Variable("v", "1", c.type));
        EXPECT_EQ(out.str(), std::string("<var name=\"v\" value=\"1\"") + c.text + "/>\n") << c.type;
    }
}

// Attributes a save lacks come from the save before; variables never do.
// Type texts other than the exact three are strings; numsaves is ignored.
TEST_F(SaveGameTest, ReaderCarriesAttributesButNotVariables) {
    writeFile(kFile,
              "<savegames numsaves=\"9\">\r\n"
              "<save name=\"a\" campaign=\"c.campaign.xml\" mission=\"m.mission.xml\" callsign=\"Ace\" playerkills=\"4x\">\r\n"
              "<var name=\"v\" value=\"1\" type=\"Number\"/>\r\n"
              "<var name=\"w\" value=\"2\" type=\"number\"/>\r\n"
              "<var name=\"b\" value=\"true\" type=\"boolean\"/>\r\n"
              "<var name=\"u\" value=\"u\"/>\r\n"
              "</save>\r\n"
              "<save name=\"b\" mission=\"n.mission.xml\"/>\r\n"
              "<save playerkills=\"kills\"><other name=\"z\"/></save>\r\n"
              "</savegames>\r\n");
    SaveGameReader reader(kFile);
    EXPECT_TRUE(reader.isComplete());
    ASSERT_EQ(reader.getCount(), 3);
    SaveGame first = game("a", "Ace", 4, {{"v", "1", Variable::STRING}, {"w", "2", Variable::NUMBER},
                                          {"b", "true", Variable::BOOLEAN}, {"u", "u", Variable::STRING}});
    first.campaign = "c.campaign.xml";
    first.mission = "m.mission.xml";
    expectSame(reader.getSave(0), first);
    SaveGame second = first;
    second.name = "b";
    second.mission = "n.mission.xml";
    second.variables.clear();
    expectSame(reader.getSave(1), second);
    SaveGame third = second;
    third.playerKills = 0;
    expectSame(reader.getSave(2), third);
}

TEST_F(SaveGameTest, AMissingFileThrowsWithItsName) {
    std::remove(kFile);
    try {
        SaveGameReader reader(kFile);
        FAIL() << "no exception";
    } catch (const FileNotFoundException& e) {
        EXPECT_EQ(e.getFileName(), kFile);
    }
}

// The slot replaces its save or, one past the end, appends; a save's
// attributes do not leak into the next written one.
TEST_F(SaveGameTest, SlotsReplaceOrAppend) {
    SaveGamePanel panel;
    ASSERT_TRUE(saveInto(panel, game("", "Ace", 1, {{"a", "1", Variable::STRING}}), 0, "one"));
    ASSERT_TRUE(saveInto(panel, game("", "Bee", 2), 1, "two"));
    ASSERT_TRUE(saveInto(panel, game("", "Cat", 3), 0, "three"));
    SaveGameReader reader(kFile);
    ASSERT_EQ(reader.getCount(), 2);
    expectSame(reader.getSave(0), game("three", "Cat", 3));
    expectSame(reader.getSave(1), game("two", "Bee", 2));
}

// ------------------------------------------------------------ write failures

std::vector<std::string> folderNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A write that dies or fails half way leaves the old file as it was.
TEST_F(SaveGameTest, AFailedWriteKeepsTheOldFile) {
    SaveGamePanel panel;
    ASSERT_TRUE(saveInto(panel, game("", "Ace", 1), 0, "kept"));
    const std::string before = readFile(kFile);
    struct stat old;
    ASSERT_EQ(stat(kFile, &old), 0);
    const std::vector<std::string> names = folderNames();
    const SaveGame big = game("", std::string(4000, 'b'), 2);

    for (bool ignore : {true, false}) {
        SCOPED_TRACE(ignore ? "signal ignored" : "killed");
        const testsupport::ChildEnd end =
            testsupport::runLimited(before.size() + 100, ignore, [&] { return saveInto(panel, big, 1, "big"); });
        EXPECT_EQ(readFile(kFile), before);
        struct stat now;
        ASSERT_EQ(stat(kFile, &now), 0);
        EXPECT_EQ(now.st_ino, old.st_ino);
        if (ignore) {
            EXPECT_FALSE(end.signalled);
            EXPECT_EQ(end.code, 3);  // writeFile answered false
            EXPECT_EQ(end.out, "Could not write savegames.xml, the old saves are kept\n");
            EXPECT_EQ(folderNames(), names);  // the temporary file is gone
        } else {
            // Killed mid-write: only its temporary file is left behind.
            EXPECT_TRUE(end.signalled);
            EXPECT_NE(folderNames(), names);
        }
    }
}

// Save pressed when the file cannot be written: the panel stays open and
// its title says that the game was not saved, the name stays to try again,
// Back closes it; the file keeps the old saves.
TEST_F(SaveGameTest, AFailedSaveSaysSoAndLeavesThePanelOpen) {
    writeSaves(1);
    const std::string before = readFile(kFile);
    const testsupport::ChildEnd end = testsupport::runLimited(before.size() + 100, true, [&] {
        SaveGamePanel panel;
        panel.setCurrentGame(game("", std::string(4000, 'b'), 2));
        panel.mouse(0, 0, 200, 80 + 22);  // the free slot
        for (char c : std::string("\b\b\bbig")) panel.keyboard(static_cast<unsigned char>(c), 0, 0);
        const bool closedBySave = panel.mouse(0, 0, 530, 80);
        drawFrame(panel);
        const std::vector<std::string> shown = texts();
        const bool titleShown = std::find(shown.begin(), shown.end(), panel.getTitle()) != shown.end();
        std::cout << (closedBySave ? "closed" : "open") << " | " << panel.getTitle() << (titleShown ? " (drawn)" : "")
                  << " | " << panel.getStatus() << " | " << (panel.isSlotChosen() ? "slot kept" : "no slot") << " | "
                  << (panel.mouse(0, 0, 530, 410) ? "back closes" : "back stays") << std::endl;
        return !closedBySave;
    });
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(end.out,
              "Could not write savegames.xml, the old saves are kept\n"
              "open | The game could not be saved (drawn) | big | slot kept | back closes\n");
    EXPECT_EQ(readFile(kFile), before);
}

// --------------------------------------------------------------- damaged file

// A bad record mid-file: the saves before it are listed and one line names
// the file; the next save keeps the old bytes as ".damaged", a later one of
// another damaged file as ".damaged.1".
TEST_F(SaveGameTest, ADamagedFileIsKeptBeforeItIsWrittenAgain) {
    const std::string damaged =
        "<savegames>\n"
        "<save name=\"one\" campaign=\"c\" mission=\"m\" callsign=\"x\"/>\n"
        "<save name=\"two\"/>\n"
        "<save name=\"three & broken\"/>\n"
        "<save name=\"four\"/>\n"
        "</savegames>\n";
    writeFile(kFile, damaged);
    testing::internal::CaptureStdout();
    LoadGamePanel load;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "savegames.xml is damaged: only the first 2 saves could be read\n");
    ASSERT_EQ(load.getLineCount(), 2);
    EXPECT_EQ(load.getLine(1), "two");

    SaveGamePanel panel;
    testing::internal::CaptureStdout();
    const bool saved = saveInto(panel, game("", "Ace", 1), 2, "new");
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(saved);
    EXPECT_EQ(printed,
              "savegames.xml is damaged: only the first 2 saves could be read\n"
              "savegames.xml was damaged; its old content is kept in savegames.xml.damaged\n");
    EXPECT_EQ(readFile("savegames.xml.damaged"), damaged);
    SaveGameReader reader(kFile);
    EXPECT_TRUE(reader.isComplete());
    EXPECT_EQ(reader.getCount(), 3);

    // A complete file is written without a copy; the next damaged one goes
    // beside the first copy.
    ASSERT_TRUE(saveInto(panel, game("", "Bee", 2), 0, "again"));
    EXPECT_FALSE(std::filesystem::exists("savegames.xml.damaged.1"));
    const std::string second = damaged + "junk";
    writeFile(kFile, second);
    testing::internal::CaptureStdout();
    const bool savedAgain = saveInto(panel, game("", "Cat", 3), 0, "third");
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(savedAgain);
    EXPECT_EQ(readFile("savegames.xml.damaged"), damaged);
    EXPECT_EQ(readFile("savegames.xml.damaged.1"), second);
}

// ---------------------------------------------------------------- the panels

// Lines of both panels for n saves; the save panel shows the 17th save's
// name, and only the free slot after exactly 16 is blank.
TEST_F(SaveGameTest, LineCountsOfBothPanels) {
    struct Case {
        int n;
        int saveLines;
        const char* saveLast;
        int loadLines;
    } cases[] = {
        {0, 1, "---", 0}, {15, 16, "---", 15}, {16, 17, "", 16}, {17, 17, "save 16", 17}, {20, 17, "save 16", 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        writeSaves(c.n);
        SaveGamePanel save;
        LoadGamePanel load;
        ASSERT_EQ(save.getLineCount(), c.saveLines);
        EXPECT_EQ(save.getLine(c.saveLines - 1), c.saveLast);
        if (c.n > 0) {
            EXPECT_EQ(save.getLine(0), "save 0");
        }
        ASSERT_EQ(load.getLineCount(), c.loadLines);
        if (c.n > 0) {
            EXPECT_EQ(load.getLine(c.loadLines - 1), "save " + std::to_string(c.loadLines - 1));
        }
    }
}

// A press on a line picks its slot and starts the name from its text; typing
// takes printable ASCII only; Save writes and closes.
TEST_F(SaveGameTest, PickTypeAndSave) {
    writeSaves(2);
    SaveGamePanel panel;
    panel.setCurrentGame(game("", "Ace", 5));
    EXPECT_FALSE(panel.keyboard('x', 0, 0));  // no slot yet: ignored
    EXPECT_EQ(panel.getStatus(), "");
    EXPECT_FALSE(panel.mouse(0, 0, 200, 80 + 22));  // "save 1"
    EXPECT_TRUE(panel.isSlotChosen());
    EXPECT_EQ(panel.getStatus(), "save 1");
    EXPECT_EQ(panel.getTitle(), "Choose a save game name or choose another slot");
    for (int key : {8, 8, int('Z'), 9, 10, 13, 27, 127, 0xE9, 1, int('!')}) EXPECT_FALSE(panel.keyboard(static_cast<unsigned char>(key), 0, 0));
    EXPECT_EQ(panel.getStatus(), "saveZ!");
    audio.played.clear();
    EXPECT_TRUE(panel.mouse(0, 0, 530, 80));  // Save
    EXPECT_EQ(audio.played, std::vector<std::string>{"beep.wav"});
    EXPECT_FALSE(panel.isSlotChosen());
    EXPECT_EQ(panel.getStatus(), "");
    SaveGameReader reader(kFile);
    ASSERT_EQ(reader.getCount(), 2);
    expectSame(reader.getSave(1), game("saveZ!", "Ace", 5));
    EXPECT_EQ(reader.getSave(0).name, "save 0");
}

// Save without a slot, with an empty name, or Back: the file is untouched,
// bytes and time.
TEST_F(SaveGameTest, NothingIsWrittenWithoutASlotAndAName) {
    writeSaves(1);
    const std::string before = readFile(kFile);
    struct stat old;
    ASSERT_EQ(stat(kFile, &old), 0);
    struct Case {
        const char* what;
        int line;  // -1: none
        int backspaces;
        int x, y;
    } cases[] = {
        {"no slot", -1, 0, 530, 80},
        {"empty name", 0, 6, 530, 80},
        {"back", 0, 0, 530, 410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveGamePanel panel;
        panel.setCurrentGame(game("", "Ace", 1));
        if (c.line >= 0) panel.mouse(0, 0, 200, 80 + 22 * c.line);
        for (int i = 0; i < c.backspaces; ++i) panel.keyboard(8, 0, 0);
        EXPECT_TRUE(panel.mouse(0, 0, c.x, c.y));
        EXPECT_FALSE(panel.isSlotChosen());
        EXPECT_EQ(readFile(kFile), before);
        struct stat now;
        ASSERT_EQ(stat(kFile, &now), 0);
        EXPECT_EQ(now.st_mtim.tv_sec, old.st_mtim.tv_sec);
        EXPECT_EQ(now.st_mtim.tv_nsec, old.st_mtim.tv_nsec);
        EXPECT_EQ(now.st_ino, old.st_ino);
    }
}

// Load accepts the last line pressed; without one, or after Back, nothing.
TEST_F(SaveGameTest, LoadPanelSelection) {
    writeFile(kFile,
              "<savegames>\n<save name=\"a\" callsign=\"A\"/>\n<save name=\"\" callsign=\"E\"/>\n"
              "<save name=\"c\" callsign=\"C\"/>\n</savegames>\n");
    struct Case {
        std::vector<int> lines;
        bool back;
        bool done;
        const char* callsign;
    } cases[] = {
        {{}, false, false, ""},    {{0}, false, true, "A"},  {{0, 2}, false, true, "C"},
        {{1}, false, false, ""},   {{0}, true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        LoadGamePanel panel;
        for (int line : c.lines) EXPECT_FALSE(panel.mouse(0, 0, 200, 80 + 22 * line));
        EXPECT_TRUE(panel.mouse(0, 0, 530, c.back ? 410 : 80));
        EXPECT_EQ(panel.isDone(), c.done);
        if (c.done) {
            EXPECT_EQ(panel.getSelection().callsign, c.callsign);
        }
        EXPECT_EQ(panel.getStatus(), "");
        panel.fillList();
        EXPECT_FALSE(panel.isDone());
    }
}

}  // namespace

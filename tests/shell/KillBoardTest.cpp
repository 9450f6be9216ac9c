/*
 * Tests the kill board: the reader that turns the file's "kill" elements into records, the board's
 * load that adds the player to the file's pilots, sorts them and totals their kills, its drawing
 * through the recording canvas, and its closing by the OK rectangle or a key. Each test runs in
 * DialogTest, whose canvas, audio double and drawFrame the tests use, and writes its files by
 * relative name before the reader or board looks for them.
 */
#include <gtest/gtest.h>

#include <climits>

#include "shell/menus/KillBoardXmlHandler.h"
#include "shell/dialogs/KillBoard.h"
#include "tests/shell/DialogTestSupport.h"

namespace {

using menutest::DialogTest;
using testsupport::writeFile;

// A record cut down to what the expectations compare, so whole vectors can be checked with
// EXPECT_EQ, order included.
struct Row {
    std::string callsign;
    int kills;
    bool alive;
    bool operator==(const Row& o) const { return callsign == o.callsign && kills == o.kills && alive == o.alive; }
};

// Lets gtest print a failing row as "callsign/kills/alive".
std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << r.callsign << "/" << r.kills << "/" << (r.alive ? "alive" : "dead");
}

// Keeps the records' order, so the expected vectors also check how the reader or board ordered
// them.
std::vector<Row> rows(const std::vector<KillRecord>& records) {
    std::vector<Row> out;
    for (const KillRecord& r : records) out.push_back({r.getCallsign(), r.getKills(), r.isAlive()});
    return out;
}

using KillBoardTest = DialogTest;

// Absent attributes keep the last kill's values, except alive, which is
// true again for every kill; only "true" is alive; a first kill without
// kills has 0.
TEST_F(KillBoardTest, ReaderCarriesValuesAndResetsAlive) {
    // Traced: Raven has no kills and gets 0, alive false; the next kill has no callsign, so it
    // stays Raven, takes 7 and is alive again; Hawk's "True" is not "true", so dead, with 7
    // carried; Owl's "3x" gives 3 and "1" is not alive; Kite's "none" gives 0. The "other" element
    // adds no row, and the CRLF line ends do not disturb the reading.
    writeFile("m.killboard.xml",
              "<pilots>\r\n"
              "<kill callsign=\"Raven\" alive=\"false\"/>\r\n"
              "<kill kills=\"7\"/>\r\n"
              "<kill callsign=\"Hawk\" alive=\"True\"/>\r\n"
              "<kill callsign=\"Owl\" kills=\"3x\" alive=\"1\"/>\r\n"
              "<kill callsign=\"Kite\" alive=\"true\" kills=\"none\"/>\r\n"
              "<other callsign=\"Nobody\"/>\r\n"
              "</pilots>\r\n");
    KillBoardXmlHandler reader("m.killboard.xml");
    EXPECT_EQ(rows(reader.getKills()), (std::vector<Row>{{"Raven", 0, false},
                                                         {"Raven", 7, true},
                                                         {"Hawk", 7, false},
                                                         {"Owl", 3, false},
                                                         {"Kite", 0, true}}));
    // A missing file gives an empty list; the constructor must not throw, or the test fails.
    KillBoardXmlHandler none("missing.killboard.xml");
    EXPECT_TRUE(none.getKills().empty());
}

// The board: the file's pilots and the player, most kills first, and the
// total; a missing file shows the player alone.
TEST_F(KillBoardTest, LoadSortsThePlayerInAndTotals) {
    // Both "second.mission.xml" and the bare "second" find this file, while "other.mission.xml"
    // finds none and leaves the player alone.
    writeFile("second.killboard.xml",
              "<board>\n<kill callsign=\"Raven\" kills=\"4\" alive=\"true\"/>\n"
              "<kill callsign=\"Hawk\" kills=\"9\" alive=\"false\"/>\n</board>\n");
    // With Hawk 9 and Raven 4, a player with 5 sorts between them and the total is 9 + 5 + 4 = 18;
    // a player with 0 comes last, with 13.
    struct Case {
        const char* mission;
        int playerKills;
        std::vector<Row> rows;
        int total;
    } cases[] = {
        {"second.mission.xml", 12, {{"Ace", 12, true}, {"Hawk", 9, false}, {"Raven", 4, true}}, 25},
        {"second.mission.xml", 5, {{"Hawk", 9, false}, {"Ace", 5, true}, {"Raven", 4, true}}, 18},
        {"second", 0, {{"Hawk", 9, false}, {"Raven", 4, true}, {"Ace", 0, true}}, 13},
        {"other.mission.xml", 2, {{"Ace", 2, true}}, 2},
        // Totals past the int range stop at its end.
        {"huge.mission.xml", INT_MAX, {{"Hawk", INT_MAX, true}, {"Ace", INT_MAX, true}, {"Raven", 2000000000, true}},
         INT_MAX},
        {"low.mission.xml", 5, {{"Ace", 5, true}, {"Raven", -2000000000, true}, {"Hawk", -2000000000, true}}, INT_MIN},
    };
    // Hawk's 99999999999 is beyond int and reads as INT_MAX; INT_MAX + INT_MAX + 2000000000 stops
    // at INT_MAX, and on the tie at INT_MAX Hawk stays ahead of the player.
    writeFile("huge.killboard.xml",
              "<board>\n<kill callsign=\"Raven\" kills=\"2000000000\" alive=\"true\"/>\n"
              "<kill callsign=\"Hawk\" kills=\"99999999999\" alive=\"true\"/>\n</board>\n");
    // Hawk has no kills and carries Raven's -2000000000; -4000000000 + 5 lies below the int range,
    // so the total stops at INT_MIN.
    writeFile("low.killboard.xml",
              "<board>\n<kill callsign=\"Raven\" kills=\"-2000000000\" alive=\"true\"/>\n"
              "<kill callsign=\"Hawk\" alive=\"true\"/>\n</board>\n");
    // Before any load the board has no records at all, not an empty list.
    KillBoard board;
    EXPECT_EQ(board.getRecords(), nullptr);
    // One board is loaded again for every case, so each load must replace the earlier rows rather
    // than add to them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        board.load(c.mission, "Ace", c.playerKills);
        ASSERT_NE(board.getRecords(), nullptr);
        EXPECT_EQ(rows(*board.getRecords()), c.rows);
        EXPECT_EQ(board.getTotal(), c.total);
    }
}

// Rows 1.125 text heights apart from y 396: call sign, state and kills in
// white or red; the total in white; texts as they are.
TEST_F(KillBoardTest, DrawList) {
    // Unloaded, the board draws only its background picture.
    KillBoard board;
    drawFrame(board);
    EXPECT_EQ(canvas.lastFrameNames(), std::vector<std::string>{"killboard.png"});

    // The call sign "%s" must come out as written; "no" is not "true", so the pilot is dead and
    // drawn in red.
    writeFile("m.killboard.xml", "<b>\n<kill callsign=\"%s\" kills=\"9\" alive=\"no\"/>\n</b>\n");
    board.load("m.mission.xml", "Ace", 3);
    drawFrame(board);
    // Each row draws call sign, state and kills; Hawk's 9 puts him above the player's 3, and the
    // total 12 = 9 + 3 comes last.
    EXPECT_EQ(canvas.lastFrameNames(),
              (std::vector<std::string>{"killboard.png", "text:%s", "text:Killed In Ac tion", "text:9", "text:Ace",
                                        "text:Ac tive", "text:3", "text:12"}));
    // 1.125 × 18 = 20.25, so the second row sits at y 375.75.
    const float row = 1.125f * menutest::FakeFont::kLineHeight;
    struct Where {
        size_t index;
        float x, y;
        bool red;
    } where[] = {{1, 40, 396, true},        {2, 281, 396, true},       {3, 468, 396, true},
                 {4, 40, 396 - row, false}, {5, 281, 396 - row, false}, {6, 468, 396 - row, false},
                 {7, 468, 60, false}};
    for (const Where& w : where) {
        SCOPED_TRACE(w.index);
        const menutest::Drawn& d = canvas.lastFrame[w.index];
        EXPECT_EQ(d.x, w.x);
        EXPECT_FLOAT_EQ(d.y, w.y);
        // Red and white both have full red; green alone tells them apart.
        EXPECT_EQ(d.color.r, 1.0f);
        EXPECT_EQ(d.color.g, w.red ? 0.0f : 1.0f);
    }
}

// The OK rectangle runs from x 308 to 566 and y 437 to 462, edges included; each case tests an
// edge or the pixel just past it. A closing click plays "beep.wav", and a miss plays nothing.
TEST_F(KillBoardTest, OkRectangleAndKeysClose) {
    struct Case {
        int x, y;
        bool closes;
    } cases[] = {{308, 437, true}, {566, 462, true}, {400, 450, true}, {567, 450, false}, {400, 463, false},
                 {307, 450, false}, {400, 436, false}};
    KillBoard board;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        audio.played.clear();
        EXPECT_EQ(board.mouse(0, 0, c.x, c.y), c.closes);
        EXPECT_EQ(audio.played, c.closes ? std::vector<std::string>{"beep.wav"} : std::vector<std::string>{});
    }
    audio.played.clear();
    // A key closes the board too, with the same beep.
    EXPECT_TRUE(board.keyboard('q', 0, 0));
    EXPECT_EQ(audio.played, std::vector<std::string>{"beep.wav"});
}

}  // namespace

/*
 * Tests where DebriefingScreen draws its texts on the recording canvas with the fake font, which
 * is L high and 10 wide per character. The tests check the row positions of the objective headings
 * and rows, the right-aligned cells, the colours of objective states and of the mission status,
 * the performance table and closing on any input. Each test builds its statistics with the stats
 * helper, hands them over with setStats, draws one frame and looks the texts up by their string.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "mission/MissionStats.h"
#include "shell/dialogs/DebriefingScreen.h"
#include "tests/shell/DialogTestSupport.h"

namespace {

using menutest::DialogTest;

// Builds an objective and sets its percentage, so the screen's percentage formatting can be
// checked.
std::unique_ptr<Objective> objective(const std::string& name, int state, int category, float percent) {
    auto o = std::make_unique<Objective>(name, state, category);
    o->setPercent(percent);
    return o;
}

// gun 3 of 4, missiles 1 of 2, 5 kills, hull 0.25, 3 723 000 ms, overall 0.875.
MissionStats* stats(std::vector<std::unique_ptr<Objective>> objectives) {
    // The name holds "%s" so the tests can show it is drawn as given and not used as a format
    // string.
    return new MissionStats(4, 2, 3, 1, 5, 0, 0.25f, std::move(objectives), 3723000, "Iron %s dawn", 0, 0.875f,
                            "m.mission.xml");
}

class DebriefingTest : public DialogTest {
protected:
    // Throws instead of returning null, so a text that was not drawn fails the test with its name
    // rather than crashing.
    const menutest::Drawn& item(const std::string& what) const {
        const menutest::Drawn* d = canvas.find("text:" + what);
        if (!d) throw std::runtime_error("not drawn: " + what);
        return *d;
    }
    // The fake font: 18 high, 10 wide per character.
    static constexpr float L = menutest::FakeFont::kLineHeight;
};

// Without objectives the two headings sit on consecutive rows.
TEST_F(DebriefingTest, NoObjectivesHeadingsOnConsecutiveRows) {
    DebriefingScreen screen;
    screen.setStats(1, stats({}));
    drawFrame(screen);
    // The primaries heading sits at 360, and each later row is L lower, so the y value falls.
    EXPECT_EQ(item("Primary Mission Objectives:").y, 360);
    EXPECT_EQ(item("Secondary Mission Objectives:").y, 360 - L);
    // The mission name sits above the headings, at 398.
    EXPECT_EQ(item("Iron %s dawn").y, 398);
}

// One row counter over both lists; primaries first whatever the order;
// states, colours and percentages.
TEST_F(DebriefingTest, ObjectivesRowsAndStates) {
    std::vector<std::unique_ptr<Objective>> list;
    list.push_back(objective("Scout", Objective::INCOMPLETE, Objective::SECONDARY, 0.5f));
    list.push_back(objective("Escort", Objective::COMPLETE, Objective::PRIMARY, 1.0f));
    // State 7 is none of the named states; the rows below expect it to show as Failed in soft red,
    // with 0.999 shown as 99% (cut, not rounded).
    list.push_back(objective("Hold", 7, Objective::PRIMARY, 0.999f));
    list.push_back(objective("Jam", Objective::FAILED, Objective::SECONDARY, std::nanf("")));
    DebriefingScreen screen;
    screen.setStats(0, stats(std::move(list)));
    drawFrame(screen);
    struct Row {
        const char* name;
        float y;
        Color color;
        const char* state;
        const char* percent;
    } rows[] = {
        {"Escort", 360 - L, COLOR_GREEN, "Complete", "100%"},
        {"Hold", 360 - 2 * L, COLOR_SOFT_RED, "Failed", "99%"},
        {"Scout", 360 - 4 * L, COLOR_SOFT_YELLOW, "Incomplete", "50%"},
        // A script's percentage that is no number shows 0%.
        {"Jam", 360 - 5 * L, COLOR_SOFT_RED, "Failed", "0%"},
    };
    // A single row counter runs over both lists, so the secondaries heading comes after the two
    // primaries, at 360 - 3L.
    EXPECT_EQ(item("Secondary Mission Objectives:").y, 360 - 3 * L);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Objective names start at x = 90.
        EXPECT_EQ(item(r.name).x, 90);
        EXPECT_EQ(item(r.name).y, r.y);
        EXPECT_EQ(item(r.name).color.r, r.color.r);
        EXPECT_EQ(item(r.name).color.g, r.color.g);
        // Right-aligned: the fake font's width is 10 per character.
        bool stateFound = false;
        for (const menutest::Drawn& d : canvas.lastFrame)
            if (d.what == std::string("text:") + r.state && d.y == r.y) {
                stateFound = true;
                // State texts end at x = 556; "Complete" has 8 characters, so it starts at 556 -
                // 80 = 476.
                EXPECT_EQ(d.x, 556 - 10.0f * std::string(r.state).size());
            }
        EXPECT_TRUE(stateFound);
        bool percentFound = false;
        for (const menutest::Drawn& d : canvas.lastFrame)
            if (d.what == std::string("text:") + r.percent && d.y == r.y) {
                percentFound = true;
                // Percentages end at x = 448; "100%" has 4 characters, so it starts at 408.
                EXPECT_EQ(d.x, 448 - 10.0f * std::string(r.percent).size());
            }
        EXPECT_TRUE(percentFound);
    }
}

// The table; the status and the overall value are green only for status 1.
TEST_F(DebriefingTest, PerformanceTableAndStatusColours) {
    for (int status : {0, 1, 2, 3}) {
        SCOPED_TRACE(status);
        DebriefingScreen screen;
        screen.setStats(status, stats({}));
        drawFrame(screen);
        const bool good = status == 1;
        const menutest::Drawn& word = item(good ? "Complete" : "Failed");
        EXPECT_EQ(word.x, 404);
        EXPECT_EQ(word.y, 75);
        EXPECT_EQ(word.color.g, good ? 1.0f : 0.0f);
        // An overall value of 0.875 is cut to 87%.
        const menutest::Drawn& overall = item("87%");
        EXPECT_EQ(overall.y, 120);
        EXPECT_EQ(overall.color.g, good ? 1.0f : 0.0f);
        EXPECT_EQ(overall.color.r, good ? 0.0f : 0.89f);
    }
    // Each table cell is given by its right edge and its y; its expected x is the right edge minus
    // 10 per character. For example, the hull's " 25%" starts at 448 - 40 = 408, and 3 723 000 ms
    // is 3723 s, shown as 1:02:03.
    struct Cell {
        const char* text;
        float right, y;
    } cells[] = {
        {"Overall Performance", 350, 120}, {"Total Kills", 350, 120 + L}, {"5", 448, 120 + L},
        {"1:02:03", 448, 120 + 2 * L},     {" 25%", 448, 120 + 3 * L},   {" 50%", 448, 120 + 4 * L},
        {"2", 556, 120 + 4 * L},           {" 75%", 448, 120 + 5 * L},   {"4", 556, 120 + 5 * L},
        {"Category", 350, 120 + 6 * L},    {"Fired", 556, 120 + 6 * L},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(item(c.text).x, c.right - 10.0f * std::string(c.text).size());
        EXPECT_EQ(item(c.text).y, c.y);
    }
}

TEST_F(DebriefingTest, AnyPressOrKeyCloses) {
    DebriefingScreen screen;
    // Both input handlers return true without any statistics set; the menu takes true as the
    // signal to close the screen.
    EXPECT_TRUE(screen.mouse(0, 1, 3, 3));
    EXPECT_TRUE(screen.keyboard('x', 0, 0));
}

}  // namespace

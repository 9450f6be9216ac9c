/*
 * Tests the simulator mission screen read from simulator.xml: each mission's title, description
 * lines, mission file and ship choices, stepping and choosing among missions, the ten best scores
 * from the mission's high score file, an empty mission list, and a missing file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "shell/dialogs/SimulatorScreen.h"
#include "tests/shell/DialogTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::writeFile;

// The name attribute is not used; "convoy.night" has a dot to show where the high score base name
// ends.
const char* const kTwoMissions =
    "<simulator>\n"
    "<mission file=\"arena\" name=\"ignored\">\n"
    "  <shipchoice name=\"kestrel\"/>\n"
    "  <shipchoice name=\"wraith\"/>\n"
    "  <description>\n"
    "Arena\n"
    "\tA tab-led line is left out.\n"
    "  Blanks stay.\n"
    "  </description>\n"
    "</mission>\n"
    "<mission file=\"convoy.night\">\n"
    "  <description>Convoy</description>\n"
    "</mission>\n"
    "</simulator>\n";

class SimulatorScreenTest : public menutest::DialogTest {
protected:
    // The lines with "*" before the highlighted ones.
    static std::vector<std::string> page(const SimulatorScreen& screen) {
        std::vector<std::string> out;
        for (size_t i = 0; i < screen.getLines().size(); ++i)
            out.push_back((screen.getHighlights()[i] ? "*" : "") + screen.getLines()[i]);
        return out;
    }
};

TEST_F(SimulatorScreenTest, MissionsWithTheirShipsAndDescriptions) {
    // Each test writes simulator.xml itself; the last test writes none.
    writeFile("simulator.xml", kTwoMissions);
    SimulatorScreen screen;
    EXPECT_EQ(screen.getTitle(), "Sim Mission 1 of 2");
    // The first description line is highlighted, the tab-led line is dropped, and lines led by
    // blanks keep their blanks, the blank-only last one included; a line of one space comes before
    // the highlighted High Scores heading.
    EXPECT_EQ(page(screen), (std::vector<std::string>{"*Arena", "  Blanks stay.", "  ", " ", "*High Scores"}));
    // ".mission.xml" is added to the file attribute as it stands.
    EXPECT_EQ(screen.getMissionFile(), "arena.mission.xml");
    EXPECT_EQ(screen.getShipChoices(), (std::vector<std::string>{"kestrel.ship.xml", "wraith.ship.xml"}));

    screen.onNext();
    EXPECT_EQ(screen.getTitle(), "Sim Mission 2 of 2");
    EXPECT_EQ(screen.getMissionFile(), "convoy.night.mission.xml");
    // A mission without shipchoice elements offers none.
    EXPECT_TRUE(screen.getShipChoices().empty());
    screen.onNext();
    EXPECT_EQ(screen.getTitle(), "Sim Mission 1 of 2");
    screen.onPrevious();
    EXPECT_EQ(screen.getTitle(), "Sim Mission 2 of 2");
    // Three steps, each with one beep2.wav.
    EXPECT_EQ(audio.played, std::vector<std::string>(3, "beep2.wav"));

    // Select picks the mission shown; opening again starts at the first.
    EXPECT_TRUE(screen.onSelect());
    EXPECT_TRUE(screen.isChosen());
    EXPECT_EQ(screen.getMissionFile(), "convoy.night.mission.xml");
    // Reset clears the choice and goes back to the first mission.
    screen.reset();
    EXPECT_FALSE(screen.isChosen());
    EXPECT_EQ(screen.getTitle(), "Sim Mission 1 of 2");
    screen.onSelect();
    EXPECT_EQ(screen.getMissionFile(), "arena.mission.xml");
}

// The ten best of the mission's file, highest first, equal scores in file
// order; the base name ends at the first dot.
TEST_F(SimulatorScreenTest, TheTenBestScoresShow) {
    writeFile("simulator.xml", kTwoMissions);
    std::string scores = "<highscores>\n";
    // Sorted this gives 90, 80, 70, 60, 50, 50, 50, 30, 20, 10; the 5 of P4 and the 1 of P7 fall
    // outside the ten.
    const int values[12] = {50, 10, 90, 50, 5, 70, 50, 1, 80, 20, 60, 30};
    for (int i = 0; i < 12; ++i)
        scores += "<score playername=\"P" + std::to_string(i) + "\" number=\"" + std::to_string(values[i]) + "\"/>\n";
    writeFile("arena.highscores.xml", scores + "</highscores>\n");
    // Mission "convoy.night" reads convoy.highscores.xml.
    writeFile("convoy.highscores.xml", "<highscores><score playername=\"Night\" number=\"3\"/></highscores>\n");
    SimulatorScreen screen;
    const std::vector<std::string> lines = screen.getLines();
    // The scores follow the five page lines of the first mission.
    const std::vector<std::string> shown(lines.begin() + 5, lines.end());
    // The three 50s keep file order: P0, P3, P6.
    EXPECT_EQ(shown, (std::vector<std::string>{"P2     90", "P8     80", "P5     70", "P10     60", "P0     50",
                                                "P3     50", "P6     50", "P11     30", "P9     20", "P1     10"}));
    screen.onNext();
    EXPECT_EQ(screen.getLines().back(), "Night     3");
}

TEST_F(SimulatorScreenTest, NoMissions) {
    // A description outside any mission does not make a mission.
    writeFile("simulator.xml", "<simulator><description>stray</description></simulator>\n");
    SimulatorScreen screen;
    EXPECT_EQ(screen.getTitle(), "No simulator missions");
    EXPECT_TRUE(screen.getLines().empty());
    screen.onNext();
    screen.onPrevious();
    // With no missions select closes the screen (true) without choosing.
    EXPECT_TRUE(screen.onSelect());
    EXPECT_FALSE(screen.isChosen());
    EXPECT_EQ(screen.getMissionFile(), "");
    EXPECT_TRUE(screen.getShipChoices().empty());
    EXPECT_EQ(screen.getTitle(), "No simulator missions");
}

TEST_F(SimulatorScreenTest, AMissingFileIsAnError) {
    // No simulator.xml exists here, so building the screen throws.
    EXPECT_THROW(SimulatorScreen(), FileNotFoundException);
}

}  // namespace

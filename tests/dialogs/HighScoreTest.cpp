/*
 * Tests the high-score file: writing it with saveHighScores, reading it with HighScoreXmlHandler,
 * the HighScore order, the mapping from mission file names with highScoreFileOf, and appending
 * with HighScoreFiles::addScore. Each test runs in a fresh temporary folder that the fixture makes
 * the working directory, so bare names such as "sim.highscores.xml" are written there. read fails
 * the test unless the whole file was parsed, and folder lists the directory so leftover files can
 * be spotted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "shell/menus/HighScores.h"
#include "tests/support/LimitedRun.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::readFile;
using testsupport::writeFile;

class HighScoreTest : public ::testing::Test {
protected:
    static std::vector<HighScore> read(const std::string& file) {
        HighScoreXmlHandler reader(file);
        EXPECT_TRUE(reader.isComplete());
        return reader.getScores();
    }
    static std::vector<std::string> folder() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename().string());
        // directory_iterator gives no fixed order, so the names are sorted before two listings are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    testsupport::TempDir dir;
    // Declared after dir so that the folder exists before it is entered.
    testsupport::ScopedWorkingDir inside{dir.path()};
    HighScoreFiles book;
};

TEST_F(HighScoreTest, TheFileIsWrittenAsTheGameWritesIt) {
    // The exact bytes are checked, down to the blanks around "=" in number, and a negative score
    // is written as it is.
    ASSERT_TRUE(saveHighScores("s.highscores.xml", {HighScore("X", 5), HighScore("Y", -2)}));
    EXPECT_EQ(readFile("s.highscores.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<highscores>\n"
              "   <score playername=\"X\" number = \"5\" />\n"
              "   <score playername=\"Y\" number = \"-2\" />\n"
              "</highscores>\n");
}

// Call signs are any text; the file keeps them exactly.
TEST_F(HighScoreTest, HostileNamesReadBackUnchanged) {
    // These names hold quotes, ampersands, angle brackets, a tab, a newline, leading blanks, and
    // one is empty.
    const std::vector<HighScore> scores = {HighScore("O'Neil & \"Ace\" <1>", 10), HighScore("tab\there", 2),
                                           HighScore("two\nlines", 3), HighScore("  leading blanks", 4),
                                           HighScore("", 0)};
    ASSERT_TRUE(saveHighScores("s.highscores.xml", scores));
    // operator== compares names as well as scores (see TheOrderIsByScoreOnly), so every name has
    // to come back unchanged.
    EXPECT_EQ(read("s.highscores.xml"), scores);
}

TEST_F(HighScoreTest, AttributesAndOrderAsRead) {
    writeFile("s.highscores.xml",
              "<highscores>\n<score playername=\"NoNumber\"/>\n<score number=\"12abc\"/>\n"
              "<other playername=\"x\" number=\"9\"/>\n<score number=\"7\" playername=\"Last\" extra=\"1\"/>\n"
              "</highscores>\n");
    // A missing number reads as 0, a missing name as "", "12abc" as 12, a non-score element is
    // skipped, and an unknown attribute or a different attribute order changes nothing.
    EXPECT_EQ(read("s.highscores.xml"),
              (std::vector<HighScore>{HighScore("NoNumber", 0), HighScore("", 12), HighScore("Last", 7)}));
    // A missing file throws instead of giving an empty list.
    EXPECT_THROW(HighScoreXmlHandler("missing.highscores.xml"), FileNotFoundException);
}

// Higher scores sort first; names take no part in the order.
TEST_F(HighScoreTest, TheOrderIsByScoreOnly) {
    EXPECT_TRUE(HighScore("a", 10) < HighScore("b", 5));
    EXPECT_FALSE(HighScore("a", 5) < HighScore("b", 10));
    // With equal scores neither is less, yet == below is still false because the names differ.
    EXPECT_FALSE(HighScore("a", 5) < HighScore("b", 5));
    EXPECT_FALSE(HighScore("b", 5) < HighScore("a", 5));
    EXPECT_FALSE(HighScore("a", 5) == HighScore("b", 5));
}

// Every run is appended, nothing sorted or dropped; the first creates the
// file; two missions of one base share it.
TEST_F(HighScoreTest, RunsAreAppended) {
    // The name up to the first dot picks the file, so "sim.two.mission.xml" shares
    // "sim.highscores.xml", and a name with no dot just gets the suffix.
    EXPECT_EQ(highScoreFileOf("sim.mission.xml"), "sim.highscores.xml");
    EXPECT_EQ(highScoreFileOf("sim.two.mission.xml"), "sim.highscores.xml");
    EXPECT_EQ(highScoreFileOf("plain"), "plain.highscores.xml");

    book.addScore("sim.highscores.xml", "First", 3);
    EXPECT_EQ(read("sim.highscores.xml"), std::vector<HighScore>{HighScore("First", 3)});

    std::vector<HighScore> many;
    // (i * 37) % 100 gives 0, 37, 74, 11, ..., an unsorted run, so any sorting on append would
    // change the order that is read back.
    for (int i = 0; i < 25; ++i) many.emplace_back("P" + std::to_string(i), (i * 37) % 100);
    ASSERT_TRUE(saveHighScores("sim.highscores.xml", many));
    book.addScore(highScoreFileOf("sim.two.mission.xml"), "Newest", 1);
    many.emplace_back("Newest", 1);
    // All 26 entries come back in the order written, with the newest last.
    EXPECT_EQ(read("sim.highscores.xml"), many);
}

// A file that breaks off is kept as ".damaged" before the entries read from
// it are written back with the new one.
TEST_F(HighScoreTest, ADamagedFileIsKeptBeforeTheAppend) {
    const std::string broken =
        "<highscores>\n<score playername=\"A\" number=\"5\"/>\n<score playername=\"B\" number=\"6\"/>\n<score pla";
    writeFile("sim.highscores.xml", broken);
    // Stdout is captured to check the message naming the damaged file.
    testing::internal::CaptureStdout();
    book.addScore("sim.highscores.xml", "C", 7);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("sim.highscores.xml is damaged"), std::string::npos) << out;
    EXPECT_EQ(readFile("sim.highscores.xml.damaged"), broken);
    EXPECT_EQ(read("sim.highscores.xml"),
              (std::vector<HighScore>{HighScore("A", 5), HighScore("B", 6), HighScore("C", 7)}));
}

// A write that fails half way prints one line and leaves the old file and
// no temporary file.
TEST_F(HighScoreTest, AFailedAppendKeepsTheOldFile) {
    std::vector<HighScore> many;
    for (int i = 0; i < 10; ++i) many.emplace_back("Pilot" + std::to_string(i), i);
    ASSERT_TRUE(saveHighScores("sim.highscores.xml", many));
    const std::string before = readFile("sim.highscores.xml");
    const std::vector<std::string> names = folder();
    // The limit, before.size() + 20, is smaller than the file with a 200-character name added, so
    // the rewrite cannot finish.
    const testsupport::ChildEnd end = testsupport::runLimited(before.size() + 20, true, [&] {
        book.addScore("sim.highscores.xml", std::string(200, 'z'), 1);
        return true;
    });
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(end.out, "Could not write sim.highscores.xml, the old scores are kept\n");
    EXPECT_EQ(readFile("sim.highscores.xml"), before);
    // An equal listing shows that no temporary or extra file was left behind.
    EXPECT_EQ(folder(), names);
}

}  // namespace

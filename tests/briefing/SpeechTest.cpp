// Narration while the briefing file is read: an unscripted briefing has
// every message of every point spoken into its file, in file order; a
// scripted one speaks nothing. Once against the stand-in tool, which logs
// what it is given, and once against narrato itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mission/briefing/BriefingNav.h"
#include "tests/briefing/BriefingFixture.h"
#include "tests/speech/WavFiles.h"

namespace fs = std::filesystem;

namespace {

using SpeechTest = briefingtest::BriefingTest;

const char* const kScript = "function startup() end\nfunction advance() end\n";

TEST_F(SpeechTest, AnUnscriptedBriefingSpeaksEveryMessageOnceInFileOrder) {
    installFakeTool();
    writeBriefing(briefingtest::threePointBriefing());
    NavGrid& grid = makeGrid();
    const auto runs = speechRuns();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"nav0_at.wav", "\nArrive 0"}, {"nav0_leaving.wav", "\nLeave 0"}, {"nav1_at.wav", "\nArrive 1"},
        {"nav1_leaving.wav", "\nLeave 1"}, {"nav2_at.wav", "\nArrive 2"}, {"nav2_leaving.wav", "\nLeave 2"}};
    ASSERT_EQ(runs.size(), expected.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].file, expected[i].first);
        EXPECT_EQ(runs[i].text, expected[i].second);
    }
    // The sounds are kept for the tour, not played.
    for (const auto& nav : grid.getNavs()) {
        EXPECT_NE(nav->getAtSound(), nullptr);
        EXPECT_NE(nav->getLeavingSound(), nullptr);
    }
    EXPECT_TRUE(audio_.played.empty());
    EXPECT_FALSE(grid.hasScript());
}

TEST_F(SpeechTest, AScriptedBriefingSpeaksNothing) {
    installFakeTool();
    writeBriefing(briefingtest::threePointBriefing(), kScript);
    NavGrid& grid = makeGrid();
    EXPECT_TRUE(speechRuns().empty());
    EXPECT_TRUE(grid.hasScript());
    for (const auto& nav : grid.getNavs()) {
        EXPECT_EQ(nav->getAtSound(), nullptr);
        EXPECT_EQ(nav->getLeavingSound(), nullptr);
    }
}

// narrato writes six WAV files that libsndfile reads; with the script it
// writes none.
TEST_F(SpeechTest, TheRealToolWritesTheNavigationPointFiles) {
    fs::copy_file(NARRATO_PROGRAM, "narrato");
    writeBriefing(briefingtest::threePointBriefing());
    makeGrid();
    for (const char* file : {"nav0_at.wav", "nav0_leaving.wav", "nav1_at.wav", "nav1_leaving.wav", "nav2_at.wav",
                             "nav2_leaving.wav"}) {
        SCOPED_TRACE(file);
        const speechtest::WavContent wav = speechtest::readWav(file);
        EXPECT_TRUE(wav.opened);
        EXPECT_GT(wav.samples.size(), 1000u);
    }
    grid_.reset();
    for (const auto& entry : fs::directory_iterator(".")) {
        if (entry.path().extension() == ".wav") fs::remove(entry.path());
    }
    writeBriefing(briefingtest::threePointBriefing(), kScript);
    makeGrid();
    for (const auto& entry : fs::directory_iterator(".")) {
        EXPECT_NE(entry.path().extension(), ".wav") << entry.path();
    }
}

}  // namespace

/*
 * Tests that Campaign reads a campaign XML file and answers questions about it: its name, its
 * player prompt, its path, its entry count and its first mission. Each successor lookup (win,
 * lose, prelaunch) takes the first entry whose file attribute matches the asked name exactly, and
 * gives "" when no entry matches or the attribute is absent. The tests also cover a file cut off
 * partway, a missing file that throws with its path, and a campaign with no missions. That last
 * case runs the separate probe program, because asking for its first mission ends the process.
 */
#include <gtest/gtest.h>

#include "core/Exceptions.h"
#include "mission/Campaign.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::ProgramRun;
using testsupport::TempDir;
using testsupport::writeFile;

// Three missions under a count of one, a repeated file, an entry without a
// file, and one whose successors leave the campaign.
const char* const kCampaign =
    "<?xml version=\"1.0\"?>\r\n"
    "<campaign name=\"Iron Belt\" playername=\"Wing leader, your name?\" nummissions=\"1\">\r\n"
    "  <mission file=\"m1.mission.xml\" win=\"m2.mission.xml\" lose=\"m1b.mission.xml\" prelaunch=\"none\"/>\r\n"
    "  <mission file=\"m2.mission.xml\" win=\"m3.mission.xml\" lose=\"m2.mission.xml\"/>\r\n"
    "  <mission file=\"m1.mission.xml\" win=\"later.mission.xml\" lose=\"later.mission.xml\" prelaunch=\"x\"/>\r\n"
    "  <mission win=\"orphan.mission.xml\"/>\r\n"
    "  <mission file=\"m3.mission.xml\" win=\"outside.mission.xml\"/>\r\n"
    "</campaign>\r\n";

TEST(CampaignTest, SuccessorsComeFromTheFirstEntryOfExactlyThatFile) {
    TempDir dir;
    writeFile(dir.file("iron.campaign.xml"), kCampaign);
    Campaign campaign(dir.file("iron.campaign.xml"));

    EXPECT_EQ(campaign.getName(), "Iron Belt");
    EXPECT_EQ(campaign.getPlayerName(), "Wing leader, your name?");
    EXPECT_EQ(campaign.getFileName(), dir.file("iron.campaign.xml"));
    // The count is the number of mission elements, 5 here including the repeated m1 and the entry
    // without a file; the nummissions attribute of 1 plays no part.
    EXPECT_EQ(campaign.getMissionCount(), 5);
    EXPECT_EQ(campaign.getFirstMission(), "m1.mission.xml");

    // An empty expectation means the lookup found no entry, or the matching entry lacks that
    // attribute.
    struct Case {
        const char* file;
        const char* win;
        const char* lose;
        const char* prelaunch;
    } cases[] = {
        {"m1.mission.xml", "m2.mission.xml", "m1b.mission.xml", "none"},  // the first of two entries
        {"m2.mission.xml", "m3.mission.xml", "m2.mission.xml", ""},
        {"m3.mission.xml", "outside.mission.xml", "", ""},
        {"M1.mission.xml", "", "", ""},  // letter case matters
        {"m1.mission", "", "", ""},
        {"", "orphan.mission.xml", "", ""},  // the entry without a file
        {"nowhere.mission.xml", "", "", ""},
    };
    // Each case checks all three lookups against one file name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(campaign.getWinMission(c.file), c.win);
        EXPECT_EQ(campaign.getLoseMission(c.file), c.lose);
        EXPECT_EQ(campaign.getPrelaunch(c.file), c.prelaunch);
    }
}

TEST(CampaignTest, AnEntryWithoutAFileCanBeTheFirstMission) {
    TempDir dir;
    writeFile(dir.file("a.campaign.xml"),
              "<campaign name=\"A\">\n<mission win=\"b.mission.xml\"/>\n<mission file=\"b.mission.xml\"/>\n</campaign>\n");
    Campaign campaign(dir.file("a.campaign.xml"));
    // The first entry has no file attribute, so the first mission is "", and a lookup with ""
    // finds that same entry.
    EXPECT_EQ(campaign.getFirstMission(), "");
    EXPECT_EQ(campaign.getWinMission(""), "b.mission.xml");
}

TEST(CampaignTest, AFileCutInsideAMissionKeepsTheCompleteEntries) {
    TempDir dir;
    writeFile(dir.file("cut.campaign.xml"),
              "<campaign name=\"Cut\">\n<mission file=\"a.mission.xml\" win=\"b\"/>\n<mission file=\"b.mission.xml\" ");
    // The file ends inside the second mission element, so only the first, complete entry is kept.
    Campaign campaign(dir.file("cut.campaign.xml"));
    EXPECT_EQ(campaign.getName(), "Cut");
    EXPECT_EQ(campaign.getMissionCount(), 1);
    // b.mission.xml was only in the incomplete element, so it has no entry and no successor.
    EXPECT_EQ(campaign.getWinMission("b.mission.xml"), "");
}

TEST(CampaignTest, AMissingFileThrowsItsName) {
    TempDir dir;
    try {
        // The constructor is expected to throw, so FAIL is reached only if it returns.
        Campaign campaign(dir.file("none.campaign.xml"));
        FAIL() << "no exception";
    } catch (const FileNotFoundException& e) {
        // The exception carries the exact path passed to the constructor.
        EXPECT_EQ(e.getFileName(), dir.file("none.campaign.xml"));
    }
}

// A campaign without missions still loads (the chooser lists it by name);
// asking for its first mission ends the program as a failure.
TEST(CampaignTest, NoMissionsEndsTheProgramWithStatusOne) {
    TempDir dir;
    writeFile(dir.file("empty.campaign.xml"), "<campaign name=\"Empty\" nummissions=\"3\">\n</campaign>\n");
    // The probe runs inside the folder with a relative file name; listing by name succeeds with
    // status 0.
    ProgramRun listed = testsupport::runInFolder({CAMPAIGN_PROBE_PROGRAM, "empty.campaign.xml", "name"}, dir.path());
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, "Empty\n");

    ProgramRun first = testsupport::runInFolder({CAMPAIGN_PROBE_PROGRAM, "empty.campaign.xml", "first"}, dir.path());
    // Asking for the first mission exits with status 1 and prints its message on standard output,
    // not standard error.
    EXPECT_EQ(first.status, 1);
    EXPECT_EQ(first.out, "Invalid campaign file\n");
}

}  // namespace

#include <gtest/gtest.h>

#include <sstream>

#include "core/Exceptions.h"
#include "mission/MissionFile.h"
#include "tests/mission/MissionDump.h"
#include "tests/mission/MissionFixtures.h"
#include "tests/support/TestSupport.h"

namespace {

using missiontest::MissionFixture;

class MissionFileTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir cwd{dir.path()};
};

// Each fixture read from a file: the dump holds its fragments in order (and
// none of its '!' fragments), or the output is exactly the error.
TEST_F(MissionFileTest, Fixtures) {
    for (const MissionFixture& f : missiontest::missionFixtures()) {
        SCOPED_TRACE(f.name);
        testsupport::writeFile(missiontest::FIXTURE_FILE, f.xml);
        std::ostringstream out;
        const int status = missiontest::dumpMission(missiontest::FIXTURE_FILE, out);
        const std::string text = out.str();
        EXPECT_EQ(status, f.fails ? 1 : 0) << text;
        if (f.fails) {
            ASSERT_EQ(f.expected.size(), 1u);
            EXPECT_EQ(text, f.expected[0]);
            continue;
        }
        size_t from = 0;
        for (const std::string& fragment : f.expected) {
            if (fragment[0] == '!') {
                EXPECT_EQ(text.find(fragment.substr(1)), std::string::npos) << fragment << " in\n" << text;
                continue;
            }
            const size_t at = text.find(fragment, from);
            EXPECT_NE(at, std::string::npos) << "missing after offset " << from << ": " << fragment << "\nin\n" << text;
            if (at != std::string::npos) from = at + fragment.size();
        }
    }
}

TEST_F(MissionFileTest, AMissingFileIsNotFound) {
    try {
        MissionFile file("absent.mission.xml");
        FAIL() << "read a missing file";
    } catch (const FileNotFoundException& e) {
        EXPECT_EQ(e.getFileName(), "absent.mission.xml");
    }
}

// The points and objectives pass to the caller once.
TEST_F(MissionFileTest, GettersHandTheRecordsOver) {
    testsupport::writeFile("two.mission.xml",
                           missiontest::missionXml("<navpoints number=\"2\">\n<navpoint name=\"A\"/>\n<navpoint name=\"B\"/>\n"
                                                   "</navpoints>\n<objective name=\"O\" category=\"primary\"/>\n"));
    MissionFile file("two.mission.xml");
    auto navpoints = file.getNavpoints();
    ASSERT_EQ(navpoints.size(), 2u);
    EXPECT_EQ(navpoints[1]->getName(), "B");
    auto objectives = file.getObjectives();
    ASSERT_EQ(objectives.size(), 1u);
    EXPECT_TRUE(objectives[0]->isPrimary());
    EXPECT_TRUE(file.getObjectives().empty());
    try {
        file.getNavpoints();
        FAIL() << "handed the points over twice";
    } catch (const OutOfBoundsException& e) {
        EXPECT_EQ(e.name, "*.mission.xml (nav elements)");
    }
}

}  // namespace

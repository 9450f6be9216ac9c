/*
 * Runs the built mission_dump program in the missions data folder on a good, an over-full and a
 * missing file, and compares its exit status and whole standard output, and checks that standard
 * error stays empty.
 */
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace {

// The program's whole output and status for a good file, a broken one and a
// missing one.
TEST(MissionDumpTest, PrintsAMissionOrItsError) {
    struct Case {
        const char* file;
        const char* expected;
        int status;
    } cases[] = {
        {"patrol.mission.xml", "patrol.expected", 0},
        {"overfull.mission.xml", "overfull.expected", 1},
        {"absent.mission.xml", nullptr, 1},
    };
    const std::string dir = testsupport::dataPath("missions");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const testsupport::ProgramRun run = testsupport::runInFolder({MISSION_DUMP_PROGRAM, c.file}, dir);
        EXPECT_EQ(run.status, c.status);
        const std::string expected = c.expected ? testsupport::readFile(dir + "/" + c.expected)
                                                : std::string("Could not find file ") + c.file + "\n";
        // An empty or unreadable expected file would otherwise pass against empty output.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(run.err, "");
    }
}

}  // namespace

// Script errors that end the game, and console output that must be exact,
// seen from outside the process.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestSupport.h"

namespace {

testsupport::ProgramRun probe(const std::string& mode) {
    testsupport::TempDir dir;
    return testsupport::runInFolder({SCRIPTING_PROBE_PROGRAM, VORANTIS_DATA_DIR, mode}, dir.path());
}

// A failed argument check in a "during" hook ends the game with status 1
// after the library's message; play does not go on.
TEST(ScriptingProcess, ABadArgumentInADuringHookEndsTheGame) {
    const testsupport::ProgramRun r = probe("during-hook");
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("number expected, got boolean"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("<<"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(">>"), std::string::npos) << r.out;
}

// Adding a ship under an id a living ship has prints one message without a
// line end, adds nothing and the mission goes on.
TEST(ScriptingProcess, ADuplicateShipIdIsReportedExactlyAndPlayGoesOn) {
    const testsupport::ProgramRun r = probe("duplicate-id");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("<<Error, attempting to create a ship with an id that already exists: w1>>"),
              std::string::npos)
        << r.out;
}

}  // namespace

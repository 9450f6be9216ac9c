// The display's key auto-repeat is shared by every program on it: these
// tests run while no other test runs.
#include <gtest/gtest.h>

#include <string>

#include "tests/shell/GameFolder.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::runInFolder;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Space held for a second with the display's auto-repeat on arrives as one
// press and one release; the window taking repeats shows that the display
// did repeat it.
TEST(HeldKey, IsOnePressAndOneRelease) {
    shelltest::GameFolder folder;
    const testsupport::ProgramRun held = runInFolder({KEYS_RUN}, folder.path());
    EXPECT_EQ(held.status, 0) << held.out << held.err;
    EXPECT_TRUE(contains(held.out, "presses 1 releases 1\n")) << held.out;

    const testsupport::ProgramRun repeated = runInFolder({KEYS_RUN, "--allow-repeat"}, folder.path());
    EXPECT_EQ(repeated.status, 0);
    EXPECT_FALSE(contains(repeated.out, "presses 1 releases 1\n")) << repeated.out;
    EXPECT_TRUE(contains(repeated.out, "presses ")) << repeated.out;
}

}  // namespace

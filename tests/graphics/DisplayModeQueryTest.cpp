#include <gtest/gtest.h>

#include <vector>

#include "graphics/DisplayModeQuery.h"

namespace {

// The test server runs one 1280x1024 screen of depth 24.
TEST(DisplayModeQuery, ListsTheTestServersOneMode) {
    std::vector<DisplayMode> modes = DisplayMode::enumerate();
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].toString(), "1280x1024:24");
}

}  // namespace

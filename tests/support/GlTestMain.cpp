/*
 * Registers the GL environment, which gtest then owns, so the window opens once before any test
 * runs.
 */
#include <gtest/gtest.h>

#include "tests/support/GlTest.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new testsupport::GlEnvironment());
    return RUN_ALL_TESTS();
}

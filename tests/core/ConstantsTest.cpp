/*
 * Tests that loadGlobalConstants reads an XML constants file into process-wide globals, derives
 * the inverse distance factor from the distance factor, and throws FileNotFoundException when the
 * file is missing. The globals are shared by all cases. The second case expects 0 where the first
 * case left 2.5, so each load must start from the defaults.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Constants.h"
#include "core/Exceptions.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::TempDir;
using testsupport::writeFile;

TEST(Constants, ReadsEveryValueIntoTheGlobals) {
    TempDir dir;
    writeFile(dir.file("constants.xml"),
              "<?xml version=\"1.0\"?>\r\n"
              "<constants time_factor=\"0.001\" distance_factor=\"2.5\" angle_factor=\"0.5\" "
              "turret_velocity=\"30\" good_eject=\"rescue\" bad_eject=\"pirate\"/>\r\n");
    loadGlobalConstants(dir.file("constants.xml").c_str());
    EXPECT_FLOAT_EQ(timeFactor, 0.001f);
    EXPECT_FLOAT_EQ(distanceFactor, 2.5f);
    EXPECT_FLOAT_EQ(angleFactor, 0.5f);
    EXPECT_FLOAT_EQ(turretVelocity, 30.0f);
    EXPECT_EQ(goodEject, "rescue");
    EXPECT_EQ(badEject, "pirate");
    // 1 / 2.5 = 0.4.
    EXPECT_FLOAT_EQ(inverseDistanceFactor, 0.4f);
    EXPECT_EQ(getGoodEject(), "rescue");
    EXPECT_FLOAT_EQ(getDistanceFactor(), 2.5f);
}

TEST(Constants, MissingValuesKeepTheirDefaults) {
    TempDir dir;
    writeFile(dir.file("c.xml"),
              "<constants time_factor=\"3.5xyz\" Distance_factor=\"9\" angle_factor=\"abc\"/>\n");
    loadGlobalConstants(dir.file("c.xml").c_str());
    // "3.5xyz" yields 3.5 because reading stops at the first character that is not part of a
    // number, while "abc" yields 0.
    EXPECT_FLOAT_EQ(timeFactor, 3.5f);
    EXPECT_EQ(distanceFactor, 0.0f) << "names differing in case are ignored";
    EXPECT_EQ(angleFactor, 0.0f);
    EXPECT_EQ(goodEject, "");
    // With distanceFactor left at 0, the inverse is 1 / 0, which is infinite for floats.
    EXPECT_TRUE(std::isinf(inverseDistanceFactor));
}

TEST(Constants, MissingFileThrows) {
    TempDir dir;
    EXPECT_THROW(loadGlobalConstants(dir.file("constants.xml").c_str()), FileNotFoundException);
}

}  // namespace

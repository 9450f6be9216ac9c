// The settings singleton made first thing in a program with a GL context, as
// the game makes it: whoever asks first (the audio switches, the star field,
// a targetable, the light manager), its limits are the driver's.
#include <gtest/gtest.h>

#include "core/GlCapabilities.h"
#include "core/Settings.h"
#include "graphics/GlCapabilitiesReader.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::ScopedWorkingDir;
using testsupport::TempDir;

TEST(SettingsUnderAContext, TheFirstInstanceIsBoundedByWhatTheDriverOffers) {
    ASSERT_NE(testsupport::GlEnvironment::window(), 0);
    ASSERT_FALSE(glCapabilitiesInstalled()) << "nothing in this program asked the driver before";
    const GlCapabilities driver = readGlCapabilities();
    ASSERT_EQ(compressionModeOf(driver), 2) << "the test driver offers S3TC";
    ASSERT_GT(maxAnisotropyOf(driver), 2) << "the test driver offers anisotropic filtering";
    ASSERT_LT(maxAnisotropyOf(driver), 64);
    ASSERT_TRUE(driver.cubeMap);

    TempDir dir;
    testsupport::writeFile(dir.file("settings.xml"),
                           "<settings resolution=\"800x600:32\" texturecompression=\"2\" "
                           "anisotropy=\"64\" reflections=\"true\"/>\n");
    ScopedWorkingDir in(dir.path());
    Settings* settings = Settings::instance();
    EXPECT_EQ(settings->getTextureCompression(), 2);
    EXPECT_EQ(settings->getAnisotropy(), maxAnisotropyOf(driver));
    EXPECT_TRUE(settings->isReflections());
    // The answer is kept for everyone who asks later.
    EXPECT_TRUE(glCapabilitiesInstalled());
    EXPECT_EQ(maxAnisotropyOf(glCapabilities()), maxAnisotropyOf(driver));
}

}  // namespace

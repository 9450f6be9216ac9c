// The radar cross's display list cannot be had: reported once, never called.
// A program of its own: the cockpit is built while no GL context is
// current, where every allocation answers 0, which leaves its pictures
// unusable.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/hud/CockpitFixture.h"
#include "tests/hud/NoGlContext.h"

namespace {

using CockpitDisplayList = hudtest::CockpitGlTest;

TEST_F(CockpitDisplayList, AFailedAllocationIsReportedAndTheCrossNeverCalled) {
    makePlayer();
    // Without a current context glGenLists answers 0.
    testing::internal::CaptureStdout();
    std::unique_ptr<Cockpit> made;
    {
        hudtest::NoGlContext none;
        ASSERT_TRUE(none.released());
        made = std::make_unique<Cockpit>(player);
    }
    Cockpit& c = *made;
    while (glGetError() != GL_NO_ERROR) {
    }
    EXPECT_EQ(c.getRadarCrossList(), 0u);
    c.setFont(&font);
    c.drawRadarCross();
    const GLenum error = glGetError();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(error, static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_NE(out.find("Display list error\n"), std::string::npos) << out;
    while (glGetError() != GL_NO_ERROR) {
    }
}

}  // namespace

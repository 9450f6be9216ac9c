/*
 * Tests, under the GL context set up by GlTest, that checkGLError prints nothing when no error is
 * pending. When one is pending, it prints the line and file and then the error's text, and the
 * error is cleared. Also checks that Rect::draw outlines its rectangle without filling it and
 * prints nothing.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "core/GLError.h"
#include "core/Rect.h"
#include "tests/support/GlTest.h"

namespace {

using testsupport::GlTest;
using testsupport::readPixel;

using GlErrorTest = GlTest;

TEST_F(GlErrorTest, NoErrorPrintsNothing) {
    testing::internal::CaptureStdout();
    checkGLError(12, "quiet.cpp");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(GlErrorTest, APendingErrorPrintsTwoLinesAndIsCleared) {
    glEnable(0xFFFF);  // not a capability: GL_INVALID_ENUM
    testing::internal::CaptureStdout();
    checkGLError(42, "weapons.cpp");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "GL error on line 42 in file weapons.cpp\ninvalid enumerant\n");
    // Asking GL again returns no error, which shows checkGLError consumed it.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlErrorTest, RectOutlineLightsTheEdgesOnly) {
    testsupport::setPixelProjection();
    // Pixel centres, so the line loop covers exact pixels.
    glTranslatef(0.5f, 0.5f, 0.0f);
    glColor3f(1, 1, 1);
    // Rect(100, 100, 40, 30) spans x 100 to 140 and y 100 to 130. The edges are probed at those
    // coordinates, and the interior is sampled from 102 to 138 and from 102 to 128.
    Rect r(100, 100, 40, 30);
    testing::internal::CaptureStdout();
    r.draw();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    auto lit = [](int x, int y) { return readPixel(x, y)[0] > 200; };
    EXPECT_TRUE(lit(120, 100)) << "bottom edge";
    EXPECT_TRUE(lit(120, 130)) << "top edge";
    EXPECT_TRUE(lit(100, 115)) << "left edge";
    EXPECT_TRUE(lit(140, 115)) << "right edge";
    for (int y = 102; y <= 128; y += 2)
        for (int x = 102; x <= 138; x += 4) ASSERT_FALSE(lit(x, y)) << "inside at " << x << "," << y;
    // x 150 lies 10 pixels right of the right edge, outside the rectangle.
    EXPECT_FALSE(lit(150, 115));
}

}  // namespace

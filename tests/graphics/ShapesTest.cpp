#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cmath>
#include <functional>
#include <vector>

#include "graphics/Shapes.h"
#include "tests/support/GlTest.h"

namespace {

struct Point {
    float x, y;
};

// The vertices of the one line loop that draw sends, in world units, read
// through feedback mode with 80 pixels per unit around the window centre.
std::vector<Point> loopVertices(const std::function<void()>& draw) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-4, 4, -3, 3, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::vector<GLfloat> buffer(1 << 16);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    GLint used = glRenderMode(GL_RENDER);
    std::vector<Point> points;
    // A loop of n points comes back as n segments, each led by a token; the
    // first point of every segment is one vertex of the loop.
    for (GLint i = 0; i + 4 < used + 1; i += 5) {
        EXPECT_TRUE(buffer[i] == GL_LINE_TOKEN || buffer[i] == GL_LINE_RESET_TOKEN);
        points.push_back({(buffer[i + 1] - 320.0f) / 80.0f, (buffer[i + 2] - 240.0f) / 80.0f});
    }
    return points;
}

class ShapesTest : public testsupport::GlTest {};

TEST_F(ShapesTest, CircleIs127PointsFromAngleZero) {
    Circle circle(0, 0, 1);
    std::vector<Point> p = loopVertices([&] { circle.draw(); });
    ASSERT_EQ(p.size(), 127u);
    EXPECT_NEAR(p[0].x, 1.0f, 1e-4);
    EXPECT_NEAR(p[0].y, 0.0f, 1e-4);
    EXPECT_NEAR(p[126].x, std::cos(6.3f), 1e-3);
    EXPECT_NEAR(p[126].y, std::sin(6.3f), 1e-3);
    for (const Point& q : p) EXPECT_NEAR(q.x * q.x + q.y * q.y, 1.0f, 1e-3);
}

TEST_F(ShapesTest, CircleOfRadiusZeroIsOnePointRepeated) {
    Circle dot(1.5f, -0.5f, 0);
    std::vector<Point> p = loopVertices([&] { dot.draw(); });
    ASSERT_EQ(p.size(), 127u);
    for (const Point& q : p) {
        EXPECT_NEAR(q.x, 1.5f, 1e-4);
        EXPECT_NEAR(q.y, -0.5f, 1e-4);
    }
}

TEST_F(ShapesTest, FlatCircleLiesAtItsHeight) {
    Circle ring(1.0f, 2.0f, 0.0f, 1.0f);
    // Looking down the y axis: x stays x, z becomes the screen's y.
    std::vector<Point> p = loopVertices([&] {
        glRotatef(90, 1, 0, 0);
        ring.draw();
    });
    ASSERT_EQ(p.size(), 127u);
    for (const Point& q : p) EXPECT_NEAR((q.x - 1) * (q.x - 1) + q.y * q.y, 1.0f, 1e-3);
}

TEST_F(ShapesTest, EllipseVerticesLieOnTheCurve) {
    Ellipse ellipse(2, 1, 0, 0);
    std::vector<Point> p = loopVertices([&] { ellipse.draw(); });
    ASSERT_EQ(p.size(), 504u);
    EXPECT_NEAR(p[0].x, 2.0f, 1e-4);
    EXPECT_NEAR(p[0].y, 0.0f, 1e-4);
    Point top = p[0], bottom = p[0];
    for (const Point& q : p) {
        EXPECT_NEAR(q.x * q.x / 4 + q.y * q.y, 1.0f, 2e-3);
        if (q.y > top.y) top = q;
        if (q.y < bottom.y) bottom = q;
    }
    EXPECT_NEAR(top.x, 0.0f, 0.01);
    EXPECT_NEAR(top.y, 1.0f, 0.01);
    EXPECT_NEAR(bottom.x, 0.0f, 0.01);
    EXPECT_NEAR(bottom.y, -1.0f, 0.01);
    for (size_t i = 0; i < 252; ++i) EXPECT_GE(p[i].y, 0.0f) << "the first pass runs over the upper half";
    for (size_t i = 252; i < 504; ++i) EXPECT_LE(p[i].y, 0.0f) << "the second over the lower half";
}

TEST_F(ShapesTest, EllipseStaysBoundedWhereRoundingGoesNegative) {
    // Radii for which 1 - x²/rx² rounds just below 0 at the widest point.
    for (float rx : {0.0519f, 2.0f, 0.37f, 0.0f}) {
        SCOPED_TRACE(rx);
        Ellipse ellipse(rx, 1.0f, 1.0f, 0.5f);
        std::vector<Point> p = loopVertices([&] { ellipse.draw(); });
        ASSERT_EQ(p.size(), 504u);
        EXPECT_NEAR(p[0].x, 1.0f + rx, 1e-4);
        EXPECT_NEAR(p[0].y, 0.5f, 1e-4);
        for (const Point& q : p) {
            EXPECT_LE(std::fabs(q.y - 0.5f), 1.0f + 1e-3);
            EXPECT_LE(std::fabs(q.x - 1.0f), rx + 1e-3);
        }
    }
}

TEST_F(ShapesTest, DrawingSetsNoColour) {
    Circle circle(0, 0, 1);
    Ellipse ellipse(1, 1, 0, 0);
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    circle.draw();
    ellipse.draw();
    GLfloat c[4];
    glGetFloatv(GL_CURRENT_COLOR, c);
    EXPECT_FLOAT_EQ(c[0], 0.25f);
    EXPECT_FLOAT_EQ(c[1], 0.5f);
    EXPECT_FLOAT_EQ(c[2], 0.75f);
}

}  // namespace

/*
 * Checks that MatrixStack and OpenGL's model-view matrix, driven through the same MatrixTarget
 * calls, end with the same column-major matrix. Each case is a lambda run once on a GlMatrix after
 * loading identity and once on a fresh MatrixStack. All sixteen entries must then agree within
 * 1e-5.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>

#include "core/MatrixStack.h"
#include "tests/support/GlTest.h"

namespace {

using testsupport::GlTest;
using MatrixStackGlTest = GlTest;

// The same steps run on OpenGL's model-view matrix and on a MatrixStack give
// the same matrix.
TEST_F(MatrixStackGlTest, MatchesTheModelViewMatrix) {
    // A column-major matrix with unit-length columns and no translation (0.6 and 0.8 square to sum
    // 1), so multiply is tested on more than a plain rotation about one axis.
    const float basis[16] = {0, 0, -1, 0, 0.6f, 0.8f, 0, 0, 0.8f, -0.6f, 0, 0, 0, 0, 0, 1};
    using Steps = std::function<void(MatrixTarget&)>;
    const Steps cases[] = {
        [](MatrixTarget& m) { m.translate(100, -3, 2.5f); },
        [](MatrixTarget& m) { m.rotate(-90, 0, 1, 0); },
        [](MatrixTarget& m) { m.rotate(33, 1, 2, -3); },
        [&](MatrixTarget& m) {
            m.translate(100, 0, 0);
            m.multiply(basis);
            m.translate(0, 10, 0);
            m.rotate(-90, 0, 1, 0);
            m.rotate(37.5f, 0, 1, 0);
            m.translate(0, 2, 0);
            m.rotate(-12, 1, 0, 0);
        },
    };
    int index = 0;
    for (const Steps& steps : cases) {
        SCOPED_TRACE(index++);
        glMatrixMode(GL_MODELVIEW);
        // Loading identity first puts the GL matrix where a new MatrixStack starts.
        glLoadIdentity();
        GlMatrix gl;
        steps(gl);
        float expected[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, expected);

        MatrixStack stack;
        steps(stack);
        float actual[16];
        stack.read(actual);
        // The index is streamed so that a failure names the mismatching entry.
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << i;
    }
}

}  // namespace

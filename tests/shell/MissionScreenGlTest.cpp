/*
 * Checks the mission screen's OpenGL setup by reading state back from the test window. The reshape
 * test projects chosen eye-space points through the resulting projection matrix and viewport with
 * gluProject and compares where they land. The environment-map test writes three flat-coloured sky
 * pictures and a sector file, builds the cube map, then samples the middle of each face. The
 * fixture's tear-down resets the global current cube map, camera and lights so later tests start
 * without them.
 */
#include <GL/glew.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "graphics/CubeMap.h"
#include "graphics/LightManager.h"
#include "shell/GameEngine.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::Rgba;

class MissionScreenGlTest : public testsupport::GlFolderTest {
protected:
    // These are process-wide current objects; leaving them set would carry this test's cube map,
    // camera or lights into the next test.
    void TearDown() override {
        CubeMap::setCurrent(nullptr);
        Camera::setCurrent(nullptr);
        LightManager::getInstance().clear();
        GlFolderTest::TearDown();
    }

    // A flat 16 x 16 picture.
    void writeFlat(const std::string& name, uint8_t r, uint8_t g, uint8_t b) {
        std::vector<uint8_t> rgba;
        // 256 pixels of four bytes each, alpha always opaque.
        for (int i = 0; i < 16 * 16; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
        testsupport::writeRgbaPng(dir.file(name), 16, 16, rgba);
    }
};

struct ProjectionCase {
    const char* what;
    double x, y, z;                 // eye coordinates
    // A negative depth means the depth is not checked; only the near and far cases give one.
    double windowX, windowY, depth; // where the point lands in an 800 x 600 window
};

// The perspective of every mission frame: 45 degrees vertically, the
// window's aspect, near plane 0.5, far plane 5000.
TEST_F(MissionScreenGlTest, ReshapeGivesTheMissionPerspective) {
    GameEngine engine;
    engine.reshape(800, 600);
    EXPECT_EQ(engine.getWidth(), 800);
    EXPECT_EQ(engine.getHeight(), 600);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW) << "drawing goes on in the modelview matrix";

    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
    const GLdouble identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // tan(22.5°) × 10 ≈ 4.142, so y = 4.142 at z = -10 maps to the top edge (y 600), and x = 4.142
    // × 800/600 ≈ 5.523 maps to the right edge (x 800).
    const double halfHeight = std::tan(22.5 * M_PI / 180.0) * 10.0;  // at distance 10
    const ProjectionCase cases[] = {
        {"centre on the near plane", 0, 0, -0.5, 400, 300, 0.0},
        {"centre on the far plane", 0, 0, -5000, 400, 300, 1.0},
        {"top edge", 0, halfHeight, -10, 400, 600, -1},
        {"right edge", halfHeight * 800.0 / 600.0, 0, -10, 800, 300, -1},
    };
    for (const ProjectionCase& c : cases) {
        GLdouble wx, wy, wz;
        // With an identity modelview, eye coordinates go straight into the projection, so only
        // reshape's matrix is under test.
        ASSERT_TRUE(gluProject(c.x, c.y, c.z, identity, projection, viewport, &wx, &wy, &wz));
        EXPECT_NEAR(wx, c.windowX, 0.01) << c.what;
        EXPECT_NEAR(wy, c.windowY, 0.01) << c.what;
        if (c.depth >= 0) EXPECT_NEAR(wz, c.depth, 1e-4) << c.what;
    }
    // Resets the projection and returns to modelview, the mode reshape left current.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

// Six pictures of the sky from the origin, +X, -X, +Y, -Y, +Z, -Z: the
// sides of the sky box on the four level faces, its overhead picture
// (the star field's "stars_bottom") looking up and "stars_top" looking down.
TEST_F(MissionScreenGlTest, TheEnvironmentMapHoldsTheSkyInEachDirection) {
    writeFlat("stars_sides.png", 255, 0, 0);
    writeFlat("stars_top.png", 0, 255, 0);
    writeFlat("stars_bottom.png", 0, 0, 255);
    testsupport::writeFile(dir.file("plain.sector.xml"),
                           "<sector stars=\"false\"><lights num_lights=\"1\">"
                           "<ambientlight><color r=\"0.2\" g=\"0.2\" b=\"0.2\"/></ambientlight>"
                           "</lights></sector>");
    GameEngine engine;
    engine.createSector("plain.sector.xml");
    ChaseCamera* before = ChaseCamera::getInstance();
    Camera::setCurrent(before);

    engine.buildEnvironmentMap();

    ASSERT_NE(engine.getEnvironmentMap(), nullptr);
    EXPECT_EQ(CubeMap::getCurrent(), engine.getEnvironmentMap());
    EXPECT_EQ(Camera::getCurrent(), before) << "the camera of the frame is current again";
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    // Expected colours follow the face order +X, -X, +Y, -Y, +Z, -Z; looking up (+Y) sees
    // stars_bottom (blue) and looking down sees stars_top (green).
    const Rgba expected[6] = {red, red, blue, green, red, red};
    glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, engine.getEnvironmentMap()->getTextureName());
    // Sized for one 256 × 256 RGBA face.
    std::vector<uint8_t> face(256 * 256 * 4);
    for (int i = 0; i < 6; ++i) {
        glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + i, 0, GL_RGBA, GL_UNSIGNED_BYTE, face.data());
        // Byte offset of pixel (128, 128): (128 × 256 + 128) × 4 = 131584.
        const size_t middle = (128 * 256 + 128) * 4;
        for (int c = 0; c < 3; ++c) {
            // A tolerance of 40 per channel allows for filtering and the ambient lighting.
            EXPECT_NEAR(face[middle + c], expected[i][c], 40) << "face " << i << " channel " << c;
        }
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, 0);
}

}  // namespace

/*
 * Tests CubeMap against a live GL context from GlTest: the static "current" cube map, copying the
 * frame buffer into faces, the state that enable and disable leave, and a rendered reflection.
 * Faces are filled by clearing the frame buffer to a colour and copying an 8 by 8 region with
 * copyFace, then read back with firstTexel. The fixture's TearDown undoes everything enable
 * switches on and clears the current map, so each test starts from the same GL state in the shared
 * context.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "graphics/CubeMap.h"
#include "tests/support/GlTest.h"

namespace {

using testsupport::GlTest;

class CubeMapTest : public GlTest {
protected:
    // enable turns on cube mapping and S, T, R texture generation in the shared context; without
    // switching them off here, later tests would draw and query with them still on.
    void TearDown() override {
        CubeMap::setCurrent(nullptr);
        glDisable(GL_TEXTURE_CUBE_MAP);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_TEXTURE_GEN_R);
        GlTest::TearDown();
    }
};

// Clears the frame buffer to the colour and copies it into one face.
void copyClearColour(CubeMap& cubeMap, int face, float r, float g, float b) {
    // Alpha 1 so the copied face is opaque. The 8 by 8 copy is what the width check and
    // firstTexel's buffer size expect.
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    cubeMap.copyFace(face, 8, 8);
}

std::array<int, 3> firstTexel(GLenum target) {
    // An 8 by 8 face read as RGB bytes is 192 bytes. Pack alignment 1 keeps rows unpadded, so the
    // buffer size is always exactly width times height times 3.
    std::vector<unsigned char> texels(8 * 8 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(target, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    return {texels[0], texels[1], texels[2]};
}

TEST_F(CubeMapTest, NoCubeMapIsCurrentAtStartOrAfterSettingNone) {
    EXPECT_EQ(CubeMap::getCurrent(), nullptr);
    CubeMap cubeMap;
    CubeMap::setCurrent(&cubeMap);
    EXPECT_EQ(CubeMap::getCurrent(), &cubeMap);
    CubeMap::setCurrent(nullptr);
    EXPECT_EQ(CubeMap::getCurrent(), nullptr);
}

// The destructor must drop itself as current, or getCurrent would return a dangling pointer.
TEST_F(CubeMapTest, DestroyingTheCurrentCubeMapLeavesNoneCurrent) {
    auto cubeMap = std::make_unique<CubeMap>();
    CubeMap::setCurrent(cubeMap.get());
    cubeMap.reset();
    EXPECT_EQ(CubeMap::getCurrent(), nullptr);
}

// Face numbers follow GL's face order. Face 4 (green) reads back from +Z, 5 (magenta) from -Z, and
// 0 (blue) from +X.
TEST_F(CubeMapTest, EachFaceReceivesTheFrameBufferCopiedIntoIt) {
    CubeMap cubeMap;
    copyClearColour(cubeMap, 4, 0.0f, 1.0f, 0.0f);
    copyClearColour(cubeMap, 5, 1.0f, 0.0f, 1.0f);
    copyClearColour(cubeMap, 0, 0.0f, 0.0f, 1.0f);
    cubeMap.bind();
    EXPECT_EQ(firstTexel(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z), (std::array<int, 3>{255, 0, 255}));
    EXPECT_EQ(firstTexel(GL_TEXTURE_CUBE_MAP_POSITIVE_Z), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(firstTexel(GL_TEXTURE_CUBE_MAP_POSITIVE_X), (std::array<int, 3>{0, 0, 255}));
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 8);
    // The face that was never copied stays empty.
    glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_NEGATIVE_X, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 0);
}

// Bound first so that the filter queries below read this cube map's parameters.
TEST_F(CubeMapTest, EnableSetsNearestFilteringAndReflectionCoordinates) {
    CubeMap cubeMap;
    cubeMap.bind();
    cubeMap.enable();
    GLint minFilter = 0, magFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(minFilter, GL_NEAREST);
    EXPECT_EQ(magFilter, GL_NEAREST);
    for (GLenum coord : {GL_S, GL_T, GL_R}) {
        GLint mode = 0;
        glGetTexGeniv(coord, GL_TEXTURE_GEN_MODE, &mode);
        EXPECT_EQ(mode, GL_REFLECTION_MAP) << coord;
    }
    for (GLenum cap : {GL_TEXTURE_CUBE_MAP, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R})
        EXPECT_TRUE(glIsEnabled(cap)) << cap;
}

// Run with 2D texturing both on and off, to show that disable restores neither state but leaves
// GL_TEXTURE_2D untouched.
TEST_F(CubeMapTest, DisableTurnsCubeMappingOffAndLeaves2DTexturingAsItWas) {
    for (bool texture2d : {false, true}) {
        SCOPED_TRACE(texture2d ? "2D texturing on" : "2D texturing off");
        if (texture2d)
            glEnable(GL_TEXTURE_2D);
        else
            glDisable(GL_TEXTURE_2D);
        CubeMap cubeMap;
        cubeMap.bind();
        cubeMap.enable();
        cubeMap.disable();
        for (GLenum cap : {GL_TEXTURE_CUBE_MAP, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R})
            EXPECT_FALSE(glIsEnabled(cap)) << cap;
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), texture2d ? GL_TRUE : GL_FALSE);
    }
}

// What the shield flash does with it: a quad facing the eye reflects the view
// straight back, so it shows the cube map's +Z face.
TEST_F(CubeMapTest, AQuadFacingTheEyeMirrorsTheFaceBehindTheEye) {
    CubeMap cubeMap;
    for (int face = 0; face < 6; ++face)
        copyClearColour(cubeMap, face, face == 4 ? 1.0f : 0.0f, face == 4 ? 1.0f : 0.0f, face == 4 ? 0.0f : 1.0f);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With near plane 1, the quad at z = -2 and half-width 0.1 projects to ±0.05 in normalised
    // device coordinates. It covers only a few pixels around the viewport centre, so only the
    // centre pixel is certain to be on it.
    glFrustum(-1, 1, -1, 1, 1, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    cubeMap.bind();
    cubeMap.enable();
    glBegin(GL_QUADS);
    // A normal along +Z faces the eye, which looks down -Z from the origin under the identity
    // modelview.
    glNormal3f(0, 0, 1);
    glVertex3f(-0.1f, -0.1f, -2);
    glVertex3f(0.1f, -0.1f, -2);
    glVertex3f(0.1f, 0.1f, -2);
    glVertex3f(-0.1f, 0.1f, -2);
    glEnd();
    cubeMap.disable();
    testsupport::Rgba centre = testsupport::readPixel(320, 240);
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 255);
    EXPECT_EQ(centre[2], 0);
}

}  // namespace

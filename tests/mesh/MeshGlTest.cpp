/*
 * Tests that mesh files, both the text OBJ format and the binary format made by the converter,
 * load into Mesh objects that draw the expected pixels, report the expected bounds and collision
 * triangles, and enter or leave Mesh's global registry as expected. Each test runs in the GL
 * fixture with a fresh temporary directory as the working directory, so the bare file names the
 * tests write and read all live there. Tear-down deletes every registered Mesh and frees the
 * texture cache before the old directory comes back, so no mesh or texture carries into the next
 * test. Drawing tests set a fixed orthographic view, clear, draw once and read single pixels back.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "core/Vec3.h"
#include "graphics/Mesh.h"
#include "graphics/MeshFile.h"
#include "graphics/ObjToMeshBin.h"
#include "graphics/TextureFactory.h"
#include "platform/collision/CollisionModel.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/mesh/MalformedMeshes.h"
#include "tests/mesh/ToolRunner.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::readPixel;
using testsupport::Rgba;
using testsupport::TempDir;
using testsupport::writeFile;

class MeshTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        buildSqrtTables();
        testsupport::useTestSettings();
        // Kept in a unique_ptr so TearDown can restore the previous directory at a chosen point:
        // after meshes and textures are freed, and before the GL base class tears down.
        cwd_ = std::make_unique<testsupport::ScopedWorkingDir>(dir.path());
    }
    void TearDown() override {
        // Tests create meshes with new and never delete them; emptying the registry here keeps
        // them out of the next test's Mesh::all().
        Mesh::deleteAll();
        freeAllTextures();
        cwd_.reset();
        GlTest::TearDown();
    }

    // A 2 x 2 texture of one colour.
    static void texture(const std::string& name, uint8_t r, uint8_t g, uint8_t b) {
        // Twelve bytes are four RGB pixels of the same colour, one for each texel of the 2 x 2
        // image.
        testsupport::writeBmp(name, 2, 2, {r, g, b, r, g, b, r, g, b, r, g, b});
    }
    // x from 0 to 2 and y from 0 to 1 fill the window.
    static void squareView() {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // With this view a unit square covers half the window's width, so the two squares of
        // kTwoSquares fill the left and right halves.
        glOrtho(0, 2, 0, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    static std::vector<float> triangles(const collision::CollisionModel* m) { return m->triangles(); }

    TempDir dir;
    std::unique_ptr<testsupport::ScopedWorkingDir> cwd_;
};

// Two unit squares side by side, each with its own material.
const char kTwoSquares[] =
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 0 0\nv 2 1 0\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "usemtl red.bmp\nf 1/1 2/2 3/3 4/4\n"
    "usemtl green.bmp\nf 2/1 5/2 6/3\nf 2/1 6/3 3/4\n";

// Each channel may be off by 2 to allow for rounding in texturing; alpha is not checked.
void expectColour(Rgba p, int r, int g, int b) {
    EXPECT_NEAR(p[0], r, 2);
    EXPECT_NEAR(p[1], g, 2);
    EXPECT_NEAR(p[2], b, 2);
}

// The converter runs as its own process, so this covers the tool's real command line and output
// file rather than only the library calls. The green material has two triangles, (1,0)-(2,0)-(2,1)
// and (1,0)-(2,1)-(1,1), and the two right-hand samples land one in each.
TEST_F(MeshTest, TwoTextureFileFromTheToolShowsEachTextureOnItsOwnFaces) {
    texture("red.bmp", 255, 0, 0);
    texture("green.bmp", 0, 255, 0);
    writeFile("squares.obj", kTwoSquares);
    // runTool gives -1 when the tool could not be started, so a missing or crashing tool fails
    // here instead of at the load.
    ASSERT_EQ(meshfixtures::runTool({"squares.obj", "squares.mesh.bin"}), 0);
    Mesh mesh("squares.mesh.bin", false);
    squareView();
    glClear(GL_COLOR_BUFFER_BIT);
    mesh.draw();
    expectColour(readPixel(160, 240), 255, 0, 0);  // before the switch: texture 0
    expectColour(readPixel(480, 120), 0, 255, 0);  // after it: texture 1
    expectColour(readPixel(480, 360), 0, 255, 0);
}

// The converter's file read back holds what ObjMeshFile::draw gives.
TEST_F(MeshTest, ConvertedFileMatchesTheObjDrawing) {
    texture("red.bmp", 255, 0, 0);
    texture("green.bmp", 0, 255, 0);
    // The extra text adds vertices 7 and 8, switches back to red for the triangle 6 7 8, and ends
    // with a two-corner face. Five collision triangles result: two from the quad, two green, and
    // one from the new triangle. The two-corner face adds none, and the face count below stays at
    // 4. The minimum (-1, -1, -2) takes x and z from vertex 8 and y from vertex 7.
    writeFile("model.obj", std::string(kTwoSquares) + "v 3 -1 2\nv -1 4 -2\nusemtl red.bmp\nf 6 7 8\nf 1 2\n");
    ObjMeshFile obj("model.obj", false);
    obj.loadTextures();
    // The OBJ reader is drawn before its getters are compared, as every test here does before
    // reading an OBJ file's collision model or bounds.
    obj.draw();
    // This binary file is built in-process by the same read, convert and encode steps the tool
    // uses.
    writeFile("model.mesh.bin", encodeMeshBin(convertObj(readObjFile("model.obj"), "model.obj")));
    BinaryMeshFile bin("model.mesh.bin");

    EXPECT_EQ(bin.getTextureNames(), obj.getMaterialNames());
    // Red is listed twice because the material changes to green between its two uses. Compare the
    // repeated material test below, where the same name used twice in a row is listed once.
    EXPECT_EQ(bin.getTextureNames(), (std::vector<std::string>{"red.bmp", "green.bmp", "red.bmp"}));
    EXPECT_EQ(triangles(bin.getCollisionModel()), triangles(obj.getCollisionModel()));
    EXPECT_EQ(bin.getCollisionModel()->triangleCount(), 5);
    EXPECT_EQ(bin.getMin(), obj.getMin());
    EXPECT_EQ(bin.getMax(), obj.getMax());
    EXPECT_EQ(bin.getMin(), Vec3(-1, -1, -2));
    EXPECT_EQ(bin.getSize(), obj.getSize());
    EXPECT_EQ(bin.getCenter(), obj.getCenter());
    EXPECT_EQ(bin.getRadius(), obj.getRadius());

    // Faces: the same corners in the same order.
    struct Faces : ObjVisitor {
        std::vector<Vec3> corners;
        void material(const std::string&) override {}
        void face(const ObjDrawCorner* c, int n) override {
            for (int i = 0; i < n; ++i) corners.push_back(c[i].position);
        }
    } walked;
    walkObj(readObjFile("model.obj"), walked);
    std::vector<Vec3> stored;
    for (const MeshRecord& r : bin.getData().records)
        for (int i = 0; i < r.count; ++i) stored.push_back(r.corners[i].position);
    EXPECT_EQ(stored, walked.corners);
    EXPECT_EQ(bin.getData().faceCount, 4);
}

// Leaves a vertex inside an open glBegin/glEnd and then throws, standing in for a texture that is
// found missing while Mesh records its display list.
class ThrowingFile : public MeshFile {
public:
    void draw() override {
        glBegin(GL_TRIANGLES);
        glVertex3f(0, 0, 0);
        glEnd();
        throw FileNotFoundException("lost.bmp");
    }
    void drawColored(const Color&) override {}
};

TEST_F(MeshTest, FailureWhileCompilingClosesTheListAndLeavesTheRegistry) {
    Mesh* kept = nullptr;
    {
        texture("red.bmp", 255, 0, 0);
        writeFile("kept.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl red.bmp\nf 1 2 3\n");
        kept = new Mesh("kept.obj", false);
    }
    ASSERT_EQ(Mesh::all().size(), 1u);
    // The temporary Mesh never finishes construction, so it must not stay in the registry next to
    // the kept one.
    EXPECT_THROW(Mesh(std::make_unique<ThrowingFile>(), false), FileNotFoundException);
    GLint list = -1;
    glGetIntegerv(GL_LIST_INDEX, &list);
    // A list index of 0 means no display list is being recorded. If the failed mesh had left its
    // list open, later commands would be stored rather than run, which the blue clear below would
    // expose.
    EXPECT_EQ(list, 0);
    EXPECT_EQ(Mesh::all(), std::vector<Mesh*>{kept});
    // Commands run again at once.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    expectColour(readPixel(10, 10), 0, 0, 255);

    // An OBJ file whose texture is missing fails as a whole, before any list.
    writeFile("lost.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl lost.bmp\nf 1 2 3\n");
    // Here the texture is missing at load time, and the failure must come before glNewList is
    // reached.
    EXPECT_THROW(Mesh("lost.obj", false), FileNotFoundException);
    glGetIntegerv(GL_LIST_INDEX, &list);
    EXPECT_EQ(list, 0);
    EXPECT_EQ(Mesh::all(), std::vector<Mesh*>{kept});
}

// The cached texture already has a 2-pixel-wide level 0 before the mesh is ever drawn. A texture
// with no image reports width 0, so an upload deferred to the first run of the list would show up
// here.
TEST_F(MeshTest, ObjTextureIsUploadedBeforeItsListFirstRuns) {
    texture("red.bmp", 255, 0, 0);
    writeFile("square.obj", "v 0 0 0\nv 2 0 0\nv 2 1 0\nv 0 1 0\nusemtl red.bmp\nf 1 2 3 4\n");
    Mesh mesh("square.obj", false);
    Texture* t = loadTexture("red.bmp");  // the cached one
    t->bind();
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 2);
    // Unbinding first makes the draw below bind the texture itself.
    glBindTexture(GL_TEXTURE_2D, 0);
    squareView();
    glClear(GL_COLOR_BUFFER_BIT);
    mesh.draw();
    expectColour(readPixel(320, 240), 255, 0, 0);
}

// The binary fixture holds a triangle and then a quad, while the OBJ holds just the quad. Each
// quad is split as a fan from its first corner, (1,0,0)-(2,0,0)-(2,1,0) and then
// (1,0,0)-(2,1,0)-(1,1,0).
TEST_F(MeshTest, QuadsGiveTwoCollisionTrianglesInBothFormats) {
    texture("a.bmp", 10, 10, 10);
    texture("b.bmp", 20, 20, 20);
    writeFile("quad.mesh.bin", encodeMeshBin(meshfixtures::validMesh()));
    writeFile("quad.obj", "v 1 0 0\nv 2 0 0\nv 2 1 0\nv 1 1 0\nusemtl a.bmp\nf 1 2 3 4\n");
    const std::vector<float> quadAsTriangles = {1, 0, 0, 2, 0, 0, 2, 1, 0, 1, 0, 0, 2, 1, 0, 1, 1, 0};

    BinaryMeshFile bin("quad.mesh.bin");
    std::vector<float> t = triangles(bin.getCollisionModel());
    // 27 floats are 3 triangles of 3 corners of 3 coordinates each. Skipping the first 9 skips the
    // lone triangle.
    ASSERT_EQ(t.size(), 27u);  // the triangle, then the quad's two
    EXPECT_EQ(std::vector<float>(t.begin() + 9, t.end()), quadAsTriangles);

    ObjMeshFile obj("quad.obj", false);
    obj.draw();
    EXPECT_EQ(triangles(obj.getCollisionModel()), quadAsTriangles);
}

// In both formats the minimum is clamped to include the origin. For the OBJ, whose corners all lie
// at x >= 1, y >= 2 and z = 3, the minimum becomes (0, 0, 0) and the size becomes max - min = (2,
// 4, 3). The centre is half of that, (1, 2, 1.5), and the radius is half its length, sqrt(4 + 16 +
// 9) / 2 = 2.6926. The binary file instead keeps its stored radius, centre and size.
TEST_F(MeshTest, BoundsHoldTheOriginAndStoredValuesStay) {
    texture("a.bmp", 10, 10, 10);
    texture("b.bmp", 20, 20, 20);
    // Stored radius, centre and size disagree with the corners on purpose.
    MeshBinData m = meshfixtures::validMesh();
    for (MeshRecord& r : m.records)
        for (int i = 0; i < r.count; ++i) r.corners[i].position = r.corners[i].position + Vec3(1, 2, 3);
    writeFile("far.mesh.bin", encodeMeshBin(m));
    BinaryMeshFile bin("far.mesh.bin");
    EXPECT_EQ(bin.getMin(), Vec3(0, 0, 0));
    EXPECT_EQ(bin.getMax(), Vec3(3, 3, 3));
    EXPECT_EQ(bin.getRadius(), 2.5f);
    EXPECT_EQ(bin.getCenter(), Vec3(0.5f, 0.5f, 0));
    EXPECT_EQ(bin.getSize(), Vec3(3, 1, 0));

    writeFile("far.obj", "v 1 2 3\nv 2 2 3\nv 2 4 3\nusemtl a.bmp\nf 1 2 3\n");
    ObjMeshFile obj("far.obj", false);
    obj.draw();
    EXPECT_EQ(obj.getMin(), Vec3(0, 0, 0));
    EXPECT_EQ(obj.getMax(), Vec3(2, 4, 3));
    EXPECT_EQ(obj.getSize(), Vec3(2, 4, 3));
    EXPECT_EQ(obj.getCenter(), Vec3(1, 2, 1.5f));
    EXPECT_NEAR(obj.getRadius(), 2.6926f, 1e-3f);
}

// Any name that contains "obj" is read as OBJ, even "ship.obj.bak", and other names are read as
// binary.
TEST_F(MeshTest, FactoryTakesObjAnywhereInTheName) {
    texture("a.bmp", 10, 10, 10);
    texture("b.bmp", 20, 20, 20);
    const std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl a.bmp\nf 1 2 3\n";
    writeFile("ship.obj", obj);
    writeFile("ship.obj.bak", obj);
    writeFile("ship.mesh.bin", encodeMeshBin(meshfixtures::validMesh()));
    writeFile("ship.obj.mesh.bin", encodeMeshBin(meshfixtures::validMesh()));
    EXPECT_NE(dynamic_cast<ObjMeshFile*>(createMeshFile("ship.obj", false).get()), nullptr);
    EXPECT_NE(dynamic_cast<ObjMeshFile*>(createMeshFile("ship.obj.bak", false).get()), nullptr);
    EXPECT_NE(dynamic_cast<BinaryMeshFile*>(createMeshFile("ship.mesh.bin", false).get()), nullptr);
    // The colour-keyed reader is always the binary one.
    EXPECT_NE(dynamic_cast<BinaryMeshFile*>(createBinaryMeshFile("ship.obj.mesh.bin", Color(0, 0, 0)).get()),
              nullptr);
}

TEST_F(MeshTest, ObjMaterialUsedTwiceInARowBindsOnce) {
    texture("a.bmp", 10, 10, 10);
    writeFile("twice.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl a.bmp\nf 1 2 3\nusemtl a.bmp\nf 1 3 2\n");
    ObjMeshFile obj("twice.obj", false);
    // The second usemtl names the material already in use, so no second entry is made.
    EXPECT_EQ(obj.getMaterialNames(), std::vector<std::string>{"a.bmp"});
}

TEST_F(MeshTest, OutlinesNeverBindATextureAndFeedNothing) {
    writeFile("outline.obj",
              "v 100.5 100.5 0\nv 200.5 100.5 0\nv 200.5 200.5 0\nusemtl nowhere.bmp\nf 1 2 3\nf 1 2 3 1 2\n");
    // The outline constructor never loads the texture, so a texture file that does not exist
    // causes no error. The five-corner face "1 2 3 1 2" is accepted too.
    Mesh mesh("outline.obj", Color(1, 1, 0), 0);  // the texture file does not exist
    EXPECT_EQ(mesh.getMin(), Vec3(0, 0, 0));
    EXPECT_EQ(mesh.getMax(), Vec3(0, 0, 0));
    EXPECT_EQ(mesh.getRadius(), 0.0f);
    ASSERT_NE(mesh.getCollisionModel(), nullptr);
    EXPECT_EQ(mesh.getCollisionModel()->triangleCount(), 0);
    const float centre[3] = {150, 120, 0};
    // A sphere of radius 100 around (150, 120) covers the whole triangle, yet the outline's
    // collision model is empty and reports no hit. Its bounds likewise stay at zero.
    EXPECT_FALSE(mesh.getCollisionModel()->sphereCollision(centre, 100.0f));

    testsupport::setPixelProjection();
    glClear(GL_COLOR_BUFFER_BIT);
    mesh.draw();
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // The bottom edge of the outline, in yellow.
    expectColour(readPixel(150, 100), 255, 255, 0);
    expectColour(readPixel(150, 110), 0, 0, 0);
}

// Each Mesh reads the file on its own, giving it its own display list and collision model with
// equal triangles; both are registered.
TEST_F(MeshTest, TwoMeshesOfOneFileAreSeparate) {
    texture("a.bmp", 10, 10, 10);
    texture("b.bmp", 20, 20, 20);
    writeFile("ship.mesh.bin", encodeMeshBin(meshfixtures::validMesh()));
    Mesh one("ship.mesh.bin", false);
    Mesh two("ship.mesh.bin", false);
    EXPECT_NE(one.getDisplayList(), 0u);
    EXPECT_NE(one.getDisplayList(), two.getDisplayList());
    EXPECT_NE(one.getCollisionModel(), two.getCollisionModel());
    EXPECT_EQ(one.getCollisionModel()->triangles(), two.getCollisionModel()->triangles());
    EXPECT_EQ(Mesh::all().size(), 2u);
}

TEST_F(MeshTest, TransparentMeshLeavesBlendingOff) {
    texture("a.bmp", 10, 10, 10);
    texture("b.bmp", 20, 20, 20);
    writeFile("glass.mesh.bin", encodeMeshBin(meshfixtures::validMesh()));
    Mesh glass("glass.mesh.bin", true);
    // Whether blending was on or off before the draw, a transparent mesh leaves it off afterwards.
    for (bool before : {false, true}) {
        if (before) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        glass.draw();
        EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "blending on before: " << before;
    }
}

TEST_F(MeshTest, DeleteAllEmptiesTheRegistryAndMeshesBuildAgainFromTheFile) {
    texture("a.bmp", 10, 10, 10);
    texture("b.bmp", 20, 20, 20);
    writeFile("ship.mesh.bin", encodeMeshBin(meshfixtures::validMesh()));
    // This mesh is only reachable through the registry, so deleteAll must find it.
    new Mesh("ship.mesh.bin", false);
    Mesh* second = new Mesh("ship.mesh.bin", false);
    GLuint list = second->getDisplayList();
    EXPECT_EQ(Mesh::all().size(), 2u);
    Mesh::deleteAll();
    EXPECT_TRUE(Mesh::all().empty());
    // The second mesh's display list is deleted along with it.
    EXPECT_FALSE(glIsList(list));

    MeshBinData bigger = meshfixtures::validMesh();
    // Moving one corner to x = -4 and reading again shows that the new mesh comes from the
    // rewritten file, not from anything kept from before deleteAll.
    bigger.records[0].corners[0].position = Vec3(-4, 0, 0);
    writeFile("ship.mesh.bin", encodeMeshBin(bigger));
    Mesh* again = new Mesh("ship.mesh.bin", false);
    EXPECT_EQ(again->getMin(), Vec3(-4, 0, 0));
    EXPECT_EQ(Mesh::all(), std::vector<Mesh*>{again});
}

TEST_F(MeshTest, ColourKeyedMeshIsBlendedWithKeyedPixelsClear) {
    // Texture 0 is all key colour, texture 1 plain white.
    texture("a.bmp", 255, 0, 255);
    texture("b.bmp", 255, 255, 255);
    MeshBinData m = meshfixtures::validMesh();
    // Record 0 is replaced so that it draws with the all-key texture, while the other record keeps
    // the white one.
    m.records[0] = meshfixtures::quad(0, 0, 1, 1, 0);
    writeFile("keyed.mesh.bin", encodeMeshBin(m));
    Mesh keyed("keyed.mesh.bin", Color(1, 0, 1));
    squareView();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    keyed.draw();
    // Texels of the key colour are clear, so the blue background shows through the left half.
    expectColour(readPixel(160, 240), 0, 0, 255);    // key: the background shows
    expectColour(readPixel(480, 240), 255, 255, 255);
    // The colour-keyed draw turns blending back off when it finishes.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

}  // namespace

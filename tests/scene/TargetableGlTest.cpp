/*
 * Draws a textured box in a live GL context and checks what a Targetable works out while drawing.
 * It compares the reticle square with the extent of the lit pixels, checks when that square is
 * shown (a mission, a cockpit view, the dead kinds), checks that the debug path asks the mission
 * for the player, and checks how copies, Object3d and MeshPoint read a mesh's bounds.
 * SetUpTestSuite writes a settings file, a white BMP and two mesh files into one directory for the
 * whole suite. Each SetUp then enters that directory, loads box.mesh.bin, aims the camera from a
 * viewer at the origin and sets a 45-degree perspective; TearDown resets the shared camera statics
 * and calls Mesh::deleteAll.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GL/glu.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cockpit/Cameras.h"
#include "core/Settings.h"
#include "graphics/Mesh.h"
#include "graphics/MeshBinFormat.h"
#include "tests/scene/SceneDoubles.h"
#include "tests/support/GlTest.h"
#include "tests/support/RecordingMission.h"
#include "tests/support/TestSupport.h"
#include "world/MeshPoint.h"

namespace {

using scenetest::SizedObject;
using scenetest::TestTargetable;
using testsupport::kGlWindowHeight;
using testsupport::kGlWindowWidth;

// A white 2 x 2 BMP: 24 bits, rows padded to 8 bytes.
std::string whiteBmp() {
    // 54 header bytes (a 14-byte file header and a 40-byte info header) plus 16 pixel bytes: each
    // row of 2 pixels at 3 bytes is 6 bytes, padded to a multiple of 4, so 8, times 2 rows.
    std::vector<uint8_t> b(54 + 16, 0);
    // Writes v low byte first, so put32(2, 70) stores 70, 0, 0, 0 in bytes 2 to 5.
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    // The whole file's size, 54 + 16 = 70.
    put32(2, static_cast<uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    // Width at byte 18 and height at byte 22, both 2; a positive height stores the rows bottom-up.
    put32(18, 2);
    put32(22, 2);
    b[26] = 1;
    // 24 bits a pixel; the compression field at byte 30 stays 0, meaning uncompressed.
    b[28] = 24;
    put32(34, 16);
    // Only the 6 colour bytes of each row become 0xFF; the 2 padding bytes stay 0.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 6; ++i) b[54 + row * 8 + i] = 0xFF;
    return std::string(b.begin(), b.end());
}

// A box of corners +-1 as six quads with one white texture.
std::string boxMeshBin(const Vec3& centre = Vec3()) {
    MeshBinData d;
    // The square root of 3, the distance from the cube's middle to a corner such as (1, 1, 1).
    d.radius = 1.7320508f;
    // Only the stored centre moves; the corners below stay at +-1 either way, which the last test
    // relies on.
    d.centre = centre;
    d.size = Vec3(2, 2, 2);
    d.textures = {"white.bmp"};
    const Vec3 n[6] = {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 1, 0),
                       Vec3(0, -1, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)};
    for (const Vec3& normal : n) {
        // Two axes across the face.
        Vec3 a = normal.x != 0 ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
        // c = normal x a also lies across the face: for normal (0, 0, 1) and a (1, 0, 0), c = (0,
        // 1, 0).
        Vec3 c = normal.cross(a);
        MeshRecord r;
        r.count = 4;
        // The signs walk the square's corners in turn: (-1, -1), (1, -1), (1, 1), (-1, 1).
        const float su[4] = {-1, 1, 1, -1};
        const float sv[4] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i) {
            // For the +z face the first corner is (0, 0, 1) + (-1, 0, 0) + (0, -1, 0) = (-1, -1,
            // 1).
            r.corners[i].position = normal + a * su[i] + c * sv[i];
            r.corners[i].normal = normal;
            // u and v run from 0 to 1 over each face, so every face shows the whole texture.
            r.corners[i].u = su[i] > 0 ? 1.0f : 0.0f;
            r.corners[i].v = sv[i] > 0 ? 1.0f : 0.0f;
        }
        d.records.push_back(r);
    }
    d.faceCount = 6;
    return encodeMeshBin(d);
}

class TargetableGlTest : public testsupport::GlTest {
protected:
    // The file names are relative; they only resolve once SetUp has entered this directory.
    static void SetUpTestSuite() {
        dir_ = new testsupport::TempDir();
        testsupport::writeFile(dir_->file("settings.xml"),
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<settings resolution=\"640x480:32\" mipmap=\"false\"/>\n");
        testsupport::writeFile(dir_->file("white.bmp"), whiteBmp());
        testsupport::writeFile(dir_->file("box.mesh.bin"), boxMeshBin());
        testsupport::writeFile(dir_->file("offcentre.mesh.bin"), boxMeshBin(Vec3(0, 0.5f, 1)));
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    // The context comes first, then the working directory, so the Mesh constructor finds
    // "box.mesh.bin" and the texture it names.
    void SetUp() override {
        GlTest::SetUp();
        cwd_ = new testsupport::ScopedWorkingDir(dir_->path());
        mesh_ = new Mesh("box.mesh.bin", false);
        // The reticle is only worked out from a cockpit view (see SquareOnlyFromACockpitView), so
        // each test starts in it.
        Camera::setTarget(&viewer_);
        Camera::setCurrent(CockpitCamera::getInstance());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The field of view is 45 degrees vertically at the window's aspect, with near 1 and far
        // 1000; a box at z 20 lies well inside.
        gluPerspective(45.0, double(kGlWindowWidth) / kGlWindowHeight, 1.0, 1000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        Camera::getCurrent()->apply();
    }
    // The camera statics are shared by every test, so they go back to their starting values; mesh_
    // is only cleared here, since Mesh::deleteAll is called on it.
    void TearDown() override {
        Camera::setTarget(nullptr);
        Camera::setCurrent(CockpitCamera::getInstance());
        Mesh::deleteAll();
        mesh_ = nullptr;
        delete cwd_;
        glDisable(GL_LIGHTING);
        GlTest::TearDown();
    }

    // The extent of the non-black pixels; false when there are none.
    static bool litBounds(int& x0, int& y0, int& x1, int& y1) {
        // Pixel (x, y) sits at offset (y * width + x) * 4; the fourth byte of each pixel is
        // ignored.
        std::vector<uint8_t> px = testsupport::readRegion(0, 0, kGlWindowWidth, kGlWindowHeight);
        bool any = false;
        for (int y = 0; y < kGlWindowHeight; ++y)
            for (int x = 0; x < kGlWindowWidth; ++x) {
                const uint8_t* p = &px[(y * kGlWindowWidth + x) * 4];
                if (!(p[0] || p[1] || p[2])) continue;
                // The first lit pixel seeds all four bounds, so the min and max below never read
                // the callers' uninitialised ints.
                if (!any) {
                    x0 = x1 = x;
                    y0 = y1 = y;
                    any = true;
                }
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        return any;
    }

    // Created in SetUpTestSuite, deleted in TearDownTestSuite, and shared by every test.
    static testsupport::TempDir* dir_;
    testsupport::ScopedWorkingDir* cwd_ = nullptr;
    Mesh* mesh_ = nullptr;
    SizedObject viewer_;  // at the origin, looking along +z
};

testsupport::TempDir* TargetableGlTest::dir_ = nullptr;

TEST_F(TargetableGlTest, SquareFitsTheDrawnBox) {
    testsupport::RecordingMission mission;
    TestTargetable box(0, mesh_);
    box.setPosition(3, -2, 20);
    box.rotateBy(10, 25, 0);
    // Stdout is captured around the draw so that any "GL error" text printed during it fails the
    // test and is shown.
    testing::internal::CaptureStdout();
    box.draw();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("GL error"), std::string::npos) << out;
    ReticleSquare square = box.getReticle();
    ASSERT_TRUE(square.isVisible());
    int x0, y0, x1, y1;
    ASSERT_TRUE(litBounds(x0, y0, x1, y1));
    // The square may differ from the lit extent by up to one pixel; the extent counts both end
    // pixels, hence the + 1.
    EXPECT_NEAR(square.getWidth(), float(x1 - x0 + 1), 1.0f);
    EXPECT_NEAR(square.getHeight(), float(y1 - y0 + 1), 1.0f);
    // The projected box centre, not the middle of the extent (perspective).
    EXPECT_GT(square.getCentreX(), float(x0));
    EXPECT_LT(square.getCentreX(), float(x1));
    EXPECT_GT(square.getCentreY(), float(y0));
    EXPECT_LT(square.getCentreY(), float(y1));

    // The highlight's white brackets lie 4 pixels outside the square.
    testsupport::setPixelProjection();
    // The brackets frame a square whose side is the larger of the width and the height.
    float side = std::max(square.getWidth(), square.getHeight());
    square.drawHighlight(kGlWindowWidth / 3.0f, kGlWindowHeight / 50.0f);
    // This is the corner expected 4 pixels left of and below that square; a centre x of 330 and a
    // side of 40 give 330 - 20 - 4 = 306.
    int left = static_cast<int>(square.getCentreX() - side / 2 - 4);
    int bottom = static_cast<int>(square.getCentreY() - side / 2 - 4);
    bool white = false;
    // Looks for pure white 2 to 4 pixels right of that corner and within one row of it, allowing
    // for rounding.
    for (int dy = -1; dy <= 1 && !white; ++dy)
        for (int dx = 2; dx <= 4 && !white; ++dx) {
            auto p = testsupport::readPixel(left + dx, bottom + dy);
            white = p[0] == 255 && p[1] == 255 && p[2] == 255;
        }
    EXPECT_TRUE(white) << left << "," << bottom;
    // The bracket lies clear of the box: left + 2 is still left of the leftmost lit pixel.
    EXPECT_LT(left + 2, x0);
}

// Without a RecordingMission the box is still drawn, but no square is made.
TEST_F(TargetableGlTest, NoMissionNoSquare) {
    TestTargetable box(0, mesh_);
    box.setPosition(0, 0, 20);
    box.draw();
    int x0, y0, x1, y1;
    EXPECT_TRUE(litBounds(x0, y0, x1, y1));  // the model is drawn
    EXPECT_FALSE(box.getReticle().isVisible());
}

TEST_F(TargetableGlTest, SquareOnlyFromACockpitView) {
    testsupport::RecordingMission mission;
    TestTargetable box(0, mesh_);
    box.setPosition(0, 0, 20);
    Camera::setCurrent(ChaseCamera::getInstance());
    box.draw();
    EXPECT_FALSE(box.getReticle().isVisible());
    Camera::setCurrent(CockpitCamera::getInstance());
    box.draw();
    EXPECT_TRUE(box.getReticle().isVisible());
    // Out of view: the last square stays.
    Camera::setCurrent(ChaseCamera::getInstance());
    box.setPosition(0, 0, -50);
    box.draw();
    EXPECT_TRUE(box.getReticle().isVisible());
}

// After markDead, kinds 0 and 0x13 leave no pixels and no square, while 0x33 is still drawn with
// its square.
TEST_F(TargetableGlTest, DeadTable) {
    testsupport::RecordingMission mission;
    struct Case {
        int kind;
        bool drawn;
    } cases[] = {{0, false}, {0x13, false}, {0x33, true}};
    for (const auto& c : cases) {
        // Clearing the buffer means each case's lit-pixel check sees only its own draw.
        glClear(GL_COLOR_BUFFER_BIT);
        TestTargetable box(c.kind, mesh_);
        box.setPosition(0, 0, 20);
        box.markDead();
        box.draw();
        int x0, y0, x1, y1;
        EXPECT_EQ(litBounds(x0, y0, x1, y1), c.drawn) << c.kind;
        EXPECT_EQ(box.getReticle().isVisible(), c.drawn) << c.kind;
    }
}

TEST_F(TargetableGlTest, DebugDrawingAsksForThePlayer) {
    testsupport::RecordingMission mission;
    TestTargetable player;
    mission.setPlayer(&player);
    Settings::instance()->setDebugDraw(true);
    TestTargetable box(0, mesh_);
    box.setPosition(0, 0, 20);
    box.turnToward(Vec3(0, 0, 5));
    testing::internal::CaptureStdout();
    box.draw();
    std::string out = testing::internal::GetCapturedStdout();
    // Debug drawing goes off before any assertion, because the ASSERT below would return early and
    // leave the shared setting on for later tests.
    Settings::instance()->setDebugDraw(false);
    EXPECT_EQ(out.find("GL error"), std::string::npos) << out;
    ASSERT_FALSE(mission.calls().empty());
    EXPECT_EQ(mission.calls().front(), "getPlayer");
}

// A copy keeps the Mesh pointer, its collision model, its radius and the size the original had
// after setScale; with this centred mesh its world centre is its position.
TEST_F(TargetableGlTest, CopiesShareTheMesh) {
    TestTargetable a(0, mesh_);
    a.setScale(2, 2, 2);
    TestTargetable b(a);
    EXPECT_EQ(b.getMesh(), mesh_);
    EXPECT_EQ(b.getCollisionModel(), mesh_->getCollisionModel());
    EXPECT_FLOAT_EQ(b.getRadius(), mesh_->getRadius());
    EXPECT_EQ(b.getSize(), Vec3(2, 2, 2));
    b.setPosition(1, 2, 3);
    EXPECT_EQ(b.getWorldCenter(), Vec3(1, 2, 3));
}

TEST_F(TargetableGlTest, MeshBoundsWorldCentreAndMeshPoints) {
    // This mesh is left to TearDown's Mesh::deleteAll.
    Mesh* off = new Mesh("offcentre.mesh.bin", false);
    Object3d o(off);
    // The bounds come from the corners at +-1, while getCenter gives the stored centre.
    EXPECT_EQ(o.getBoundsMin(), Vec3(-1, -1, -1));
    EXPECT_EQ(o.getBoundsMax(), Vec3(1, 1, 1));
    EXPECT_EQ(o.getCenter(), Vec3(0, 0.5f, 1));
    o.setPosition(10, 0, 0);
    o.rotateBy(0, 90, 0);  // forward +x
    // Turning 90 degrees about y takes the local centre (0, 0.5, 1) to (1, 0.5, 0); adding the
    // position (10, 0, 0) gives (11, 0.5, 0).
    Vec3 c = o.getWorldCenter();
    EXPECT_NEAR(c.x, 11.0f, 1e-4f);
    EXPECT_NEAR(c.y, 0.5f, 1e-4f);
    EXPECT_NEAR(c.z, 0.0f, 1e-4f);
    MeshPoint point(off);
    point.setOffset(1, 2, 3);
    EXPECT_EQ(point.getMesh(), off);
    // The point's bounds are the mesh's +-1 bounds shifted by the offset: (1, 2, 3) + 1 = (2, 3,
    // 4) and (1, 2, 3) - 1 = (0, 1, 2).
    EXPECT_EQ(point.getMaxPoint(), Vec3(2, 3, 4));
    EXPECT_EQ(point.getMinPoint(), Vec3(0, 1, 2));
    MeshPoint copy(point);
    EXPECT_EQ(copy.getOffset(), Vec3(1, 2, 3));
}

}  // namespace

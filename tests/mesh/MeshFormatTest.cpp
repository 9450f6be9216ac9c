/*
 * Tests of the binary mesh format, the OBJ reader, and the OBJ-to-mesh converter with its
 * command-line tool. The first group encodes meshfixtures data, parses it back, and checks round
 * trips, accepted limits, and the offsets and messages of MeshFormatException; the catch blocks
 * show that this exception is also a FileNotFoundException. The OBJ group writes text files into a
 * TempDir for each test, reads them with readObjFile, and checks corners, index errors, material
 * library lookup and walkObj's visit order. The converter group turns read models into MeshBinData
 * and runs the tool to compare its output and exit codes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "core/Vec3.h"
#include "graphics/MeshBinFormat.h"
#include "graphics/MeshFile.h"
#include "graphics/ObjReader.h"
#include "graphics/ObjToMeshBin.h"
#include "tests/mesh/MalformedMeshes.h"
#include "tests/mesh/ToolRunner.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::TempDir;
using testsupport::writeFile;

// The name is only the file name that parse errors report.
MeshBinData parse(const std::string& bytes, const std::string& name = "test.mesh.bin") {
    return parseMeshBin(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), name);
}

TEST(MeshBinFormat, WriteReadWriteIsByteIdentical) {
    const std::string bytes = encodeMeshBin(meshfixtures::validMesh());
    // The encoding is exactly kEnd (294) bytes, which the offsets in MalformedMeshes.h rely on.
    ASSERT_EQ(bytes.size(), meshfixtures::kEnd);
    MeshBinData back = parse(bytes);
    EXPECT_EQ(back.radius, 2.5f);
    EXPECT_EQ(back.centre, Vec3(0.5f, 0.5f, 0.0f));
    EXPECT_EQ(back.size, Vec3(3.0f, 1.0f, 0.0f));
    EXPECT_EQ(back.textures, (std::vector<std::string>{"a.bmp", "b.bmp"}));
    EXPECT_EQ(back.faceCount, 2);
    ASSERT_EQ(back.records.size(), 3u);
    EXPECT_EQ(back.records[0].count, 3);
    EXPECT_EQ(back.records[1].count, 0);
    EXPECT_EQ(back.records[1].texture, 1);
    EXPECT_EQ(back.records[2].count, 4);
    EXPECT_EQ(back.records[2].corners[2].position, Vec3(2, 1, 0));
    EXPECT_EQ(back.records[2].corners[2].u, 1.0f);
    // Re-encoding the parsed data must give the same bytes, so parsing loses nothing the writer
    // stores.
    EXPECT_EQ(encodeMeshBin(back), bytes);
}

TEST(MeshBinFormat, LimitsThatStillHold) {
    struct Case {
        const char* name;
        MeshBinData mesh;
    };
    MeshBinData empty;
    empty.textures = {"only.bmp"};
    // Names of 79 and 0 bytes are accepted here; the malformed table refuses a length of 80.
    MeshBinData longest = meshfixtures::validMesh(std::string(79, 'x'), "");
    MeshBinData oddNormal = meshfixtures::validMesh();
    // Non-finite normals and texture coordinates are accepted, while the malformed table refuses a
    // NaN position.
    oddNormal.records[0].corners[1].normal = Vec3(NAN, INFINITY, 0);
    oddNormal.records[0].corners[1].u = NAN;
    const Case cases[] = {{"one texture, no faces", empty}, {"names of 79 and 0 bytes", longest},
                          {"normal and texture coordinate not finite", oddNormal}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = encodeMeshBin(c.mesh);
        MeshBinData back;
        ASSERT_NO_THROW(back = parse(bytes));
        EXPECT_EQ(back.textures, c.mesh.textures);
        EXPECT_EQ(encodeMeshBin(back), bytes);
    }
}

// Every broken file throws before any texture is asked for: the textures it
// names do not exist, so a load would end in a plain FileNotFoundException.
TEST(MeshBinFormat, MalformedFilesNameTheOffsetAndLoadNoTexture) {
    TempDir dir;
    // Changes the working directory, so the relative texture names a.bmp and b.bmp resolve inside
    // the empty temporary folder.
    testsupport::ScopedWorkingDir inDir(dir.path());  // where a.bmp and b.bmp do not exist
    const std::string file = dir.file("broken.mesh.bin");
    for (const meshfixtures::Malformed& c : meshfixtures::malformedMeshes()) {
        SCOPED_TRACE(c.name);
        writeFile(file, c.bytes);
        try {
            // Constructing the mesh parses the file and then loads its textures; a broken file
            // must throw before that loading starts.
            BinaryMeshFile mesh(file);
            ADD_FAILURE() << "no exception";
        } catch (const MeshFormatException& e) {
            EXPECT_EQ(e.getFileName(), file);
            // The expected offset is cast to the type getOffset returns; the limit text is printed
            // to help diagnose a mismatch.
            EXPECT_EQ(e.getOffset(), static_cast<long long>(c.offset)) << e.getLimit();
        } catch (const FileNotFoundException& e) {
            // Reaching a missing texture would mean the parser accepted this broken file.
            ADD_FAILURE() << "plain FileNotFoundException for " << e.getFileName();
        }
    }
    // The probe works: the intact file gets as far as its first texture.
    writeFile(file, encodeMeshBin(meshfixtures::validMesh()));
    try {
        // With the intact file, the first failure must be the missing a.bmp, which shows the probe
        // above can tell the two exceptions apart.
        BinaryMeshFile mesh(file);
        ADD_FAILURE() << "no exception";
    } catch (const MeshFormatException& e) {
        ADD_FAILURE() << e.getLimit();
    } catch (const FileNotFoundException& e) {
        EXPECT_EQ(e.getFileName(), "a.bmp");
    }
}

TEST(MeshBinFormat, FormatErrorsReachExistingCatchesAndSayWhere) {
    // Sets the switch's texture index to 7, while the file has only 2 textures.
    std::string bytes = meshfixtures::withInt(encodeMeshBin(meshfixtures::validMesh()), meshfixtures::kIndex1, 7);
    try {
        parse(bytes, "ship.mesh.bin");
        FAIL() << "no exception";
    } catch (const FileNotFoundException& e) {
        std::ostringstream out;
        e.print(out);
        EXPECT_EQ(out.str(), "Could not find file ship.mesh.bin (byte 158: texture index must be below 2, found 7)\n");
    }
}

TEST(MeshBinFormat, MissingFileIsNotFound) {
    TempDir dir;
    try {
        // The format catch comes first because that exception is also a FileNotFoundException and
        // would otherwise be caught below.
        readMeshBinFile(dir.file("none.mesh.bin"));
        FAIL() << "no exception";
    } catch (const MeshFormatException&) {
        FAIL() << "a missing file is no format error";
    } catch (const FileNotFoundException& e) {
        EXPECT_EQ(e.getFileName(), dir.file("none.mesh.bin"));
    }
}

// ------------------------------------------------------------------ OBJ files

class ObjFiles : public ::testing::Test {
protected:
    void SetUp() override { buildSqrtTables(); }
    // Writes text under name in the temporary folder and returns the full path; writing the same
    // name again overwrites the file.
    std::string obj(const std::string& text, const std::string& name = "model.obj") {
        writeFile(dir.file(name), text);
        return dir.file(name);
    }
    TempDir dir;
};

// Four positions, two texture coordinates and one normal, with no faces; each test appends its own
// faces.
const char kSquare[] =
    "v 0 0 0\nv 2 0 0\nv 2 1 0\nv 0 1 0\n"
    "vt 0.25 0.5\nvt 1 1\n"
    "vn 0 0 1\n";

TEST_F(ObjFiles, CornersWithoutTexcoordOrNormalReadAsZeroAndNone) {
    // Three faces: positions only, positions with normals, and positions with texture coordinates.
    ObjModel m = readObjFile(obj(std::string(kSquare) + "f 1 2 3\nf 1//1 2//1 3//1 4//1\nf 1/1 2/2 3/1\n"));
    std::vector<ObjDrawCorner> c;
    std::vector<const ObjElement*> faces;
    for (const ObjElement& e : m.elements) faces.push_back(&e);
    ASSERT_EQ(faces.size(), 3u);
    objCorners(m, *faces[0], c);
    EXPECT_EQ(c[1].position, Vec3(2, 0, 0));
    EXPECT_FALSE(c[1].hasNormal);
    EXPECT_EQ(c[1].u, 0.0f);
    EXPECT_EQ(c[1].v, 0.0f);
    // The same vector is reused; it must hold exactly this face's four corners afterwards.
    objCorners(m, *faces[1], c);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_TRUE(c[3].hasNormal);
    EXPECT_EQ(c[3].normal, Vec3(0, 0, 1));
    EXPECT_EQ(c[3].u, 0.0f);
    objCorners(m, *faces[2], c);
    EXPECT_EQ(c[0].u, 0.25f);
    EXPECT_EQ(c[0].v, 0.5f);
    EXPECT_EQ(c[1].u, 1.0f);
    EXPECT_FALSE(c[0].hasNormal);
}

TEST_F(ObjFiles, RelativeIndicesAndCrlfLinesRead) {
    // Negative indices count back from the end: -3 is the first of three vertices and -1 the last.
    // The lines end in CRLF.
    ObjModel m = readObjFile(obj("v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nvt 0.5 0.5\r\nf -3/-1 -2/-1 -1/-1\r\n"));
    ASSERT_EQ(m.elements.size(), 1u);
    std::vector<ObjDrawCorner> c;
    objCorners(m, m.elements[0], c);
    EXPECT_EQ(c[0].position, Vec3(0, 0, 0));
    EXPECT_EQ(c[2].position, Vec3(0, 1, 0));
    EXPECT_EQ(c[2].u, 0.5f);
}

TEST_F(ObjFiles, IndexOutsideItsArrayIsAFormatError) {
    // In order: position 5 of 4, texture coordinate 3 of 2, normal 2 of 1, position -5 reaching
    // before the first, and 0, which is below the first OBJ index 1.
    const char* faces[] = {"f 1 2 5\n", "f 1/3 2/1 3/1\n", "f 1//2 2//1 3//1\n", "f -5 2 3\n", "f 0 1 2\n"};
    for (const char* face : faces) {
        SCOPED_TRACE(face);
        // A valid first face is added, so every bad face is face 2 in the message.
        std::string file = obj(std::string(kSquare) + "f 1 2 3\n" + face);
        try {
            readObjFile(file);
            ADD_FAILURE() << "no exception";
        } catch (const MeshFormatException& e) {
            EXPECT_EQ(e.getFileName(), file);
            EXPECT_NE(e.getLimit().find("face 2"), std::string::npos) << e.getLimit();
        }
    }
}

TEST_F(ObjFiles, UnopenableFileSaysWhyAndIsNotFound) {
    testing::internal::CaptureStderr();
    EXPECT_THROW(readObjFile(dir.file("none.obj")), FileNotFoundException);
    std::string err = testing::internal::GetCapturedStderr();
    // Exactly one line on standard error: the path and the system's reason.
    EXPECT_EQ(err, dir.file("none.obj") + ": No such file or directory\n");
}

TEST_F(ObjFiles, MaterialLibraryRetriedWithMtlAppended) {
    writeFile(dir.file("hull.mtl"), "newmtl hull.bmp\nKd 1 1 1\n");
    writeFile(dir.file("plain"), "newmtl plain.bmp\n");
    struct Case {
        const char* line;
        std::string loaded;
    };
    // A name without .mtl is tried again with .mtl appended; a file that exists under the plain
    // name loads as it is.
    const Case cases[] = {{"mtllib hull\n", dir.file("hull.mtl")},
                          {"mtllib hull.mtl\n", dir.file("hull.mtl")},
                          {"mtllib plain\n", dir.file("plain")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ObjModel m = readObjFile(obj(std::string(c.line) + kSquare + "usemtl not-in-library.bmp\nf 1 2 3\n"));
        EXPECT_EQ(m.materialLibraries, std::vector<std::string>{c.loaded});
        ASSERT_TRUE(m.elements[0].isMaterial);
        // A usemtl name is kept even when no loaded library defines it.
        EXPECT_EQ(m.elements[0].material, "not-in-library.bmp");
    }
    testing::internal::CaptureStderr();
    ObjModel none = readObjFile(obj(std::string("mtllib absent\n") + kSquare + "usemtl x.bmp\nf 1 2 3\n"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              dir.file("model.obj") + ": material library absent: No such file or directory\n");
    EXPECT_TRUE(none.materialLibraries.empty());
    EXPECT_EQ(none.elements.size(), 2u);
}

// Material libraries come only from regular files inside the model's own
// folder; anything else is a missing library with one line on standard
// error, and never blocks.
TEST_F(ObjFiles, MaterialLibrariesOutsideTheFolderOrNotFilesAreMissing) {
    std::filesystem::create_directory(dir.file("models"));
    std::filesystem::create_directory(dir.file("models/sub"));
    writeFile(dir.file("outside.mtl"), "newmtl outside.bmp\n");
    writeFile(dir.file("models/hull.mtl"), "newmtl hull.bmp\n");
    // Two entries that would block or never end if read: a named pipe, and a link to an endless
    // device.
    ASSERT_EQ(mkfifo(dir.file("models/pipe.mtl").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.file("models/zero.mtl"));
    std::filesystem::create_directory(dir.file("models/folder.mtl"));
    struct Case {
        std::string library;
        std::string why;  // empty: the library loads
    } cases[] = {
        {dir.file("outside.mtl"), "outside the model's folder"},
        {"../outside.mtl", "outside the model's folder"},
        {"sub/../../outside.mtl", "outside the model's folder"},
        {"/dev/zero", "outside the model's folder"},
        {"pipe.mtl", "Not a regular file"},
        {"zero.mtl", "Not a regular file"},
        {"folder.mtl", "Is a directory"},
        {"sub/../hull.mtl", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        const std::string model = dir.file("models/model.obj");
        writeFile(model, "mtllib " + c.library + "\n" + kSquare + "usemtl hull.bmp\nf 1 2 3\n");
        testing::internal::CaptureStderr();
        // Reading the pipe or /dev/zero could block or run forever, so each read must finish
        // within a second.
        const auto start = std::chrono::steady_clock::now();
        ObjModel m = readObjFile(model);
        const auto took = std::chrono::steady_clock::now() - start;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_LT(took, std::chrono::seconds(1));
        EXPECT_EQ(m.elements.size(), 2u) << "the model itself still reads";
        if (c.why.empty()) {
            // The loaded path keeps the name as written, without collapsing sub/..; only this case
            // resolves inside models.
            EXPECT_EQ(m.materialLibraries, std::vector<std::string>{dir.file("models/sub/../hull.mtl")});
            EXPECT_EQ(err, "");
        } else {
            EXPECT_TRUE(m.materialLibraries.empty());
            EXPECT_EQ(err, model + ": material library " + c.library + ": " + c.why + "\n");
        }
    }
}

// Logs every visitor call in order, so a test can compare the sequence as strings.
struct Recorder : ObjVisitor {
    std::vector<std::string> events;
    void material(const std::string& name) override { events.push_back("use " + name); }
    void face(const ObjDrawCorner*, int n) override { events.push_back("face " + std::to_string(n)); }
};

TEST_F(ObjFiles, WalkKeepsFileOrderSkipsOtherSizesAndRepeatedMaterials) {
    ObjModel m = readObjFile(obj(std::string(kSquare) +
                                 "f 1 2 3\nusemtl a.bmp\nf 1 2 3 4\nusemtl a.bmp\nf 1 2\nf 1 2 3 4 1\n"
                                 "usemtl b.bmp\nf 2 3 4\nusemtl a.bmp\nf 1 2 3\n"));
    Recorder r;
    // Expected walk: triangle, a.bmp, quad, the repeated a.bmp skipped, the 2-corner and 5-corner
    // faces skipped, b.bmp, triangle, a.bmp, triangle.
    walkObj(m, r);
    EXPECT_EQ(r.events, (std::vector<std::string>{"face 3", "use a.bmp", "face 4", "use b.bmp", "face 3",
                                                  "use a.bmp", "face 3"}));
}

// ------------------------------------------------------------------ converter

TEST_F(ObjFiles, ConverterOpensATextureEntryPerMaterialChange) {
    ObjModel m = readObjFile(obj(std::string(kSquare) +
                                 "usemtl a.bmp\nf 1/1 2/2 3/1\nusemtl a.bmp\nf 1 2 3 4\nf 1 2\n"
                                 "usemtl b.bmp\nf 2 3 4\nusemtl a.bmp\nf 1//1 3//1 4//1\n"));
    MeshBinData d = convertObj(m, "model.obj");
    // Each material change opens a new texture entry even when the name returns, so a.bmp appears
    // twice.
    EXPECT_EQ(d.textures, (std::vector<std::string>{"a.bmp", "b.bmp", "a.bmp"}));
    EXPECT_EQ(d.faceCount, 4);
    std::vector<int> layout;
    // Switch records show up as negative texture indices: -1 and -2 mark the switches to the
    // second and third entries.
    for (const MeshRecord& r : d.records) layout.push_back(r.count == 0 ? -r.texture : r.count);
    EXPECT_EQ(layout, (std::vector<int>{3, 4, -1, 3, -2, 3}));
    EXPECT_EQ(d.records[0].corners[0].u, 0.25f);
    EXPECT_EQ(d.records[0].corners[1].u, 1.0f);
    // The OBJ's normal where it gives one, the face normal elsewhere.
    EXPECT_EQ(d.records[0].corners[0].normal, Vec3(0, 0, 1));
    EXPECT_EQ(d.records[5].corners[0].normal, Vec3(0, 0, 1));
    // Bounds grow from zero.
    EXPECT_EQ(d.size, Vec3(2, 1, 0));
    EXPECT_EQ(d.centre, Vec3(1, 0.5f, 0));
    EXPECT_NEAR(d.radius, 1.118034f, 1e-3f);
    const std::string bytes = encodeMeshBin(d);
    EXPECT_EQ(encodeMeshBin(parse(bytes)), bytes);
}

TEST_F(ObjFiles, ConverterFaceNormalFollowsWinding) {
    ObjModel m = readObjFile(obj("v 5 5 5\nv 5 7 5\nv 5 5 9\nusemtl a.bmp\nf 1 2 3\nf 1 3 2\n"));
    MeshBinData d = convertObj(m, "m.obj");
    // Edges (0, 2, 0) and (0, 0, 4) from the first vertex cross to (8, 0, 0), giving (1, 0, 0);
    // reversing the winding flips it.
    EXPECT_EQ(d.records[0].corners[2].normal, Vec3(1, 0, 0));
    EXPECT_EQ(d.records[1].corners[0].normal, Vec3(-1, 0, 0));
    // A model away from the origin still has the origin in its box.
    EXPECT_EQ(d.size, Vec3(5, 7, 9));
    EXPECT_EQ(d.centre, Vec3(2.5f, 3.5f, 4.5f));
}

TEST_F(ObjFiles, ConverterRefusesWhatTheFormatCannotHold) {
    const std::string longName(80, 'n');
    // Refused inputs: a face before any material, a material name of 80 bytes (from the LONG
    // placeholder), and no faces or materials at all.
    const char* bodies[] = {"f 1 2 3\nusemtl a.bmp\n", "usemtl a.bmp\nf 1 2 3\nusemtl LONG\nf 1 2 3\n", ""};
    for (const char* body : bodies) {
        std::string text = std::string(kSquare) + body;
        size_t at = text.find("LONG");
        if (at != std::string::npos) text.replace(at, 4, longName);
        SCOPED_TRACE(text);
        EXPECT_THROW(convertObj(readObjFile(obj(text)), "model.obj"), MeshFormatException);
    }
    EXPECT_NO_THROW(convertObj(readObjFile(obj(std::string(kSquare) + "usemtl " + std::string(79, 'n') + "\nf 1 2 3\n")),
                               "model.obj"));
}

TEST_F(ObjFiles, ToolWritesTheConvertersBytesAndRefusesCleanly) {
    std::string in = obj(std::string(kSquare) + "usemtl a.bmp\nf 1/1 2/2 3/1\nusemtl b.bmp\nf 1 2 3 4\n");
    std::string out = dir.file("model.mesh.bin");
    // Exit code 0, and the file holds exactly what the in-process converter encodes.
    ASSERT_EQ(meshfixtures::runTool({in, out}), 0);
    EXPECT_EQ(testsupport::readFile(out), encodeMeshBin(convertObj(readObjFile(in), in)));

    std::string refused = obj(std::string(kSquare) + "f 1 2 3\n", "refused.obj");
    testing::internal::CaptureStderr();
    EXPECT_EQ(meshfixtures::runTool({refused, dir.file("refused.mesh.bin")}), 1);
    EXPECT_EQ(meshfixtures::runTool({dir.file("none.obj"), dir.file("none.mesh.bin")}), 1);
    // Exit codes: 1 for a refused model or a missing input, and 2 when the output argument is
    // missing.
    EXPECT_EQ(meshfixtures::runTool({in}), 2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("face 1 comes before any material"), std::string::npos) << err;
    // A refused or failed run leaves no output file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("refused.mesh.bin")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.mesh.bin")));
}

// Positions and bounds that a float cannot hold: the tool refuses them as
// the game's reader would refuse its output, in one line, and writes nothing.
TEST_F(ObjFiles, ToolRefusesPositionsAndBoundsAFloatCannotHold) {
    struct Case {
        const char* name;
        const char* vertices;
        const char* why;
    } cases[] = {
        {"1e999", "v 1e999 0 0\nv 1 0 0\nv 0 1 0\n", "position is not finite"},
        {"-1e999", "v 0 0 0\nv 1 -1e999 0\nv 0 1 0\n", "position is not finite"},
        {"+-3e38 across the model", "v 3e38 0 0\nv -3e38 0 0\nv 0 1 0\n", "bounds overflow"},
        {"+-1e19: the extent's squared length overflows", "v 1e19 0 0\nv -1e19 0 0\nv 0 1 0\n", "bounds overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string in = obj(std::string(c.vertices) + "usemtl a.bmp\nf 1 2 3\n", "huge.obj");
        std::string out = dir.file("huge.mesh.bin");
        testing::internal::CaptureStderr();
        EXPECT_EQ(meshfixtures::runTool({in, out}), 1);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // Large bounds that a float holds still convert.
    std::string in = obj("v 1e18 0 0\nv -1e18 0 0\nv 0 1 0\nusemtl a.bmp\nf 1 2 3\n", "large.obj");
    EXPECT_EQ(meshfixtures::runTool({in, dir.file("large.mesh.bin")}), 0);
}

}  // namespace

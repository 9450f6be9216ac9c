/*
 * Builds the files the ship-file tests read: a box mesh encoded with the mesh-bin encoder, a tiny
 * 24-bit BMP, a copy of the effects settings and a two-entry weapons file, all written to a fresh
 * temporary folder that then becomes the working directory. SetUp and TearDown mirror each other:
 * both reset the distance and angle factors to 1 and empty the weapons factory, and TearDown also
 * frees images, meshes and textures so no test sees another test's data.
 */
#include "tests/shipfiles/ShipFileFixture.h"

#include <cstdint>

#include "core/Constants.h"
#include "graphics/MeshBinFormat.h"
#include "graphics/Mesh.h"
#include "graphics/TextureFactory.h"
#include "world/ship/Ship.h"
#include "world/ship/ShipXmlHandler.h"
#include "world/weapons/WeaponsFactory.h"

namespace shipfiletest {

namespace {

// Appends v as four little-endian bytes, low byte first, the order a BMP header uses; for example
// 54 becomes 36 00 00 00.
void putInt(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

std::string boxMeshBin(float h, const std::string& texture) {
    MeshBinData data;
    data.textures.push_back(texture);
    data.size = Vec3(2 * h, 2 * h, 2 * h);
    // The radius is the half-diagonal of the cube, h times the square root of 3, so a box with h 1
    // gets about 1.732.
    data.radius = h * 1.7320508f;
    // Six faces, each a quad with its corners in order around the normal.
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // u is any axis not parallel to the face normal: the y axis for the two x faces and the x
        // axis for all others.
        Vec3 u = std::abs(n.x) > 0.5f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
        // v = n × u is perpendicular to both, so u and v span the face plane and the corners built
        // from them lie on it.
        Vec3 v = n.cross(u);
        MeshRecord r;
        r.count = 4;
        const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i) {
            // Corner i is (n + su·u + sv·v)·h. For n (1,0,0), u (0,1,0) and h 1, corner 0 is
            // (1,-1,0) plus sv times v.
            r.corners[i].position = (n + u * su[i] + v * sv[i]) * h;
            r.corners[i].normal = n;
            // Texture coordinates are 1 on the positive side of each axis and 0 on the negative,
            // so the texture covers each face once.
            r.corners[i].u = su[i] > 0 ? 1.0f : 0.0f;
            r.corners[i].v = sv[i] > 0 ? 1.0f : 0.0f;
        }
        data.records.push_back(r);
    }
    // Set to match the six records pushed above.
    data.faceCount = 6;
    return encodeMeshBin(data);
}

std::string smallBmp() {
    std::string s = "BM";
    // A row holds 2 pixels of 3 bytes, 6 bytes, padded to 8 because BMP rows are aligned to 4
    // bytes; two rows make 16 bytes of pixel data.
    const uint32_t pixels = 2 * 8;  // two rows of 6 bytes padded to 8
    // Total file size: the 54-byte header (14 file bytes plus a 40-byte info block) and the 16
    // pixel bytes.
    putInt(s, 54 + pixels);
    putInt(s, 0);
    putInt(s, 54);
    // From here on the 40-byte info block: its size, then width 2 and height 2.
    putInt(s, 40);
    putInt(s, 2);
    putInt(s, 2);
    // Two 16-bit fields: 1 plane and 24 bits per pixel.
    s.push_back(1), s.push_back(0), s.push_back(24), s.push_back(0);
    putInt(s, 0);
    putInt(s, pixels);
    putInt(s, 2835), putInt(s, 2835), putInt(s, 0), putInt(s, 0);
    for (int row = 0; row < 2; ++row) {
        // 0x80 in all three channels of both pixels gives the grey image, followed by the two
        // padding bytes.
        s.append(6, static_cast<char>(0x80));
        s.append(2, '\0');
    }
    return s;
}

void ShipFileTest::SetUp() {
    // The GL base fixture is set up first because loading meshes and textures later needs it.
    testsupport::GlTest::SetUp();
    dir_ = std::make_unique<testsupport::TempDir>();
    testsupport::writeFile(dir_->file("box.mesh.bin"), boxMeshBin(1.0f, "t.bmp"));
    for (const char* image : {"t.bmp", "thruster.bmp", "thrusterp.bmp"})
        testsupport::writeFile(dir_->file(image), smallBmp());
    testsupport::writeFile(dir_->file("settings.xml"),
                           testsupport::readFile(testsupport::dataPath("effects/settings.xml")));
    testsupport::writeFile(dir_->file("weapons.xml"),
                           "<?xml version=\"1.0\"?>\n"
                           "<weaponsfile numweapons=\"2\">\n"
                           "<gun name=\"Pulse\" mesh=\"box.mesh.bin\" range=\"500\" damage=\"5\" refire_delay=\"200\" energy=\"1\" sound=\"0\">\n"
                           "<speeds velocity=\"300\"/>\n"
                           "</gun>\n"
                           "<missile name=\"Sting\" mesh=\"box.mesh.bin\" range=\"800\" damage=\"30\" locktime=\"1000\" sound=\"0\" lifetime=\"5000\" viewcone=\"30\">\n"
                           "<speeds velocity=\"120\"/>\n"
                           "</missile>\n"
                           "</weaponsfile>\n");
    // The working directory moves only after every file is written, so the readers' relative names
    // like "box.mesh.bin" resolve inside the temporary folder.
    cwd_ = std::make_unique<testsupport::ScopedWorkingDir>(dir_->path());
    distanceFactor = 1.0f;
    angleFactor = 1.0f;
    // Emptied here so the first weapon lookup in a test reads this folder's "weapons.xml" and not
    // a list cached by an earlier test.
    weaponsfactory::destroy();
}

void ShipFileTest::TearDown() {
    weaponsfactory::destroy();
    ShipFileAssets::freeImages();
    Mesh::deleteAll();
    freeAllTextures();
    distanceFactor = 1.0f;
    angleFactor = 1.0f;
    // The working directory is restored before the temporary folder is deleted, so the process is
    // never left inside a removed folder.
    cwd_.reset();
    dir_.reset();
    testsupport::GlTest::TearDown();
}

void ShipFileTest::writeShip(const std::string& name, const std::string& body,
                             const std::string& shipAttributes) {
    // Uses CRLF line endings in the wrapper, so the reader is exercised on CRLF input around
    // bodies that use plain LF.
    testsupport::writeFile(dir_->file(name), "<?xml version=\"1.0\"?>\r\n<shipfile " + shipAttributes +
                                                 ">\r\n" + body + "</shipfile>\r\n");
}

// Returns the ship the handler created as a unique_ptr, so the test owns it and it is freed when
// the test ends.
std::unique_ptr<ship> ShipFileTest::build(const std::string& name) {
    ShipXmlHandler reader(name);
    return std::unique_ptr<ship>(reader.createShip());
}

}  // namespace shipfiletest

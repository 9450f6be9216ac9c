// libFuzzer entry for the ship-file reader: any bytes either read or throw
// one of the data-file exceptions; nothing crashes or leaks. The reader runs
// in a folder of its own with a fixed weapons file (gun 0, gun 1, missile 2,
// whose models are absent), a good mesh, a cut-short mesh and a picture, and
// with headless assets: meshes are read and checked but not compiled, so no
// GL context is needed.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "core/Exceptions.h"
#include "core/Vec3.h"
#include "graphics/MeshBinFormat.h"
#include "graphics/ObjReader.h"
#include "tests/fuzz/FuzzFolder.h"
#include "world/ship/ShipXmlHandler.h"
#include "world/weapons/WeaponsFactory.h"

namespace {

class HeadlessAssets : public ShipFileAssets {
public:
    Mesh* loadMesh(const std::string& fileName) override {
        const std::string bin = ".mesh.bin";
        if (fileName.size() >= bin.size() && fileName.compare(fileName.size() - bin.size(), bin.size(), bin) == 0)
            readMeshBinFile(fileName);
        else
            readObjFile(fileName);
        return nullptr;
    }
    ScreenImage* loadImage(const std::string&) override { return nullptr; }
    Thruster* makeThruster(Vec3, float, float) override { return nullptr; }
};

void write(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
}

// A box with one texture, as ".mesh.bin" bytes.
std::string boxMesh() {
    MeshBinData data;
    data.textures.push_back("t.bmp");
    data.size = Vec3(2, 2, 2);
    data.radius = 1.7f;
    MeshRecord r;
    r.count = 3;
    r.corners[0].position = Vec3(-1, -1, 1);
    r.corners[1].position = Vec3(1, -1, 1);
    r.corners[2].position = Vec3(0, 1, 1);
    data.records.push_back(r);
    data.faceCount = 1;
    return encodeMeshBin(data);
}

// Once per process: the folder, its files and the assets.
void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    buildSqrtTables();
    fuzzsupport::enterFuzzFolder("ship_file_fuzz");
    write("weapons.xml",
          "<weaponsfile numweapons=\"3\">\n"
          "<gun name=\"A\" mesh=\"none.mesh.bin\" range=\"100\" damage=\"1\" refire_delay=\"100\" sound=\"0\">\n"
          "</gun>\n"
          "<gun name=\"B\" mesh=\"none.mesh.bin\" range=\"100\" damage=\"1\" refire_delay=\"100\" sound=\"0\">\n"
          "</gun>\n"
          "<missile name=\"C\" mesh=\"none.mesh.bin\" range=\"100\" damage=\"1\" sound=\"0\">\n"
          "</missile>\n"
          "</weaponsfile>\n");
    const std::string box = boxMesh();
    write("box.mesh.bin", box);
    write("short.mesh.bin", box.substr(0, box.size() - 5));
    write("t.bmp", "BM");
    static HeadlessAssets assets;
    ShipFileAssets::install(&assets);
    weaponsfactory::instance();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    write("fuzz.ship.xml", std::string(reinterpret_cast<const char*>(data), size));
    try {
        ShipXmlHandler reader("fuzz.ship.xml");
    } catch (const FileNotFoundException&) {
        // Also DataFileException and MeshFormatException.
    } catch (const OutOfBoundsException&) {
    }
    return 0;
}

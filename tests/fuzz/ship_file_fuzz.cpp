// libFuzzer entry for the ship-file reader: any bytes either read or throw
// one of the data-file exceptions; nothing crashes or leaks. The reader runs
// in a folder of its own with a fixed weapons file (gun 0, gun 1, missile 2,
// whose models are absent), a good mesh, a cut-short mesh and a picture, and
// with headless assets: meshes are read and checked but not compiled, so no
// GL context is needed.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Exceptions.h"
#include "core/Vec3.h"
#include "graphics/MeshBinFormat.h"
#include "graphics/ObjReader.h"
#include "tests/fuzz/FuzzAssets.h"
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

// Once per process: the folder, its files and the assets.
void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    buildSqrtTables();
    fuzzsupport::enterFuzzFolder("ship_file_fuzz");
    fuzzsupport::writeBytes("weapons.xml",
          "<weaponsfile numweapons=\"3\">\n"
          "<gun name=\"A\" mesh=\"none.mesh.bin\" range=\"100\" damage=\"1\" refire_delay=\"100\" sound=\"0\">\n"
          "</gun>\n"
          "<gun name=\"B\" mesh=\"none.mesh.bin\" range=\"100\" damage=\"1\" refire_delay=\"100\" sound=\"0\">\n"
          "</gun>\n"
          "<missile name=\"C\" mesh=\"none.mesh.bin\" range=\"100\" damage=\"1\" sound=\"0\">\n"
          "</missile>\n"
          "</weaponsfile>\n");
    const std::string box = fuzzsupport::boxMesh();
    fuzzsupport::writeBytes("box.mesh.bin", box);
    fuzzsupport::writeBytes("short.mesh.bin", box.substr(0, box.size() - 5));
    fuzzsupport::writeBytes("t.bmp", "BM");
    static HeadlessAssets assets;
    ShipFileAssets::install(&assets);
    weaponsfactory::instance();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    fuzzsupport::writeBytes("fuzz.ship.xml", std::string(reinterpret_cast<const char*>(data), size));
    try {
        ShipXmlHandler reader("fuzz.ship.xml");
    } catch (const FileNotFoundException&) {
        // Also DataFileException and MeshFormatException.
    } catch (const OutOfBoundsException&) {
    }
    return 0;
}

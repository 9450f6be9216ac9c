// Writes the fuzzing seeds into a folder: the converter's output for a few
// OBJ models and every case of the malformed-file table.

#include <fstream>
#include <iostream>
#include <string>

#include "core/Vec3.h"
#include "graphics/ObjReader.h"
#include "graphics/ObjToMeshBin.h"
#include "tests/mesh/MalformedMeshes.h"

namespace {

// Writes the bytes exactly, in binary mode, replacing any file of that name.
void put(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Two OBJ texts. The first is a square whose faces mix full v/vt/vn indices with bare ones, switch
// material and include a quad. The second is a cube of six quads sharing one material.
const char* const kModels[] = {
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 1\nvn 0 0 1\n"
    "usemtl hull.bmp\nf 1/1/1 2/2/1 3/1/1\nusemtl wing.bmp\nf 1 2 3 4\nusemtl hull.bmp\nf 4 3 2\n",
    "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
    "usemtl box.bmp\nf 1 2 3 4\nf 5 8 7 6\nf 1 5 6 2\nf 2 6 7 3\nf 3 7 8 4\nf 5 1 4 8\n",
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: mesh_bin_seeds <folder>" << std::endl;
        return 2;
    }
    buildSqrtTables();
    const std::string folder = argv[1];
    int n = 0;
    for (const char* model : kModels) {
        // The OBJ text goes to a file because the reader takes a path, and it is removed
        // afterwards so only seed files stay in the folder.
        const std::string obj = folder + "/model" + std::to_string(n) + ".obj.txt";
        put(obj, model);
        // n is read for the OBJ name above before it is counted here, so model0.obj.txt becomes
        // converted0.mesh.bin.
        put(folder + "/converted" + std::to_string(n++) + ".mesh.bin", encodeMeshBin(convertObj(readObjFile(obj), obj)));
        std::remove(obj.c_str());
    }
    put(folder + "/valid.mesh.bin", encodeMeshBin(meshfixtures::validMesh()));
    int i = 0;
    for (const meshfixtures::Malformed& c : meshfixtures::malformedMeshes())
        put(folder + "/malformed" + std::to_string(i++) + ".mesh.bin", c.bytes);
    // The count is the converted models, plus the one valid mesh, plus each malformed case.
    std::cout << "Wrote " << n + 1 + i << " seeds" << std::endl;
    return 0;
}

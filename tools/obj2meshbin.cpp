// obj2meshbin <in.obj> <out.mesh.bin>: converts a Wavefront OBJ model (with
// one texture file per material, named by the material) to the game's binary
// mesh format.

#include <exception>
#include <iostream>
#include <string>

#include "core/Exceptions.h"
#include "core/SafeWrite.h"
#include "core/Vec3.h"
#include "graphics/MeshBinFormat.h"
#include "graphics/ObjReader.h"
#include "graphics/ObjToMeshBin.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: obj2meshbin <in.obj> <out.mesh.bin>" << std::endl;
        return 2;
    }
    buildSqrtTables();
    const std::string in = argv[1], out = argv[2];
    std::string bytes;
    try {
        bytes = encodeMeshBin(convertObj(readObjFile(in), in));
        // Whatever the game's reader would refuse is refused here.
        parseMeshBin(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), in);
    } catch (const MeshFormatException& e) {
        std::cerr << "obj2meshbin: " << in << ": " << e.getLimit() << std::endl;
        return 1;
    } catch (const FileNotFoundException& e) {
        std::cerr << "obj2meshbin: cannot read " << e.getFileName() << std::endl;
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "obj2meshbin: " << in << ": " << e.what() << std::endl;
        return 1;
    } catch (...) {
        std::cerr << "obj2meshbin: " << in << ": conversion failed" << std::endl;
        return 1;
    }
    if (!safeWriteFile(out, [&](std::ostream& o) { o.write(bytes.data(), std::streamsize(bytes.size())); })) {
        std::cerr << "obj2meshbin: cannot write " << out << std::endl;
        return 1;
    }
    return 0;
}

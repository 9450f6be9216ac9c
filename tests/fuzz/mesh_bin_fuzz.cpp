// libFuzzer entry for the ".mesh.bin" reader: any bytes either parse or throw
// MeshFormatException; what parses writes back byte for byte and makes a
// collision model that answers queries.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Exceptions.h"
#include "graphics/MeshBinFormat.h"
#include "platform/collision/CollisionModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MeshBinData mesh;
    try {
        mesh = parseMeshBin(data, size, "fuzz.mesh.bin");
    } catch (const MeshFormatException& e) {
        if (e.getOffset() < 0 || static_cast<size_t>(e.getOffset()) > size) __builtin_trap();
        return 0;
    }
    const std::string again = encodeMeshBin(mesh);
    if (again.size() != size || again.compare(0, size, reinterpret_cast<const char*>(data), size) != 0)
        __builtin_trap();

    collision::CollisionModel model;
    for (const MeshRecord& r : mesh.records) {
        if (r.count == 0) continue;
        const Vec3& a = r.corners[0].position;
        for (int i = 1; i + 1 < r.count; ++i) {
            const Vec3& b = r.corners[i].position;
            const Vec3& c = r.corners[i + 1].position;
            model.addTriangle(a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z);
        }
    }
    model.finalize();
    const float centre[3] = {mesh.centre.x, mesh.centre.y, mesh.centre.z};
    volatile bool hit = model.sphereCollision(centre, mesh.radius);
    hit = model.collision(model);
    (void)hit;
    return 0;
}

/*
 * Reads a Wavefront OBJ file into an ObjModel through tinyobjloader's callback interface, and
 * walks the result for drawing. The callbacks append vertices, normals, flat u, v pairs and a list
 * of faces and material changes. Each corner's indices are resolved at the moment its face is
 * read. Material libraries are read by LibraryReader, and only from inside the OBJ file's folder.
 * After loading, readObjFile checks every corner index against its table, so objCorners and
 * walkObj index the tables without further checks.
 */
#include "graphics/ObjReader.h"

#include <iostream>
#include <map>
#include <sstream>

#include <tiny_obj_loader.h>

#include "core/Exceptions.h"
#include "platform/RegularFile.h"

namespace {

struct Reading {
    ObjModel model;
    bool failed = false;
    std::string failure;
};

// OBJ indices count from 1; negative ones count back from the latest entry;
// 0 means the corner gives none.
int resolve(int raw, size_t count) {
    if (raw > 0) return raw - 1;
    // Negative indices count back from the entries read so far, which is why onFace resolves them
    // at once. With 5 vertices, -1 gives 4 and 3 gives 2. Results out of range, such as -7 giving
    // -2, are kept and then rejected by readObjFile's check.
    if (raw < 0) return int(count) + raw;
    return -1;
}

void onVertex(void* user, tinyobj::real_t x, tinyobj::real_t y, tinyobj::real_t z, tinyobj::real_t) {
    static_cast<Reading*>(user)->model.vertices.emplace_back(float(x), float(y), float(z));
}

void onNormal(void* user, tinyobj::real_t x, tinyobj::real_t y, tinyobj::real_t z) {
    static_cast<Reading*>(user)->model.normals.emplace_back(float(x), float(y), float(z));
}

void onTexcoord(void* user, tinyobj::real_t u, tinyobj::real_t v, tinyobj::real_t) {
    auto& t = static_cast<Reading*>(user)->model.texcoords;
    t.push_back(float(u));
    t.push_back(float(v));
}

void onFace(void* user, tinyobj::index_t* indices, int count) {
    ObjModel& m = static_cast<Reading*>(user)->model;
    ObjElement e;
    e.corners.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        ObjCorner c;
        c.vertex = resolve(indices[i].vertex_index, m.vertices.size());
        // Texture coordinates are stored as flat u, v pairs, so their count is half the vector's
        // size.
        c.texcoord = resolve(indices[i].texcoord_index, m.texcoords.size() / 2);
        c.normal = resolve(indices[i].normal_index, m.normals.size());
        e.corners.push_back(c);
    }
    m.elements.push_back(std::move(e));
}

void onMaterial(void* user, const char* name, int) {
    ObjElement e;
    e.isMaterial = true;
    e.material = name;
    static_cast<Reading*>(user)->model.elements.push_back(std::move(e));
}

// A material library name as a path inside the model's own folder: relative,
// and no ".." that climbs out of the folder. False for any other name.
bool insideModelFolder(const std::string& name) {
    // An absolute name is refused outright; any other name is walked one segment at a time,
    // tracking how deep below the folder it reaches.
    if (name.empty() || name[0] == '/') return false;
    int depth = 0;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part == "..") {
            // For "a/../b.mtl" the depth goes 1, 0, 1 and the name is accepted; for "../b.mtl" it
            // drops to -1 at once and the name is refused.
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

// Material libraries beside the OBJ file, as named and then with ".mtl"
// appended. Only regular files inside the model's folder are read; any other
// name is a missing library, reported in one line on standard error.
class LibraryReader : public tinyobj::MaterialReader {
public:
    LibraryReader(const std::string& objFile, const std::string& folder, std::vector<std::string>& loaded)
        : objFile_(objFile), folder_(folder), loaded_(loaded) {}
    bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* names, std::string* warn, std::string* err) override {
        if (!insideModelFolder(name)) {
            std::cerr << objFile_ << ": material library " << name << ": outside the model's folder" << std::endl;
            return false;
        }
        std::string why;  // of the name as written
        for (const std::string& candidate : {folder_ + name, folder_ + name + ".mtl"}) {
            std::string text;
            // Only the first failure, for the name as written, is kept, so the message below
            // explains that name rather than the ".mtl" form.
            if (!readRegularFile(candidate, text, why.empty() ? &why : nullptr)) continue;
            std::istringstream in(text);
            tinyobj::LoadMtl(names, materials, &in, warn, err);
            // Each library actually read is recorded by its full path in the model's
            // materialLibraries.
            loaded_.push_back(candidate);
            return true;
        }
        std::cerr << objFile_ << ": material library " << name << ": " << why << std::endl;
        return false;
    }

private:
    std::string objFile_;
    std::string folder_;
    std::vector<std::string>& loaded_;
};

}  // namespace

ObjModel readObjFile(const std::string& fileName) {
    std::string text, why;
    if (!readRegularFile(fileName, text, &why)) {
        std::cerr << fileName << ": " << why << std::endl;
        throw FileNotFoundException(fileName);
    }
    std::istringstream in(text);
    size_t slash = fileName.find_last_of('/');
    // Keeps the trailing '/', so folder + name is a path; with no '/' the folder is empty and
    // libraries are looked up relative to the working directory.
    std::string folder = slash == std::string::npos ? "" : fileName.substr(0, slash + 1);

    Reading reading;
    LibraryReader libraries(fileName, folder, reading.model.materialLibraries);
    tinyobj::callback_t calls;
    calls.vertex_cb = onVertex;
    calls.normal_cb = onNormal;
    calls.texcoord_cb = onTexcoord;
    calls.index_cb = onFace;
    calls.usemtl_cb = onMaterial;
    std::string warn, err;
    tinyobj::LoadObjWithCallback(in, calls, &reading, &libraries, &warn, &err);

    ObjModel& m = reading.model;
    int faceNumber = 0;
    for (const ObjElement& e : m.elements) {
        if (e.isMaterial) continue;
        ++faceNumber;
        for (size_t i = 0; i < e.corners.size(); ++i) {
            const ObjCorner& c = e.corners[i];
            // A vertex index is required; a texture coordinate or normal index may be -1, meaning
            // the corner gives none.
            auto check = [&](int index, size_t count, const char* what, bool optional) {
                if ((optional && index == -1) || (index >= 0 && size_t(index) < count)) return;
                // No byte offset applies, so -1 is passed. The message counts faces only and uses
                // OBJ's 1-based numbers; for example, a resolved vertex index of 8 with 8 vertices
                // gives "face 3 corner 2: vertex index outside 1..8".
                throw MeshFormatException(fileName, -1,
                                          "face " + std::to_string(faceNumber) + " corner " + std::to_string(i + 1) +
                                              ": " + what + " index outside 1.." + std::to_string(count));
            };
            check(c.vertex, m.vertices.size(), "vertex", false);
            check(c.texcoord, m.texcoords.size() / 2, "texture coordinate", true);
            check(c.normal, m.normals.size(), "normal", true);
        }
    }
    return std::move(reading.model);
}

void objCorners(const ObjModel& m, const ObjElement& face, std::vector<ObjDrawCorner>& out) {
    out.clear();
    for (const ObjCorner& c : face.corners) {
        ObjDrawCorner d;
        d.position = m.vertices[size_t(c.vertex)];
        if (c.normal >= 0) {
            d.normal = m.normals[size_t(c.normal)];
            d.hasNormal = true;
        }
        if (c.texcoord >= 0) {
            d.u = m.texcoords[2 * size_t(c.texcoord)];
            d.v = m.texcoords[2 * size_t(c.texcoord) + 1];
        }
        out.push_back(d);
    }
}

void walkObj(const ObjModel& m, ObjVisitor& visitor) {
    std::string current;  // no material yet: the empty name
    std::vector<ObjDrawCorner> corners;
    for (const ObjElement& e : m.elements) {
        if (e.isMaterial) {
            // A repeated usemtl of the current name makes no call, and neither does one naming the
            // empty string before any other material.
            if (e.material != current) {
                current = e.material;
                visitor.material(current);
            }
            continue;
        }
        // Only triangles and quads are reported; other faces are still outlined by
        // ObjMeshFile::drawColored.
        if (e.corners.size() != 3 && e.corners.size() != 4) continue;
        objCorners(m, e, corners);
        // The corner buffer is reused for the next face, so the pointer is only valid during this
        // call.
        visitor.face(corners.data(), int(corners.size()));
    }
}

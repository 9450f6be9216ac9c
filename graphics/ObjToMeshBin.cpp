/*
 * Turns an OBJ model into mesh data by walking it with a Converter visitor. walkObj reports
 * materials and faces of 3 or 4 corners in file order; the converter appends texture names, switch
 * records and face records to the output while widening the bounds. convertObj then checks that at
 * least one material appeared and calls finish to derive size, centre and radius. Converter holds
 * references to the output and the file name, so it must not outlive convertObj's locals, and
 * finish must come after the whole walk because it reads the bounds gathered over every face.
 */
#include "graphics/ObjToMeshBin.h"

#include <cmath>

#include "core/Exceptions.h"
#include "graphics/MeshFile.h"

namespace {

class Converter : public ObjVisitor {
public:
    Converter(MeshBinData& out, const std::string& file) : out_(out), file_(file) {}

    void material(const std::string& name) override {
        if (name.size() > size_t(MESH_NAME_MAX))
            throw MeshFormatException(file_, -1, "material name \"" + name + "\" is longer than " +
                                                     std::to_string(MESH_NAME_MAX) + " bytes");
        // Every reported material becomes a new texture entry, even a name used earlier; the walk
        // only leaves out a repeat of the material already in force.
        out_.textures.push_back(name);
        // The first material needs no switch record. Each later one adds a record with zero
        // corners whose texture is the new entry's index; for example, the third material gives
        // texture 2.
        if (out_.textures.size() > 1) {
            MeshRecord r;
            r.count = 0;
            r.texture = int(out_.textures.size() - 1);
            out_.records.push_back(r);
        }
    }

    void face(const ObjDrawCorner* c, int n) override {
        ++faces_;
        if (out_.textures.empty())
            throw MeshFormatException(file_, -1, "face " + std::to_string(faces_) + " comes before any material");
        // The face normal uses the first three corners only. It is the cross product of the two
        // edges from corner 0, normalised, so a fourth corner never affects it. A degenerate face,
        // such as three collinear points, has length 0 and gets the zero vector.
        Vec3 normal = (c[1].position - c[0].position).cross(c[2].position - c[0].position);
        float length = std::sqrt(normal.dot(normal));
        normal = length > 0.0f ? normal * (1.0f / length) : Vec3();
        MeshRecord r;
        r.count = n;
        for (int i = 0; i < n; ++i) {
            const Vec3& p = c[i].position;
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                throw MeshFormatException(file_, -1, "face " + std::to_string(faces_) + " corner " +
                                                         std::to_string(i + 1) + ": position is not finite");
            r.corners[i].position = c[i].position;
            // A corner with its own normal keeps it; any other corner takes the face normal.
            r.corners[i].normal = c[i].hasNormal ? c[i].normal : normal;
            r.corners[i].u = c[i].u;
            r.corners[i].v = c[i].v;
            // The bounds grow with MeshFile's lowerTo and raiseTo, starting from the
            // zero-initialised min_ and max_.
            min_ = Vec3(MeshFile::lowerTo(min_.x, c[i].position.x), MeshFile::lowerTo(min_.y, c[i].position.y),
                        MeshFile::lowerTo(min_.z, c[i].position.z));
            max_ = Vec3(MeshFile::raiseTo(max_.x, c[i].position.x), MeshFile::raiseTo(max_.y, c[i].position.y),
                        MeshFile::raiseTo(max_.z, c[i].position.z));
        }
        out_.records.push_back(r);
        // Only faces are counted; material switch records are not.
        ++out_.faceCount;
    }

    // The bounds in float arithmetic: an extent, centre or radius that
    // overflows refuses the model, as the game's reader would.
    void finish() {
        meshBounds(min_, max_, out_.size, out_.centre, out_.radius);
        const Vec3& s = out_.size;
        const Vec3& m = out_.centre;
        bool finite = std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z) && std::isfinite(m.x) &&
                      std::isfinite(m.y) && std::isfinite(m.z) && std::isfinite(s.dot(s)) &&
                      std::isfinite(out_.radius);
        if (!finite) throw MeshFormatException(file_, -1, "the model's bounds overflow a float");
    }

private:
    MeshBinData& out_;
    // This is only a reference, so the caller's string must outlive the converter.
    const std::string& file_;
    int faces_ = 0;
    Vec3 min_;  // from zero, as MeshFile keeps them
    Vec3 max_;
};

}  // namespace

MeshBinData convertObj(const ObjModel& model, const std::string& fileName) {
    MeshBinData out;
    Converter converter(out, fileName);
    walkObj(model, converter);
    // Reached only by a model without faces, because a face before any material has already
    // thrown.
    if (out.textures.empty())
        throw MeshFormatException(fileName, -1, "no material: a mesh needs at least one texture");
    converter.finish();
    return out;
}

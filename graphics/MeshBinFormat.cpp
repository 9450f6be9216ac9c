/*
 * Reads, checks and writes the .mesh.bin model format. parseMeshBin walks the bytes with a Cursor,
 * which decodes little-endian ints and floats. The Cursor throws MeshFormatException with a
 * field's byte offset before any read could pass the end. Counts taken from the file are checked
 * against the bytes left before anything is reserved or resized. The switch count and trailing
 * bytes are checked after all records are read. encodeMeshBin writes the same fields in the same
 * order with putInt, putFloat and putVec3.
 */
#include "graphics/MeshBinFormat.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/Exceptions.h"
#include "platform/RegularFile.h"

namespace {

// Reads little-endian fields and never steps past the end.
class Cursor {
public:
    Cursor(const unsigned char* bytes, size_t size, const std::string& file)
        : bytes_(bytes), size_(size), file_(file) {}

    size_t offset() const { return pos_; }
    size_t remaining() const { return size_ - pos_; }

    [[noreturn]] void fail(size_t at, const std::string& limit) const {
        throw MeshFormatException(file_, static_cast<long long>(at), limit);
    }

    void need(size_t n, const char* what) const {
        if (remaining() < n)
            fail(pos_, std::string("file ends at byte ") + std::to_string(size_) + " inside " + what);
    }

    int32_t readInt(const char* what) {
        need(4, what);
        // Built byte by byte, so the result is little-endian on any host; memcpy then gives the
        // signed value without an overflowing cast.
        uint32_t u = uint32_t(bytes_[pos_]) | uint32_t(bytes_[pos_ + 1]) << 8 |
                     uint32_t(bytes_[pos_ + 2]) << 16 | uint32_t(bytes_[pos_ + 3]) << 24;
        pos_ += 4;
        int32_t v;
        std::memcpy(&v, &u, 4);
        return v;
    }

    float readFloat(const char* what, bool mustBeFinite) {
        // The offset is taken before readInt moves past the field, so a non-finite value is
        // reported where it starts.
        size_t at = pos_;
        int32_t bits = readInt(what);
        float f;
        std::memcpy(&f, &bits, 4);
        if (mustBeFinite && !std::isfinite(f)) fail(at, std::string(what) + " must be finite");
        return f;
    }

    Vec3 readVec3(const char* what, bool mustBeFinite) {
        float x = readFloat(what, mustBeFinite);
        float y = readFloat(what, mustBeFinite);
        float z = readFloat(what, mustBeFinite);
        return Vec3(x, y, z);
    }

    const unsigned char* take(size_t n, const char* what) {
        need(n, what);
        const unsigned char* p = bytes_ + pos_;
        pos_ += n;
        return p;
    }

private:
    const unsigned char* bytes_;
    size_t size_;
    size_t pos_ = 0;
    // Held by reference, so the name must outlive the cursor, as parseMeshBin's argument does.
    const std::string& file_;
};

// Smallest records: a switch is 8 bytes, a triangle 4 + 3 x 32.
constexpr size_t kMinRecordBytes = 8;
constexpr size_t kCornerBytes = 32;

void putInt(std::string& out, int32_t v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    // Lowest byte first, the order Cursor::readInt expects.
    for (int i = 0; i < 4; ++i) out.push_back(char((u >> (8 * i)) & 0xff));
}

void putFloat(std::string& out, float f) {
    int32_t v;
    std::memcpy(&v, &f, 4);
    putInt(out, v);
}

void putVec3(std::string& out, const Vec3& v) {
    putFloat(out, v.x);
    putFloat(out, v.y);
    putFloat(out, v.z);
}

}  // namespace

MeshBinData parseMeshBin(const unsigned char* bytes, size_t size, const std::string& fileName) {
    Cursor in(bytes, size, fileName);
    MeshBinData mesh;
    mesh.radius = in.readFloat("radius", true);
    mesh.centre = in.readVec3("centre", true);
    mesh.size = in.readVec3("size", true);

    size_t at = in.offset();
    int32_t textureCount = in.readInt("texture count");
    if (textureCount < 1) in.fail(at, "texture count must be at least 1, found " + std::to_string(textureCount));
    // Each texture needs at least its 4-byte length field, so a count the rest of the file cannot
    // hold fails here, before reserve asks for a huge vector. The 64-bit product cannot overflow.
    if (uint64_t(textureCount) * 4 > in.remaining())
        in.fail(at, std::to_string(textureCount) + " textures need more than the " +
                        std::to_string(in.remaining()) + " bytes left");
    mesh.textures.reserve(size_t(textureCount));
    for (int32_t t = 0; t < textureCount; ++t) {
        at = in.offset();
        int32_t length = in.readInt("texture name length");
        if (length < 0 || length > MESH_NAME_MAX)
            in.fail(at, "texture name length must be 0 to " + std::to_string(MESH_NAME_MAX) + ", found " +
                            std::to_string(length));
        size_t nameAt = in.offset();
        const unsigned char* name = in.take(size_t(length), "texture name");
        // A name with an embedded NUL is rejected, and the reported offset is that of the NUL byte
        // itself.
        const void* nul = std::memchr(name, 0, size_t(length));
        if (nul) in.fail(nameAt + size_t(static_cast<const unsigned char*>(nul) - name), "NUL byte in texture name");
        mesh.textures.emplace_back(reinterpret_cast<const char*>(name), size_t(length));
    }

    at = in.offset();
    int32_t faceCount = in.readInt("face count");
    if (faceCount < 0) in.fail(at, "face count must not be negative, found " + std::to_string(faceCount));
    mesh.faceCount = faceCount;
    // Every texture after the first is brought in by one switch record, so F faces with T textures
    // give F + T - 1 records; for example, 10 faces and 2 textures give 11. This is done in 64
    // bits because F can be near the int32 limit.
    uint64_t recordCount = uint64_t(faceCount) + uint64_t(textureCount) - 1;
    // Each record is at least 8 bytes (a switch), so 11 records need at least 88 bytes left; this
    // bounds the resize below.
    if (recordCount > in.remaining() / kMinRecordBytes)
        in.fail(at, std::to_string(recordCount) + " records need more than the " + std::to_string(in.remaining()) +
                        " bytes left");
    mesh.records.resize(size_t(recordCount));

    int switches = 0;
    for (MeshRecord& r : mesh.records) {
        at = in.offset();
        r.count = in.readInt("corner count");
        if (r.count == 0) {
            size_t indexAt = in.offset();
            r.texture = in.readInt("texture index");
            if (r.texture < 0 || r.texture >= textureCount)
                in.fail(indexAt, "texture index must be below " + std::to_string(textureCount) + ", found " +
                                     std::to_string(r.texture));
            // Too many switches fail at the extra record; too few are caught after the loop.
            if (++switches > textureCount - 1)
                in.fail(at, "only " + std::to_string(textureCount - 1) + " texture switches allowed");
        } else if (r.count == 3 || r.count == 4) {
            // All n x 32 bytes are checked at once, so a face cut short fails at its first
            // corner's offset rather than partway through.
            in.need(size_t(r.count) * kCornerBytes, "face corners");
            for (int c = 0; c < r.count; ++c) {
                r.corners[c].position = in.readVec3("corner position", true);
                // Normals and texture coordinates may be NaN or infinite; only positions must be
                // finite.
                r.corners[c].normal = in.readVec3("corner normal", false);
                r.corners[c].u = in.readFloat("texture coordinate", false);
                r.corners[c].v = in.readFloat("texture coordinate", false);
            }
        } else {
            in.fail(at, "corner count must be 0, 3 or 4, found " + std::to_string(r.count));
        }
    }
    if (switches != textureCount - 1)
        in.fail(in.offset(), std::to_string(textureCount - 1) + " texture switches expected, found " +
                                 std::to_string(switches));
    // The face and texture counts fix the number of records, so any bytes left over mean the file
    // does not match its own counts.
    if (in.remaining() != 0)
        in.fail(in.offset(), std::to_string(in.remaining()) + " bytes after the last record");
    return mesh;
}

MeshBinData readMeshBinFile(const std::string& fileName) {
    std::string bytes;
    if (!readRegularFile(fileName, bytes)) throw FileNotFoundException(fileName);
    return parseMeshBin(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), fileName);
}

std::string encodeMeshBin(const MeshBinData& mesh) {
    std::string out;
    putFloat(out, mesh.radius);
    putVec3(out, mesh.centre);
    putVec3(out, mesh.size);
    putInt(out, int32_t(mesh.textures.size()));
    for (const std::string& name : mesh.textures) {
        putInt(out, int32_t(name.size()));
        out += name;
    }
    // Written as stored, while every record is written as it is, so a file that parses back needs
    // records to hold faceCount + textures - 1 entries.
    putInt(out, mesh.faceCount);
    for (const MeshRecord& r : mesh.records) {
        putInt(out, r.count);
        if (r.count == 0) {
            putInt(out, r.texture);
            continue;
        }
        // The c < 4 bound keeps the loop inside the corners array whatever the count holds.
        for (int c = 0; c < r.count && c < 4; ++c) {
            putVec3(out, r.corners[c].position);
            putVec3(out, r.corners[c].normal);
            putFloat(out, r.corners[c].u);
            putFloat(out, r.corners[c].v);
        }
    }
    return out;
}

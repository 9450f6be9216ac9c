/*
 * Builds a valid mesh in memory, with two textures and three records, and from its encoded bytes a
 * list of broken copies. Each copy is paired with the byte offset that the parser's error must
 * report. The k constants are offsets into that one encoding, and cutOffset maps every truncation
 * length onto them. withInt and withFloat patch single 4-byte fields of a copy, while the
 * remaining cases re-encode altered MeshBinData. The offsets stay right only while validMesh and
 * encodeMeshBin keep this layout.
 */
#pragma once

// A small valid ".mesh.bin" file from the writer and the table of broken
// variants of it, each with the byte offset its error must name. Shared by
// the mesh tests and the fuzzing seeds.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "graphics/MeshBinFormat.h"

namespace meshfixtures {

// Layout of validMesh(): two textures, a triangle, a switch, a quad.
constexpr size_t kTextureCount = 28, kLength0 = 32, kName0 = 36, kLength1 = 41, kName1 = 45, kFaceCount = 50,
                 kRecord0 = 54, kCorners0 = 58, kRecord1 = 154, kIndex1 = 158, kRecord2 = 162, kCorners2 = 166,
                 kEnd = 294;

inline MeshCorner corner(float x, float y, float z, float u, float v) {
    MeshCorner c;
    c.position = Vec3(x, y, z);
    // Every corner gets the same normal, (0, 0, 1).
    c.normal = Vec3(0, 0, 1);
    c.u = u;
    c.v = v;
    return c;
}

inline MeshRecord triangle(float z) {
    MeshRecord r;
    r.count = 3;
    r.corners[0] = corner(0, 0, z, 0, 0);
    r.corners[1] = corner(1, 0, z, 1, 0);
    r.corners[2] = corner(0, 1, z, 0, 1);
    return r;
}

// Corner order runs (x0, y0), (x1, y0), (x1, y1), (x0, y1), with texture coordinates going from 0
// to 1 across the quad.
inline MeshRecord quad(float x0, float y0, float x1, float y1, float z) {
    MeshRecord r;
    r.count = 4;
    r.corners[0] = corner(x0, y0, z, 0, 0);
    r.corners[1] = corner(x1, y0, z, 1, 0);
    r.corners[2] = corner(x1, y1, z, 1, 1);
    r.corners[3] = corner(x0, y1, z, 0, 1);
    return r;
}

// A record with count 0 carries a texture index instead of corners.
inline MeshRecord textureSwitch(int index) {
    MeshRecord r;
    r.count = 0;
    r.texture = index;
    return r;
}

// Textures named a.bmp and b.bmp unless told otherwise.
inline MeshBinData validMesh(const std::string& first = "a.bmp", const std::string& second = "b.bmp") {
    MeshBinData m;
    m.radius = 2.5f;
    m.centre = Vec3(0.5f, 0.5f, 0.0f);
    m.size = Vec3(3.0f, 1.0f, 0.0f);
    m.textures = {first, second};
    // faceCount is 2 while the mesh has three records, one of which is the switch.
    m.faceCount = 2;
    m.records = {triangle(0.0f), textureSwitch(1), quad(1, 0, 2, 1, 0.0f)};
    return m;
}

// Takes the bytes by value and overwrites the 4 bytes at at, in host byte order; at + 4 must not
// pass the end of the string.
inline std::string withInt(std::string bytes, size_t at, int32_t value) {
    std::memcpy(&bytes[at], &value, 4);
    return bytes;
}

inline std::string withFloat(std::string bytes, size_t at, float value) {
    std::memcpy(&bytes[at], &value, 4);
    return bytes;
}

// offset is the byte position that the MeshFormatException for bytes must report.
struct Malformed {
    std::string name;
    std::string bytes;
    size_t offset;
};

// Where a copy of the valid file cut to its first `length` bytes must fail.
inline size_t cutOffset(size_t length) {
    // Below kTextureCount the error falls at the start of the last whole 4-byte field: length 13
    // gives 12, and length 27 gives 24.
    if (length < kTextureCount) return length / 4 * 4;
    if (length < kLength0 + 8) return kTextureCount;  // two names need 8 bytes at least
    // Length 40 fails at kName0 (36); lengths 41 to 44 fall through to the next branch and fail at
    // kLength1 (41).
    if (length < kName0 + 5) return kName0;
    if (length < kName1) return kLength1;
    if (length < kFaceCount) return kName1;
    if (length < kRecord0 + 3 * 8) return kFaceCount;  // three records need 24 bytes at least
    // Lengths 78 to 153 end inside the first triangle and are reported at its corners, offset 58.
    if (length < kRecord1) return kCorners0;
    if (length < kIndex1) return kRecord1;
    if (length < kRecord2) return kIndex1;
    if (length < kCorners2) return kRecord2;
    // Every length from 166 to 293 fails at the quad's corners.
    return kCorners2;
}

inline std::vector<Malformed> malformedMeshes(const std::string& first = "a.bmp", const std::string& second = "b.bmp") {
    // Encoded once; each case below copies it and alters the copy.
    const std::string valid = encodeMeshBin(validMesh(first, second));
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Malformed> cases = {
        {"negative name length", withInt(valid, kLength0, -1), kLength0},
        {"name of 80 bytes", withInt(valid, kLength0, 80), kLength0},
        {"NUL in a name", [&] { std::string b = valid; b[kName0 + 2] = '\0'; return b; }(), kName0 + 2},
        {"no texture", withInt(valid, kTextureCount, 0), kTextureCount},
        {"negative texture count", withInt(valid, kTextureCount, -3), kTextureCount},
        {"texture count beyond the file", withInt(valid, kTextureCount, 1000000000), kTextureCount},
        {"negative face count", withInt(valid, kFaceCount, -1), kFaceCount},
        {"face count beyond the file", withInt(valid, kFaceCount, 1000), kFaceCount},
        {"face count at the int limit", withInt(valid, kFaceCount, std::numeric_limits<int32_t>::max()), kFaceCount},
        {"corner count 2", withInt(valid, kRecord0, 2), kRecord0},
        {"corner count 5", withInt(valid, kRecord2, 5), kRecord2},
        {"corner count -1", withInt(valid, kRecord0, -1), kRecord0},
        {"texture index T", withInt(valid, kIndex1, 2), kIndex1},
        {"negative texture index", withInt(valid, kIndex1, -1), kIndex1},
        {"trailing byte", valid + '\0', kEnd},
        {"infinite radius", withFloat(valid, 0, inf), 0},
        {"NaN centre", withFloat(valid, 8, nan), 8},
        {"infinite size", withFloat(valid, 24, -inf), 24},
        {"NaN position", withFloat(valid, kCorners2 + 32 + 4, nan), kCorners2 + 32 + 4},
    };
    // Switches other than T - 1: one too many, and none.
    MeshBinData extra = validMesh(first, second);
    extra.faceCount = 1;
    extra.records = {textureSwitch(1), textureSwitch(1)};
    // A switch record takes 8 bytes (kRecord1 at 154 to kRecord2 at 162), so the second switch
    // starts at kRecord0 + 8.
    cases.push_back({"second switch with two textures", encodeMeshBin(extra), kRecord0 + 8});
    MeshBinData none = validMesh(first, second);
    none.faceCount = 3;
    none.records = {triangle(0.0f), triangle(1.0f), triangle(2.0f), triangle(3.0f)};
    // A triangle record takes 100 bytes (kRecord0 at 54 to kRecord1 at 154), so the expected
    // offset is the end of the four triangles.
    cases.push_back({"no switch with two textures", encodeMeshBin(none), kRecord0 + 4 * 100});
    // Adds every prefix from 0 to kEnd - 1 bytes, 294 cases in all.
    for (size_t length = 0; length < valid.size(); ++length)
        cases.push_back({"cut at " + std::to_string(length), valid.substr(0, length), cutOffset(length)});
    return cases;
}

}  // namespace meshfixtures

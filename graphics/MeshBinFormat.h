#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/Vec3.h"

// The ".mesh.bin" format: little-endian, no signature.
//   float radius; float centre[3]; float size[3];
//   int32 T; T x (int32 L; L name bytes, no terminator);
//   int32 F; F + T - 1 records:
//     int32 n; n = 0: int32 texture index (a switch; texture 0 is in force
//     first); n = 3 or 4: n corners of float position[3], normal[3], u, v.

constexpr int MESH_NAME_MAX = 79;

struct MeshCorner {
    Vec3 position;
    Vec3 normal;
    float u = 0.0f;
    float v = 0.0f;
};

struct MeshRecord {
    int count = 0;    // 0: texture switch; 3 or 4: a face
    int texture = 0;  // switch records only
    MeshCorner corners[4];
};

struct MeshBinData {
    float radius = 0.0f;
    Vec3 centre;
    Vec3 size;
    std::vector<std::string> textures;
    int faceCount = 0;
    std::vector<MeshRecord> records;  // faceCount + textures.size() - 1
};

// Reads the bytes of a whole file. Every limit of the format is checked before
// anything is kept: a name length outside 0..79 or a NUL in a name, fewer than
// one texture, a negative face count, counts the remaining bytes cannot hold,
// a corner count other than 0, 3 or 4, a texture index outside the textures,
// a number of switches other than T - 1, a short file, trailing bytes, a
// radius, centre, size or position that is not finite. A broken limit throws
// MeshFormatException with the file name, the byte offset of the offending
// field and the limit.
MeshBinData parseMeshBin(const unsigned char* bytes, size_t size, const std::string& fileName);

// The whole file through parseMeshBin; FileNotFoundException when it cannot
// be read.
MeshBinData readMeshBinFile(const std::string& fileName);

// The bytes of a file; parseMeshBin reads them back as they were.
std::string encodeMeshBin(const MeshBinData& mesh);

#pragma once

// Small files the fuzz programs put in their working folders, so that names
// a fuzzed file gives can reach real models and pictures.

#include <cstdint>
#include <fstream>
#include <string>

#include "core/Vec3.h"
#include "graphics/MeshBinFormat.h"

namespace fuzzsupport {

// Writes the bytes as the whole file.
inline void writeBytes(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A box of one triangle with the texture "t.bmp", as ".mesh.bin" bytes.
inline std::string boxMesh() {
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

// A 2 x 2 picture as a 24-bit BMP file: black, white, red and green.
inline std::string tinyBmp() {
    auto le = [](std::string& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // Rows of 2 pixels, 6 bytes, padded to 8.
    const std::string pixels("\x00\x00\x00\xff\xff\xff\x00\x00"
                             "\x00\x00\xff\x00\xff\x00\x00\x00",
                             16);
    std::string out = "BM";
    le(out, 54 + static_cast<uint32_t>(pixels.size()), 4);
    le(out, 0, 4);
    le(out, 54, 4);
    le(out, 40, 4);
    le(out, 2, 4);
    le(out, 2, 4);
    le(out, 1, 2);
    le(out, 24, 2);
    le(out, 0, 4);
    le(out, static_cast<uint32_t>(pixels.size()), 4);
    le(out, 2835, 4);
    le(out, 2835, 4);
    le(out, 0, 4);
    le(out, 0, 4);
    return out + pixels;
}

}  // namespace fuzzsupport

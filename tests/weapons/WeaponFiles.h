#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/MeshBinFormat.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/TestSupport.h"

namespace weapontest {

// A flat square of side 2 (z from -1 to 1 is its depth for the glow offset)
// with one texture, as a ".mesh.bin" file; radius as given.
inline void writeSquareMesh(const std::string& path, const std::string& texture, float radius) {
    MeshBinData m;
    m.radius = radius;
    m.centre = Vec3(0, 0, 0);
    m.size = Vec3(2, 2, 2);
    m.textures = {texture};
    m.faceCount = 1;
    MeshRecord quad;
    quad.count = 4;
    const float xs[4] = {-1, 1, 1, -1};
    const float ys[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        quad.corners[i].position = Vec3(xs[i], ys[i], 0);
        quad.corners[i].normal = Vec3(0, 0, 1);
        quad.corners[i].u = xs[i] > 0 ? 1.0f : 0.0f;
        quad.corners[i].v = ys[i] > 0 ? 1.0f : 0.0f;
    }
    m.records = {quad};
    testsupport::writeFile(path, encodeMeshBin(m));
}

// A 2 x 2 BMP of one colour.
inline void writeSolidBmp(const std::string& path, uint8_t r, uint8_t g, uint8_t b) {
    testsupport::writeBmp(path, 2, 2, {r, g, b, r, g, b, r, g, b, r, g, b});
}

// A 2 x 2 RGBA PNG of one colour.
inline void writeSolidPng(const std::string& path, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    testsupport::writeRgbaPng(path, 2, 2, {r, g, b, a, r, g, b, a, r, g, b, a, r, g, b, a});
}

// Every picture and model the weapons fixture names, in the folder: grey
// models, a white shot, white smoke and a red engine glow.
inline void writeWeaponGraphics(const testsupport::TempDir& dir) {
    writeSolidBmp(dir.file("grey.bmp"), 128, 128, 128);
    writeSquareMesh(dir.file("laser.mesh.bin"), "grey.bmp", 1.5f);
    writeSquareMesh(dir.file("dart.mesh.bin"), "grey.bmp", 1.75f);
    writeSolidBmp(dir.file("laser_icon.bmp"), 255, 0, 255);
    writeSolidBmp(dir.file("dart_icon.bmp"), 0, 255, 0);
    writeSolidBmp(dir.file("dart.bmp"), 0, 0, 255);
    writeSolidBmp(dir.file("shot.bmp"), 255, 255, 255);
    writeSolidPng(dir.file("smoke.png"), 255, 255, 255, 255);
    writeSolidPng(dir.file("missileengineglow.png"), 255, 0, 0, 255);
    std::string reticle = dir.file("reticle");
    std::filesystem::create_directories(reticle);
    for (const char* piece : {"left", "right", "top", "bottom"}) {
        writeSolidBmp(reticle + "/" + piece + ".bmp", 0, 255, 0);
    }
}

}  // namespace weapontest

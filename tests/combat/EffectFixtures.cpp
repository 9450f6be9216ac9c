/*
 * Backs the combat effect tests with a controllable clock and assets on disk. The Timer reads its
 * time from one static counter: startClock sets it to 1000 and ticks, clockAt moves it to 1000
 * plus the given milliseconds and ticks, and stopClock detaches it and resets the Timer, so
 * startClock must come before any clockAt. writeEffectFiles writes 4 by 4 solid-colour PNGs and
 * Wavefront text meshes built as strings. It then writes a binary mesh converted from the cube
 * text it has just written.
 */
#include "tests/combat/EffectFixtures.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "core/Constants.h"
#include "core/Timer.h"
#include "graphics/MeshBinFormat.h"
#include "graphics/ObjReader.h"
#include "graphics/ObjToMeshBin.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/TestSupport.h"

namespace combattest {

namespace {

// The one counter shared by fakeClock and the clock functions; as a function-local static it
// exists before first use and keeps its value from test to test.
uint32_t& fakeNow() {
    static uint32_t now = 0;
    return now;
}

uint32_t fakeClock() { return fakeNow(); }

// Sixteen RGBA pixels fill the 4 by 4 image; alpha defaults to fully opaque.
void solidPng(const std::string& path, Rgb c, uint8_t alpha = 255) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 16; ++i) rgba.insert(rgba.end(), {c.r, c.g, c.b, alpha});
    testsupport::writeRgbaPng(path, 4, 4, rgba);
}

const float kPi = 3.14159265f;

// A flat ring (y = 0) of quads between the two radii.
std::string ringObj(float inner, float outer, int segments) {
    std::ostringstream o;
    for (int i = 0; i < segments; ++i) {
        // Vertices come in pairs: for segment i the inner one gets OBJ index 2i+1 and the outer
        // one 2i+2, since OBJ indices start at 1.
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        o << "v " << inner * std::cos(a) << " 0 " << inner * std::sin(a) << "\n";
        o << "v " << outer * std::cos(a) << " 0 " << outer * std::sin(a) << "\n";
    }
    o << "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nusemtl white.png\n";
    for (int i = 0; i < segments; ++i) {
        int a = 2 * i + 1, b = 2 * i + 2;
        // Quad i joins the inner and outer vertices of angle i to the outer and inner of angle
        // i+1; the modulo wraps the last quad back to the first pair, e.g. with 48 segments quad
        // 47 uses 95, 96, 2 and 1.
        int c = 2 * ((i + 1) % segments) + 2, d = 2 * ((i + 1) % segments) + 1;
        o << "f " << a << "/1 " << b << "/2 " << c << "/3 " << d << "/4\n";
    }
    return o.str();
}

// A flat disc (z = 0) as a fan of triangles.
std::string discObj(float radius, int segments) {
    std::ostringstream o;
    // Vertex 1 is the centre; rim vertex i then gets OBJ index i+2.
    o << "v 0 0 0\n";
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        o << "v " << radius * std::cos(a) << " " << radius * std::sin(a) << " 0\n";
    }
    o << "vt 0 0\nvt 1 0\nvt 1 1\nusemtl white.png\n";
    for (int i = 0; i < segments; ++i) {
        // Each triangle is centre, rim i, rim i+1, with the last one wrapping back to index 2.
        o << "f 1/1 " << i + 2 << "/2 " << (i + 1) % segments + 2 << "/3\n";
    }
    return o.str();
}

// Eight corners of a unit cube centred on the origin, and six quads that share the four texture
// corners.
const char kCube[] =
    "v -0.5 -0.5 -0.5\nv 0.5 -0.5 -0.5\nv 0.5 0.5 -0.5\nv -0.5 0.5 -0.5\n"
    "v -0.5 -0.5 0.5\nv 0.5 -0.5 0.5\nv 0.5 0.5 0.5\nv -0.5 0.5 0.5\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nusemtl white.png\n"
    "f 1/1 4/2 3/3 2/4\nf 5/1 6/2 7/3 8/4\nf 1/1 2/2 6/3 5/4\n"
    "f 4/1 8/2 7/3 3/4\nf 1/1 5/2 8/3 4/4\nf 2/1 3/2 7/3 6/4\n";

}  // namespace

void startClock() {
    timeFactor = 0.001f;
    Timer::setClockSource(&fakeClock);
    Timer::resetState();
    // One tick at stamp 1000 right after the reset, so clockAt(0) returns to this same stamp and
    // later times count from it.
    fakeNow() = 1000;
    Timer::tick();
}

void clockAt(int ms) {
    fakeNow() = 1000 + static_cast<uint32_t>(ms);
    Timer::tick();
}

void stopClock() {
    Timer::setClockSource(nullptr);
    Timer::resetState();
}

Rgb frameColour(int i) {
    // Red rises 12 per frame from 30, green falls 11 from 250 and blue cycles through 20, 120,
    // 220; e.g. frame 18 is (246, 52, 20).
    return Rgb{static_cast<uint8_t>(30 + 12 * i), static_cast<uint8_t>(250 - 11 * i),
               static_cast<uint8_t>((i % 3) * 100 + 20)};
}

void writeEffectFiles(const std::string& folder) {
    // Nineteen explosion frames, 0 to 18, each in its own frameColour; the seven decoy pictures
    // all share kFlareColour.
    for (int i = 0; i < 19; ++i) solidPng(folder + "/explosion" + std::to_string(i) + ".png", frameColour(i));
    for (int i = 0; i < 7; ++i) solidPng(folder + "/decoy" + std::to_string(i) + ".png", kFlareColour);
    solidPng(folder + "/ejectpod2d.png", Rgb{200, 0, 200});
    solidPng(folder + "/white.png", Rgb{255, 255, 255});
    testsupport::writeFile(folder + "/shockwave.obj", ringObj(2.4f, 3.0f, 48));
    testsupport::writeFile(folder + "/jumphole2.obj", discObj(0.5f, 48));
    testsupport::writeFile(folder + "/cube.obj", kCube);
    // Reads back the cube.obj written just above, so this call has to stay after it.
    testsupport::writeFile(folder + "/ejectpod.mesh.bin",
                           encodeMeshBin(convertObj(readObjFile(folder + "/cube.obj"), "cube.obj")));
}

}  // namespace combattest

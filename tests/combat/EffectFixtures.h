#pragma once

#include <cstdint>
#include <string>

#include "core/Vec3.h"

namespace combattest {

// The frame clock on a fake source: start() sets time 0 (the stamp 1000),
// at(ms) ticks to that time; frames are 10 ms apart.
void startClock();
void clockAt(int ms);
void stopClock();

struct Rgb {
    uint8_t r, g, b;
};
// The solid colour of the test-made explosion frame i (0 to 18), all
// distinct, none black.
Rgb frameColour(int i);
// The colour of every test-made decoy flare.
constexpr Rgb kFlareColour{40, 220, 90};

// Writes into the folder everything the effects load:
// "explosion0.png" .. "explosion18.png", "decoy0.png" .. "decoy6.png",
// "ejectpod2d.png", "white.png", "shockwave.obj" (a flat ring in the x-z
// plane, outer radius 3, inner 2.4), "jumphole2.obj" (a flat disc in the x-y
// plane of diameter 1), "cube.obj" (a unit cube about the origin) and
// "ejectpod.mesh.bin" (that cube).
void writeEffectFiles(const std::string& folder);

}  // namespace combattest

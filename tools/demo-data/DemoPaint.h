#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the demo-data generators share: colours, pixel painters and the
// file writers. A writer that fails prints "Could not write PATH" and marks
// the run failed; the generator answers 1 at its end when any did.
namespace demopaint {

struct Rgb {
    float r, g, b;
};

// 0..1 to 0..255, rounded, out-of-range values clamped.
uint8_t byte(float v);

Rgb mix(Rgb a, Rgb b, float t);

// A repeatable value in 0..1 for integer coordinates.
float hash2(int a, int b, int seed);

// x right and y up in pixels of the picture, from its lower-left corner.
using Painter = std::function<Rgb(int x, int y)>;

// w by h pixels, bottom row first: RGB, or RGBA with alpha 255.
std::vector<uint8_t> paintRgb(int w, int h, const Painter& f);
std::vector<uint8_t> paintRgba(int w, int h, const Painter& f);

// Prints the failure line and marks the run failed unless written.
void report(bool written, const std::string& path);
// Whether any file of this run could not be written.
bool anyFailed();

void writeText(const std::string& path, const std::string& text);
// An RGB PNG through the plain writer.
void writeRgbPng(const std::string& path, int w, int h, const Painter& f);
// An RGBA PNG (alpha 255) through libpng's simplified writer.
void writeRgbaPng(const std::string& path, int w, int h, const Painter& f);
// A 24-bit BMP.
void writeBmp(const std::string& path, int w, int h, const Painter& f);
// A baseline JPEG through libjpeg, whose output depends on nothing but the
// pixels and the quality.
void writeJpeg(const std::string& path, int w, int h, const Painter& f, int quality);

}  // namespace demopaint

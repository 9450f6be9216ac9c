// Makes the demo pictures of the visual effects:
//   effect_textures [OUTDIR]        (default: data)
// Lens flare pictures on a black background, which the game keys out:
// "Halo.bmp", "HardGlow.bmp", "BigGlow.bmp", "Streaks.bmp"; the engine flame
// textures "thruster.bmp" (inner cone) and "thrusterp.bmp" (outer cone); and
// "smoke.png", a grey puff with its own alpha for the smoke of damaged ships.
// Every picture is computed here; the output is the same on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "tools/imagewrite/ImageWrite.h"

namespace {

struct Rgb {
    float r, g, b;
};

// Distance from the picture's centre, 1 at the middle of each edge.
float radius(int x, int y, int n) {
    const float h = n * 0.5f;
    const float dx = (x + 0.5f - h) / h;
    const float dy = (y + 0.5f - h) / h;
    return std::sqrt(dx * dx + dy * dy);
}

uint8_t byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// A 24-bit BMP, bottom row first; f gives each pixel's colour.
bool writeBmp(const std::string& path, int n, const std::function<Rgb(int, int)>& f) {
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(n) * n * 3);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const Rgb c = f(x, y);
            rgb.insert(rgb.end(), {byte(c.r), byte(c.g), byte(c.b)});
        }
    }
    return imagewrite::writeBmp(path, n, n, rgb.data());
}

// An RGBA PNG; f gives each pixel's colour and alpha (y counted from the top).
bool writePng(const std::string& path, int n, const std::function<void(int, int, uint8_t*)>& f) {
    std::vector<uint8_t> rows(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) f(x, y, &rows[(static_cast<size_t>(y) * n + x) * 4]);
    return imagewrite::writeSimplePng(path, n, n, rows.data());
}

// Keeps faint pixels from turning pure black inside a picture, where the
// colour key would punch holes; pure black stays only outside the shape.
Rgb keyed(float r, float g, float b, bool inside) {
    if (!inside) return {0, 0, 0};
    const float floor = 1.5f / 255.0f;
    return {std::max(r, floor), std::max(g, floor), std::max(b, floor)};
}

Rgb bigGlow(int x, int y, int n) {
    const float r = radius(x, y, n);
    if (r >= 1.0f) return keyed(0, 0, 0, false);
    const float i = (1.0f - r) * (1.0f - r) * (1.0f - r);
    return keyed(i, i * 0.92f, i * 0.8f, true);
}

Rgb hardGlow(int x, int y, int n) {
    const float r = radius(x, y, n);
    if (r >= 1.0f) return keyed(0, 0, 0, false);
    const float core = std::pow(1.0f - r, 6.0f);
    const float rim = 0.25f * (1.0f - r);
    const float i = std::min(1.0f, core + rim);
    return keyed(i, i, i, true);
}

Rgb halo(int x, int y, int n) {
    const float r = radius(x, y, n);
    if (r >= 1.0f) return keyed(0, 0, 0, false);
    const float d = (r - 0.78f) / 0.09f;
    const float i = std::exp(-d * d);
    if (i < 0.01f) return keyed(0, 0, 0, false);
    return keyed(i, i, i, true);
}

Rgb streaks(int x, int y, int n) {
    const float h = n * 0.5f;
    const float dx = (x + 0.5f - h) / h;
    const float dy = (y + 0.5f - h) / h;
    const float r = std::sqrt(dx * dx + dy * dy);
    if (r >= 1.0f) return keyed(0, 0, 0, false);
    // Six rays through the centre at 0, 30, ... 150 degrees, plus a faint core.
    float best = 0.0f;
    for (int k = 0; k < 6; ++k) {
        const float a = static_cast<float>(k) * 3.14159265f / 6.0f;
        const float across = std::fabs(-dx * std::sin(a) + dy * std::cos(a));
        const float width = (k % 3 == 0) ? 0.025f : 0.015f;
        best = std::max(best, std::exp(-(across / width) * (across / width)));
    }
    const float i = 0.7f * best * std::pow(1.0f - r, 2.5f) + 0.3f * std::pow(1.0f - r, 8.0f);
    if (i < 0.01f) return keyed(0, 0, 0, false);
    return keyed(i, i, i, true);
}

// Along the cone the texture's t runs from the base (0) to the tip (1); the
// picture's rows follow t, with a little ripple across s.
Rgb flame(int x, int y, int n, Rgb base, Rgb tip) {
    const float t = (y + 0.5f) / n;
    const float ripple = 0.9f + 0.1f * std::cos(6.2831853f * 3.0f * (x + 0.5f) / n);
    return {(base.r + (tip.r - base.r) * t) * ripple, (base.g + (tip.g - base.g) * t) * ripple,
            (base.b + (tip.b - base.b) * t) * ripple};
}

void smoke(int x, int y, int n, uint8_t* out) {
    const float r = radius(x, y, n);
    // A soft puff whose edge swells gently with the angle.
    const float h = n * 0.5f;
    const float angle = std::atan2(y + 0.5f - h, x + 0.5f - h);
    const float edge = 0.9f + 0.05f * std::sin(angle * 3.0f);
    const float a = r < edge ? (1.0f - r / edge) : 0.0f;
    const float grey = 0.55f + 0.15f * (1.0f - r);
    out[0] = byte(grey);
    out[1] = byte(grey);
    out[2] = byte(grey * 0.97f);
    out[3] = byte(0.85f * a * a * (3.0f - 2.0f * a));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cout << "usage: effect_textures [OUTDIR]" << std::endl;
        return 2;
    }
    const std::string dir = argc == 2 ? argv[1] : "data";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    bool ok = true;
    auto bmp = [&](const char* name, int n, Rgb (*f)(int, int, int)) {
        const bool written = writeBmp(dir + "/" + name, n, [&](int x, int y) { return f(x, y, n); });
        if (!written) std::cout << "Could not write " << dir << "/" << name << std::endl;
        ok = ok && written;
    };
    bmp("BigGlow.bmp", 128, bigGlow);
    bmp("HardGlow.bmp", 64, hardGlow);
    bmp("Halo.bmp", 128, halo);
    bmp("Streaks.bmp", 128, streaks);
    bmp("thruster.bmp", 32, [](int x, int y, int n) { return flame(x, y, n, {1.0f, 0.97f, 0.85f}, {1.0f, 0.55f, 0.1f}); });
    bmp("thrusterp.bmp", 32, [](int x, int y, int n) { return flame(x, y, n, {0.45f, 0.6f, 1.0f}, {0.9f, 0.35f, 0.05f}); });
    const bool smokeWritten = writePng(dir + "/smoke.png", 64, [](int x, int y, uint8_t* out) { smoke(x, y, 64, out); });
    if (!smokeWritten) std::cout << "Could not write " << dir << "/smoke.png" << std::endl;
    ok = ok && smokeWritten;
    return ok ? 0 : 1;
}

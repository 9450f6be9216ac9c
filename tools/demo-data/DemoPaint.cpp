/*
 * Paints pictures from per-pixel functions into byte buffers and writes them as PNG, BMP, JPEG or
 * text files for the demo-data generators. Every writer passes its outcome to report, which sets a
 * file-wide flag that anyFailed reads, so one failure makes the run fail while the later files are
 * still written.
 */
#include "tools/demo-data/DemoPaint.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "tools/imagewrite/ImageWrite.h"

namespace demopaint {

namespace {
bool failed = false;
}

// The value is clamped to 0..1 before scaling, then rounded: 0.5 gives 127.5, which rounds to 128.
uint8_t byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

float hash2(int a, int b, int seed) {
    uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u ^
                 static_cast<uint32_t>(seed) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Keeps the low 16 bits and divides by their maximum, so both 0 and 1 can come out.
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

namespace {
std::vector<uint8_t> paint(int w, int h, int channels, const Painter& f) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb c = f(x, y);
            // Row y is stored at offset y*w, so the bottom row comes first; for w 4 and RGB, pixel
            // (1, 2) starts at byte (2*4+1)*3 = 27.
            uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * channels];
            p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b);
            if (channels == 4) p[3] = 255;
        }
    return pixels;
}
}  // namespace

std::vector<uint8_t> paintRgb(int w, int h, const Painter& f) { return paint(w, h, 3, f); }
std::vector<uint8_t> paintRgba(int w, int h, const Painter& f) { return paint(w, h, 4, f); }

void report(bool written, const std::string& path) {
    if (written) return;
    std::cout << "Could not write " << path << std::endl;
    failed = true;
}

bool anyFailed() { return failed; }

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing first makes a failed flush show in the stream's state before that state is reported.
    out.close();
    report(static_cast<bool>(out), path);
}

void writeRgbPng(const std::string& path, int w, int h, const Painter& f) {
    report(imagewrite::writePng(path, w, h, 3, paintRgb(w, h, f).data(), imagewrite::RowOrder::BottomFirst), path);
}

void writeRgbaPng(const std::string& path, int w, int h, const Painter& f) {
    report(imagewrite::writeSimplePng(path, w, h, paintRgba(w, h, f).data(), imagewrite::RowOrder::BottomFirst),
           path);
}

void writeBmp(const std::string& path, int w, int h, const Painter& f) {
    report(imagewrite::writeBmp(path, w, h, paintRgb(w, h, f).data()), path);
}

void writeJpeg(const std::string& path, int w, int h, const Painter& f, int quality) {
    const std::vector<uint8_t> rgb = paintRgb(w, h, f);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        report(false, path);
        return;
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // libjpeg takes the rows top first.
    while (info.next_scanline < info.image_height) {
        // Scanline 0 is the top row, which is stored last: for h 3 it reads stored row 2.
        const size_t fromBottom = static_cast<size_t>(h) - 1 - info.next_scanline;
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[fromBottom * static_cast<size_t>(w) * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // A failed close is reported too, since buffered bytes are written out at that point.
    report(std::fclose(file) == 0, path);
}

}  // namespace demopaint

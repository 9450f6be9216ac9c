#pragma once

#include <cstdint>
#include <string>

// The picture writers of the tools and test programs (the game only reads
// pictures).
namespace imagewrite {

enum class RowOrder { TopFirst, BottomFirst };

// Writes 8-bit pixels of 3 (RGB) or 4 (RGBA) channels, rows packed without
// padding, as a PNG. False when the file cannot be made or written.
bool writePng(const std::string& path, int width, int height, int channels, const uint8_t* pixels,
              RowOrder order = RowOrder::TopFirst);

// Writes 8-bit RGBA pixels, rows packed without padding, as a PNG through
// libpng's simplified writer, which the demo pictures in data/ are made
// with (its bytes differ from writePng's). False when it cannot be written.
bool writeSimplePng(const std::string& path, int width, int height, const uint8_t* rgba,
                    RowOrder order = RowOrder::TopFirst);

// Writes RGB pixels, rows packed without padding and given bottom row first,
// as a 24-bit BMP. False when the file cannot be made or written.
bool writeBmp(const std::string& path, int width, int height, const uint8_t* rgb);

}  // namespace imagewrite

#pragma once

// Decoding picture files (BMP, PNG, JPEG and TGA) into 8-bit RGB or RGBA
// pixels through SDL2_image, which hands PNG to libpng and JPEG to
// libjpeg-turbo. Nothing here needs a GL context.
//
// Before anything is decoded, the size the file's header declares is checked
// against the limits: no side over the largest texture the driver takes and
// no more than PICTURE_PIXEL_BUDGET pixels. The decoded pixels are checked
// against that size and the channel count before they are copied out.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace picture {

// At most 4096 x 4096 pixels: 64 MiB as RGBA.
constexpr int64_t PICTURE_PIXEL_BUDGET = int64_t(4096) * 4096;

enum class Format { Unknown, Bmp, Png, Jpeg, Tga };

struct DeclaredSize {
    Format format = Format::Unknown;
    int64_t width = 0;
    int64_t height = 0;
};

// The format (by its signature; TGA, which has none, by a name ending in
// ".tga" in any case) and the size its header declares. False for an unknown
// format or a header too short to say.
bool readDeclaredSize(const unsigned char* bytes, size_t size, const std::string& fileName, DeclaredSize& out);

// True when both sides are at least 1, neither is over maxSide and the area
// is within PICTURE_PIXEL_BUDGET.
bool sizeWithinLimits(const DeclaredSize& declared, int maxSide);

struct Picture {
    int width = 0;
    int height = 0;
    int channels = 0;             // 3 (RGB) or 4 (RGBA)
    bool fileHasAlpha = false;    // the file itself carries alpha or a transparent colour
    std::vector<uint8_t> pixels;  // width x height x channels, bottom row first, rows packed
};

// Decodes a whole file's bytes into RGBA when keepAlpha, else RGB. False when
// the format is unknown, the declared size breaks the limits, the decoder
// fails or its output does not match the declared size. Never throws.
bool decodePicture(const unsigned char* bytes, size_t size, const std::string& fileName, int maxSide,
                   bool keepAlpha, Picture& out);

}  // namespace picture

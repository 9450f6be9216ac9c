/*
 * Builds picture files for loader tests: good pictures in BMP, PNG, JPEG and TGA that all show one
 * pattern, and a list of malformed pictures with made-up headers. rgbaAt defines the pattern as
 * two colour bands split at half height, with the right half at kRightAlpha. pattern() lays it out
 * in any channel count, row order and byte order, so each writer gets bytes in the order its
 * format stores them. The put helpers build little-endian fields for BMP, TGA and DDS headers and
 * big-endian fields for PNG and JPEG. Good pictures are written to disk; malformed ones are
 * returned as names and contents for the caller to write.
 */
#include "tests/graphics/PictureFixtures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

#include "tests/support/TestSupport.h"
#include "tools/imagewrite/ImageWrite.h"

namespace picturefixtures {

namespace {

// The pattern at (x, y), y counted from the bottom row.
void rgbaAt(int x, int y, uint8_t out[4]) {
    // Rows below half height take kLower and the rest take kUpper; columns left of half width are
    // fully opaque.
    const uint8_t* c = y < kSide / 2 ? kLower : kUpper;
    out[0] = c[0];
    out[1] = c[1];
    out[2] = c[2];
    out[3] = x < kSide / 2 ? 255 : kRightAlpha;
}

// Pixels of channels bytes, rows bottom first when bottomFirst, in the
// given byte order (indices into r, g, b, a).
std::string pattern(int channels, bool bottomFirst, const int order[4]) {
    std::string out;
    for (int row = 0; row < kSide; ++row) {
        // When bottomFirst is false, output starts at the top row, y = kSide - 1, as top-down BMP,
        // SDL surfaces and top-origin TGA store their rows.
        int y = bottomFirst ? row : kSide - 1 - row;
        for (int x = 0; x < kSide; ++x) {
            uint8_t p[4];
            rgbaAt(x, y, p);
            // order picks which of r, g, b, a goes where; kBgra writes b, g, r, a. With 3 channels
            // the fourth index is never read.
            for (int c = 0; c < channels; ++c) out += static_cast<char>(p[order[c]]);
        }
    }
    return out;
}

const int kRgba[4] = {0, 1, 2, 3};
const int kBgra[4] = {2, 1, 0, 3};

// Only the low byte is kept, so put16 and put32 build little-endian fields by splitting v into low
// part first.
void put8(std::string& out, uint32_t v) { out += static_cast<char>(v & 0xFF); }
void put16(std::string& out, uint32_t v) {
    put8(out, v);
    put8(out, v >> 8);
}
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// Big-endian: the high byte comes first, as PNG and JPEG fields need.
void put16be(std::string& out, uint32_t v) {
    put8(out, v >> 8);
    put8(out, v);
}
void put32be(std::string& out, uint32_t v) {
    put16be(out, v >> 16);
    put16be(out, v & 0xFFFF);
}

// A 24-bit BMP header (file header and 40-byte info header) for the given
// sides as they are written, then pixelBytes bytes of whatever follows.
std::string bmpHeader(uint32_t width, uint32_t height, uint32_t fileSize) {
    std::string b = "BM";
    put32(b, fileSize);
    put32(b, 0);
    // The pixel offset is 54: a 14-byte file header plus the 40-byte info header.
    put32(b, 54);
    put32(b, 40);
    put32(b, width);
    put32(b, height);
    put16(b, 1);
    put16(b, 24);
    // The six zero fields after the bit depth include the compression field, and 0 there means
    // uncompressed pixels.
    for (int i = 0; i < 6; ++i) put32(b, 0);
    return b;
}

std::string tgaHeader(int kind, uint32_t width, uint32_t height, int depth, int descriptor) {
    std::string t;
    put8(t, 0);     // no image id
    put8(t, 0);     // no colour map
    put8(t, kind);  // 2: true colour
    // Five zero bytes of colour-map description, then an x and y origin of 0.
    for (int i = 0; i < 5; ++i) put8(t, 0);
    put16(t, 0);
    put16(t, 0);
    put16(t, width);
    put16(t, height);
    put8(t, depth);
    put8(t, descriptor);
    return t;
}

std::string pngSignatureAndHeader(uint32_t width, uint32_t height) {
    std::string p = "\x89PNG\r\n\x1a\n";
    // 13 is the IHDR body length: 4 bytes of width, 4 of height, and five one-byte fields.
    put32be(p, 13);
    p += "IHDR";
    put32be(p, width);
    put32be(p, height);
    p += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
    put32be(p, 0);                               // the check sum is never reached
    return p;
}

void writeJpeg(const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) throw std::runtime_error("no surface for " + path);
    std::string rows = pattern(3, false, kRgba);  // an SDL surface starts with its top row
    for (int r = 0; r < kSide; ++r)
        SDL_memcpy(static_cast<uint8_t*>(s->pixels) + r * s->pitch, rows.data() + r * kSide * 3, kSide * 3);
    int result = IMG_SaveJPG(s, path.c_str(), 95);
    // The surface is freed before the result is checked, so it is freed on failure too;
    // IMG_SaveJPG returns 0 on success.
    SDL_FreeSurface(s);
    if (result != 0) throw std::runtime_error("cannot write " + path);
}

void check(bool ok, const std::string& path) {
    if (!ok) throw std::runtime_error("cannot write " + path);
}

}  // namespace

std::vector<GoodPicture> writeGoodPictures(const std::string& folder) {
    using testsupport::writeFile;
    std::vector<GoodPicture> out;
    auto path = [&](const char* name) { return folder + "/" + name; };

    // The same bottom-up RGB buffer feeds both the BMP and the RGB PNG.
    std::string rgb = pattern(3, true, kRgba);
    check(imagewrite::writeBmp(path("bottom-up.bmp"), kSide, kSide, reinterpret_cast<const uint8_t*>(rgb.data())),
          path("bottom-up.bmp"));
    // The first flag is set only for the pictures with an alpha channel, and the second only for
    // the JPEG.
    out.push_back({path("bottom-up.bmp"), false, false});

    // A negative BMP height marks top-down rows. Cast to uint32_t, -kSide keeps its
    // two's-complement bits, and the rows follow top first in BGR, as BMP stores them.
    writeFile(path("top-down.bmp"), bmpHeader(kSide, static_cast<uint32_t>(-kSide), 54 + kSide * kSide * 3) +
                                        pattern(3, false, kBgra));
    out.push_back({path("top-down.bmp"), false, false});

    check(imagewrite::writePng(path("rgb.png"), kSide, kSide, 3, reinterpret_cast<const uint8_t*>(rgb.data()),
                               imagewrite::RowOrder::BottomFirst),
          path("rgb.png"));
    out.push_back({path("rgb.png"), false, false});

    std::string rgba = pattern(4, true, kRgba);
    check(imagewrite::writePng(path("rgba.png"), kSide, kSide, 4, reinterpret_cast<const uint8_t*>(rgba.data()),
                               imagewrite::RowOrder::BottomFirst),
          path("rgba.png"));
    out.push_back({path("rgba.png"), true, false});

    writeJpeg(path("photo.jpg"));
    out.push_back({path("photo.jpg"), false, true});

    // Descriptor 0 means a bottom-left origin, so rows go bottom first, in BGR order.
    writeFile(path("bottom-up.tga"), tgaHeader(2, kSide, kSide, 24, 0) + pattern(3, true, kBgra));
    out.push_back({path("bottom-up.tga"), false, false});

    // Top-left origin (bit 5) and 8 bits of alpha.
    writeFile(path("top-down.TGA"), tgaHeader(2, kSide, kSide, 32, 0x28) + pattern(4, false, kBgra));
    out.push_back({path("top-down.TGA"), true, false});
    return out;
}

std::vector<HostilePicture> hostilePictures(const std::string& scratchFolder) {
    std::vector<HostilePicture> out;

    std::string huge = bmpHeader(65536, 65536, 118);
    // The header claims 65,536 x 65,536 pixels, but filler stops the file at 118 bytes.
    huge += std::string(118 - huge.size(), '\x7f');
    out.push_back({"BMP declaring 65,536 x 65,536 in 118 bytes", "huge.bmp", huge});
    // 0x80000000 read as a signed 32-bit height is INT_MIN. The 48 bytes after the header match 4
    // x 4 x 3, and 54 + 48 = 102 is the declared size.
    out.push_back({"BMP of height INT_MIN", "tall.bmp", bmpHeader(4, 0x80000000u, 102) + std::string(48, '\x10')});
    out.push_back({"BMP of width INT_MAX", "wide.bmp", bmpHeader(0x7FFFFFFFu, 4, 102) + std::string(48, '\x10')});
    // Only six bytes: the signature and the declared file size, with no header after them.
    out.push_back({"BMP header only", "short.bmp", std::string("BM\x36\x00\x00\x00", 6)});

    out.push_back({"TGA of 65,535 x 65,535", "huge.tga", tgaHeader(2, 65535, 65535, 24, 0) + std::string(64, '\x20')});
    out.push_back({"TGA of an unknown kind", "odd.tga", tgaHeader(7, 4, 4, 24, 0) + std::string(48, '\x20')});

    std::string dds = "DDS ";
    // After the magic come the header size 124, a flags word, then height and width.
    put32(dds, 124);
    put32(dds, 0x1007);
    put32(dds, 0x80000000u);  // height
    put32(dds, 0x80000000u);  // width
    // Padding brings the file to 128 bytes, the 4-byte magic plus the 124-byte header.
    dds += std::string(128 - dds.size(), '\0');
    out.push_back({"DDS of 2^31 x 2^31", "huge.dds", dds});
    out.push_back({"DDS named as a BMP", "huge-dds.bmp", dds});

    const std::string pngFile = scratchFolder + "/whole.png";
    std::string rgb = pattern(3, true, kRgba);
    // Only the bytes of this file are used, so the row order argument is left out.
    check(imagewrite::writePng(pngFile, kSide, kSide, 3, reinterpret_cast<const uint8_t*>(rgb.data())), pngFile);
    std::string png = testsupport::readFile(pngFile);
    // The first half keeps a valid signature and header but loses the rest of the data.
    out.push_back({"PNG cut in half", "cut.png", png.substr(0, png.size() / 2)});
    // Only the signature and header, with no chunks after them.
    out.push_back({"PNG declaring 4,097 x 4,097", "budget.png", pngSignatureAndHeader(4097, 4097)});
    out.push_back({"PNG declaring 2^31 - 1 x 1", "wide.png", pngSignatureAndHeader(0x7FFFFFFFu, 1)});

    std::string jpeg = "\xFF\xD8";
    jpeg += "\xFF\xC0";
    // The segment length 11 covers itself (2), precision (1), height and width (2 + 2), the
    // component count (1) and the three bytes of the one component.
    put16be(jpeg, 11);
    put8(jpeg, 8);
    put16be(jpeg, 65535);
    put16be(jpeg, 65535);
    put8(jpeg, 1);
    jpeg += std::string("\x01\x11\x00", 3);
    jpeg += "\xFF\xD9";
    out.push_back({"JPEG declaring 65,535 x 65,535", "huge.jpg", jpeg});
    // Only the start and end markers, with no frame between them.
    out.push_back({"JPEG without a frame", "empty.jpg", "\xFF\xD8\xFF\xD9"});
    out.push_back({"empty file", "empty.png", ""});
    return out;
}

}  // namespace picturefixtures

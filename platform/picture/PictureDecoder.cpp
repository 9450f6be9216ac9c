/*
 * Finds a picture's format from its first bytes, or for TGA from the file name, and reads the
 * width and height its header declares. The file is refused before any decoding when those sides
 * break the limits. Only then does SDL2_image decode the bytes with the loader for that format.
 * The result is converted to RGB24 or RGBA32, checked against the declared size and channel count,
 * and copied out with its rows reversed. readDeclaredSize and sizeWithinLimits work on the header
 * alone, and decodePicture calls both before it touches the decoder.
 */
#include "platform/picture/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>
#include <memory>
#include <new>

namespace picture {

namespace {

// These readers do no bounds checks, so each caller tests size first; for example, bytes 0x10 0x00
// 0x00 0x00 give le32 = 16.
uint32_t le16(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const unsigned char* p) { return le16(p) | le16(p + 2) << 16; }
uint32_t be16(const unsigned char* p) { return uint32_t(p[0]) << 8 | uint32_t(p[1]); }
uint32_t be32(const unsigned char* p) { return be16(p) << 16 | be16(p + 2); }

// Reinterprets the 32 bits as two's complement through memcpy rather than a cast, so 0xFFFFFF38
// becomes -200.
int32_t asSigned32(uint32_t u) {
    int32_t v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

bool endsWithTga(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == ".tga";
}

// BMP: file header of 14 bytes, then the info header. OS/2 headers of 12
// bytes give 16-bit sides, all others 32-bit ones; a negative height means
// rows top-down.
bool bmpSize(const unsigned char* b, size_t size, DeclaredSize& out) {
    // 26 bytes reach the end of the 32-bit height. A negative width is kept as read, and
    // sizeWithinLimits then rejects it.
    if (size < 26) return false;
    uint32_t infoSize = le32(b + 14);
    if (infoSize == 12) {
        out.width = le16(b + 18);
        out.height = le16(b + 20);
        return true;
    }
    if (infoSize < 16) return false;
    int64_t w = asSigned32(le32(b + 18));
    int64_t h = asSigned32(le32(b + 22));
    out.width = w;
    out.height = h < 0 ? -h : h;
    return true;
}

// PNG: the signature, then the IHDR chunk with big-endian sides.
bool pngSize(const unsigned char* b, size_t size, DeclaredSize& out) {
    // After the 8-byte signature come the IHDR chunk's length, which must be 13, and its type; the
    // sides sit at bytes 16 and 20.
    if (size < 24 || be32(b + 8) != 13 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
    out.width = be32(b + 16);
    out.height = be32(b + 20);
    return true;
}

// JPEG: the first start-of-frame marker's sides, walking the segments from
// the start of the image. Nothing before the scan data or the end says none.
bool jpegSize(const unsigned char* b, size_t size, DeclaredSize& out) {
    size_t i = 2;
    while (i + 1 < size) {
        if (b[i] != 0xFF) return false;
        unsigned char marker = b[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        i += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return false;
        if (i + 2 > size) return false;
        // The length counts its own two bytes but not the marker, so i += length lands on the next
        // marker; a length under 2 would never move forward.
        size_t length = be16(b + i);
        if (length < 2) return false;
        // Start-of-frame markers share their range with three markers that carry no frame header,
        // so those three are excluded by value.
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // In a frame segment the length is followed by one precision byte, then the big-endian
            // height at i+3 and width at i+5, ending at i+7.
            if (length < 7 || i + 7 > size) return false;
            out.height = be16(b + i + 3);
            out.width = be16(b + i + 5);
            return true;
        }
        i += length;
    }
    return false;
}

// TGA: an 18-byte header whose kinds and depths the decoder knows.
bool tgaSize(const unsigned char* b, size_t size, DeclaredSize& out) {
    if (size < 18) return false;
    unsigned char mapType = b[1], kind = b[2], depth = b[16];
    // TGA has no signature, so these listed kinds and depths and a colour-map type of 0 or 1 are
    // the only checks that the bytes form a header.
    bool kindKnown = kind == 1 || kind == 2 || kind == 3 || kind == 9 || kind == 10 || kind == 11;
    bool depthKnown = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    if (mapType > 1 || !kindKnown || !depthKnown) return false;
    out.width = le16(b + 12);
    out.height = le16(b + 14);
    return true;
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface decodeSurface(const unsigned char* bytes, size_t size, Format format) {
    // SDL_RWFromConstMem takes an int size, so larger buffers are refused rather than truncated.
    if (size > static_cast<size_t>(INT_MAX)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw) return nullptr;
    SDL_Surface* s = nullptr;
    switch (format) {
        case Format::Bmp: s = IMG_LoadBMP_RW(rw); break;
        case Format::Png: s = IMG_LoadPNG_RW(rw); break;
        case Format::Jpeg: s = IMG_LoadJPG_RW(rw); break;
        case Format::Tga: s = IMG_LoadTGA_RW(rw); break;
        case Format::Unknown: break;
    }
    SDL_RWclose(rw);
    return Surface(s);
}

}  // namespace

bool readDeclaredSize(const unsigned char* b, size_t size, const std::string& fileName, DeclaredSize& out) {
    // out is cleared first and again on failure, so a caller never sees a format together with
    // half-read sides.
    out = DeclaredSize();
    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    bool ok = false;
    if (size >= 2 && b[0] == 'B' && b[1] == 'M') {
        out.format = Format::Bmp;
        ok = bmpSize(b, size, out);
    } else if (size >= 8 && std::memcmp(b, pngSignature, 8) == 0) {
        out.format = Format::Png;
        ok = pngSize(b, size, out);
    } else if (size >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
        out.format = Format::Jpeg;
        ok = jpegSize(b, size, out);
    } else if (endsWithTga(fileName)) {
        out.format = Format::Tga;
        ok = tgaSize(b, size, out);
    }
    if (!ok) out = DeclaredSize();
    return ok;
}

bool sizeWithinLimits(const DeclaredSize& d, int maxSide) {
    // Both sides are 64-bit and at most maxSide, an int, so the product cannot overflow. With
    // maxSide 8192, 8192 x 4096 = 33554432 pixels exceeds the budget of 16777216 and fails.
    if (d.width < 1 || d.height < 1 || d.width > maxSide || d.height > maxSide) return false;
    return d.width * d.height <= PICTURE_PIXEL_BUDGET;
}

bool decodePicture(const unsigned char* bytes, size_t size, const std::string& fileName, int maxSide,
                   bool keepAlpha, Picture& out) {
    out = Picture();
    DeclaredSize declared;
    if (!readDeclaredSize(bytes, size, fileName, declared) || !sizeWithinLimits(declared, maxSide)) return false;

    Surface decoded = decodeSurface(bytes, size, declared.format);
    if (!decoded || !decoded->format) return false;
    // Alpha is judged before conversion, because a converted RGBA32 surface always has an alpha
    // mask.
    const bool fileHasAlpha = decoded->format->Amask != 0 || SDL_HasColorKey(decoded.get()) == SDL_TRUE;
    Surface converted(
        SDL_ConvertSurfaceFormat(decoded.get(), keepAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0));
    // Freeing the decoded surface here keeps only one surface alive while the pixels are copied.
    decoded.reset();
    if (!converted || !converted->pixels) return false;

    const int channels = keepAlpha ? 4 : 3;
    const SDL_Surface& c = *converted;
    // The decoder's buffer must be exactly what the header declared.
    if (c.w != declared.width || c.h != declared.height || c.format->BytesPerPixel != channels) return false;
    const size_t rowBytes = static_cast<size_t>(c.w) * static_cast<size_t>(channels);
    if (c.pitch < 0 || static_cast<size_t>(c.pitch) < rowBytes) return false;
    try {
        out.pixels.resize(rowBytes * static_cast<size_t>(c.h));
    } catch (const std::bad_alloc&) {
        out = Picture();
        return false;
    }
    const unsigned char* src = static_cast<const unsigned char*>(c.pixels);
    // Output row y takes source row h - 1 - y: with h = 3, output row 0 copies source row 2.
    for (int y = 0; y < c.h; ++y) {
        // The decoder gives the top row first; the game wants the bottom row first.
        std::memcpy(out.pixels.data() + static_cast<size_t>(y) * rowBytes,
                    src + static_cast<size_t>(c.h - 1 - y) * static_cast<size_t>(c.pitch), rowBytes);
    }
    out.width = c.w;
    out.height = c.h;
    out.channels = channels;
    out.fileHasAlpha = fileHasAlpha;
    return true;
}

}  // namespace picture

/*
 * Writes pixel buffers to image files in three ways. writePng drives libpng's low-level writer row
 * by row. writeSimplePng hands the whole buffer to libpng's simplified png_image writer. writeBmp
 * assembles a 24-bit BMP in memory and writes it in one call. Each returns false on bad input or a
 * failed file and leaves nothing behind when the file never opens.
 */
#include "tools/imagewrite/ImageWrite.h"

#include <png.h>

#include <cstddef>
#include <cstdio>

namespace imagewrite {

namespace {

// Appends the low 16 bits of v, least significant byte first (BMP byte order); any higher bits are
// dropped.
void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// Low half, then high half, so 54 becomes the bytes 36 00 00 00.
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

bool writePng(const std::string& path, int width, int height, int channels, const uint8_t* pixels,
              RowOrder order) {
    // Sizes and channel count are checked before any file is created, so a bad call leaves no
    // empty file.
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Any later libpng error jumps back into this branch, which frees both structs and closes the
    // partly written file.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are packed: a 100-pixel RGBA row is 400 bytes.
    const size_t stride = static_cast<size_t>(width) * channels;
    for (int i = 0; i < height; ++i) {
        // For BottomFirst the buffer is read from its end (height 10: i = 0 reads row 9), so the
        // file always stores the top row first.
        const int row = order == RowOrder::TopFirst ? i : height - 1 - i;
        png_write_row(png, const_cast<png_bytep>(pixels + static_cast<size_t>(row) * stride));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // A write error held in the stdio buffer only shows up here.
    return std::fclose(f) == 0;
}

bool writeSimplePng(const std::string& path, int width, int height, const uint8_t* rgba, RowOrder order) {
    if (width <= 0 || height <= 0) return false;
    // Zero-initialised, as the simplified writer expects of the fields not set below.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // A negative row stride gives the rows bottom row first.
    const png_int_32 stride = order == RowOrder::TopFirst ? 0 : -width * 4;
    // Stride 0 lets libpng use the packed width * 4; for BottomFirst, width 64 gives -256.
    return png_image_write_to_file(&image, path.c_str(), 0, rgba, stride, nullptr) != 0;
}

bool writeBmp(const std::string& path, int width, int height, const uint8_t* rgb) {
    // BMP rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes, rounded to 16.
    const int stride = (width * 3 + 3) & ~3;
    const uint32_t imageSize = static_cast<uint32_t>(stride * height);
    // The 14-byte file header: signature, total size, two reserved zero words, then the pixel
    // offset 54 (14 + 40).
    std::string out = "BM";
    put32(out, 54 + imageSize);
    put32(out, 0);
    put32(out, 54);
    // A 40-byte info header follows; its positive height makes the first stored row the bottom
    // one.
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));  // positive: bottom row first
    // One plane, 24 bits, no compression, then the pixel byte count.
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, imageSize);
    // 2835 pixels per metre on both axes (about 72 dpi), then zero palette colours and zero
    // important colours.
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // Input rows are copied in order, so the caller's first row becomes the picture's bottom row.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            // BMP stores each pixel as blue, green, red.
            out += static_cast<char>(p[2]);
            out += static_cast<char>(p[1]);
            out += static_cast<char>(p[0]);
        }
        // Zero bytes fill each row up to the padded stride.
        for (int pad = width * 3; pad < stride; ++pad) out += '\0';
    }
    // The file is opened only once the whole image is built.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace imagewrite

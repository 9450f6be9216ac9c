/*
 * Writes an 8-bit RGB or RGBA buffer as a non-interlaced PNG through libpng, one png_write_row
 * call per row. It returns false on a bad size or channel count, a file that cannot be opened, or
 * any libpng error.
 */
#include "tools/pngwrite/PngWrite.h"

#include <png.h>

#include <cstddef>
#include <cstdio>

namespace pngwrite {

bool writePng(const std::string& path, int width, int height, int channels, const uint8_t* pixels,
              RowOrder order) {
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back here; this branch frees both structs and closes the
    // file.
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
    const size_t stride = static_cast<size_t>(width) * channels;
    for (int i = 0; i < height; ++i) {
        // BottomFirst reads the buffer from its last row, so the file is always top row first.
        const int row = order == RowOrder::TopFirst ? i : height - 1 - i;
        png_write_row(png, const_cast<png_bytep>(pixels + static_cast<size_t>(row) * stride));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

}  // namespace pngwrite

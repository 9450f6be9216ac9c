// Renders the game's two fonts from DejaVu Sans: for each size a 512 x 512
// PNG holding a 16 x 16 grid of 32 x 32 cells (white glyphs on black, code =
// row x 16 + column, row 0 at the top) and a metrics file of 256 records of
// four little-endian int16 (unused, lead, width, trail).
//
//   makefonts <output folder> [font file]
//
// The output depends only on the font file and the FreeType, libpng and zlib
// versions, so running it again reproduces the committed files byte for byte.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/imagewrite/ImageWrite.h"

namespace {

constexpr int kCell = 32;
constexpr int kImage = kCell * 16;
// Rows of the cell above the baseline; the game draws a glyph's cell
// 12 pixels below the anchor, so the baseline lands on the anchor.
constexpr int kBaseline = kCell - 12;

struct Record {
    int16_t unused = 0;
    int16_t lead = 0;
    int16_t width = 0;
    int16_t trail = 0;
};

bool drawable(int code) { return (code >= 32 && code <= 126) || (code >= 160 && code <= 255); }

bool writePng(const std::string& path, const std::vector<uint8_t>& gray) {
    std::vector<uint8_t> rgb(gray.size() * 3);
    for (size_t i = 0; i < gray.size(); ++i) rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = gray[i];
    return imagewrite::writePng(path, kImage, kImage, 3, rgb.data());
}

bool writeMetrics(const std::string& path, const std::vector<Record>& records) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = true;
    for (const Record& r : records) {
        for (int16_t v : {r.unused, r.lead, r.width, r.trail}) {
            uint16_t u = static_cast<uint16_t>(v);
            unsigned char bytes[2] = {static_cast<unsigned char>(u & 0xFF), static_cast<unsigned char>(u >> 8)};
            ok = ok && std::fwrite(bytes, 1, 2, f) == 2;
        }
    }
    return std::fclose(f) == 0 && ok;
}

// One font at pixelSize into <folder>/<name>.png and .dat.
bool renderFont(FT_Face face, int pixelSize, const std::string& folder, const std::string& name) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize))) {
        std::fprintf(stderr, "makefonts: cannot set size %d\n", pixelSize);
        return false;
    }
    std::vector<uint8_t> gray(kImage * kImage, 0);
    std::vector<Record> records(256);
    for (int code = 0; code < 256; ++code) {
        if (!drawable(code)) continue;
        // Codes 160-255 are Latin-1, which Unicode keeps at the same numbers.
        FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)) continue;
        FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& bm = g->bitmap;
        int advance = static_cast<int>((g->advance.x + 32) >> 6);
        int lead = g->bitmap_left;
        int width = static_cast<int>(bm.width);
        records[code].lead = static_cast<int16_t>(lead);
        records[code].width = static_cast<int16_t>(width);
        records[code].trail = static_cast<int16_t>(advance - lead - width);
        int cellX = (code % 16) * kCell;
        int cellY = (code / 16) * kCell;
        int top = kBaseline - g->bitmap_top;
        for (unsigned row = 0; row < bm.rows; ++row) {
            int y = top + static_cast<int>(row);
            if (y < 0 || y >= kCell) continue;
            for (unsigned col = 0; col < bm.width; ++col) {
                if (static_cast<int>(col) >= kCell) break;
                uint8_t v = bm.buffer[row * static_cast<unsigned>(bm.pitch) + col];
                gray[(cellY + y) * kImage + cellX + static_cast<int>(col)] = v;
            }
        }
    }
    std::string base = folder + "/" + name;
    if (!writePng(base + ".png", gray) || !writeMetrics(base + ".dat", records)) {
        std::fprintf(stderr, "makefonts: cannot write %s\n", base.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: makefonts <output folder> [font file]\n");
        return 2;
    }
    std::string folder = argv[1];
    const char* fontFile = argc == 3 ? argv[2] : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    FT_Library library;
    if (FT_Init_FreeType(&library)) {
        std::fprintf(stderr, "makefonts: FreeType did not start\n");
        return 1;
    }
    FT_Face face;
    if (FT_New_Face(library, fontFile, 0, &face)) {
        std::fprintf(stderr, "makefonts: cannot read %s\n", fontFile);
        FT_Done_FreeType(library);
        return 1;
    }
    // The small font is 10 points and the large one 15 points at 96 dots per inch.
    bool ok = renderFont(face, 13, folder, "fontsans10") && renderFont(face, 20, folder, "fontsans15");
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok ? 0 : 1;
}

/*
 * Builds bitmap fonts. FontMetrics reads per-code spacing, and TextureFont cuts a 16 x 16 glyph
 * grid into one texture per code and compiles one display list per code that draws the glyph and
 * moves the pen, so drawString can hand the text's bytes straight to glCallLists. FontSet keeps
 * the two game fonts in a static slot that is filled on first use and emptied by destroy.
 */
#include "graphics/Font.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/Exceptions.h"
#include "core/GLError.h"
#include "graphics/TexturePixels.h"
#include "platform/RegularFile.h"

// ------------------------------------------------------------------ metrics

FontMetrics::FontMetrics(const char* fileName) {
    std::string bytes;
    if (!fileName || !readRegularFile(fileName, bytes)) throw FileNotFoundException(fileName);
    const size_t recordBytes = 8;
    for (int code = 0; code < 256; ++code) {
        // Reading stops at the first code whose full 8-byte record is missing; a 20-byte file
        // fills codes 0 and 1 and leaves the rest zero.
        if (bytes.size() < (static_cast<size_t>(code) + 1) * recordBytes) break;
        const unsigned char* record = reinterpret_cast<const unsigned char*>(bytes.data()) + code * recordBytes;
        auto field = [&](int offset) {
            // The little-endian pair is read as signed 16 bits, so the bytes FF FF give -1.
            return static_cast<int>(static_cast<int16_t>(record[offset] | (record[offset + 1] << 8)));
        };
        lead[code] = field(2);
        width[code] = field(4);
        trail[code] = field(6);
    }
}

// ------------------------------------------------------------- texture font

namespace {

// The cell of a glyph code out of the font picture (RGBA, rows bottom up),
// rows bottom up as well.
TexturePixels glyphCell(const TexturePixels& picture, int code, int width, int height) {
    TexturePixels cell;
    cell.kind = picture.kind;
    cell.width = width;
    cell.height = height;
    cell.data.assign(static_cast<size_t>(width) * height * 4, 0);
    // With 16-pixel cells, code 65 is column 1 of grid row 4, so left = 16.
    const int left = code % 16 * width;
    // Cell row 0 is the picture's top row of cells.
    const int bottom = picture.height - (code / 16 + 1) * height;
    for (int y = 0; y < height; ++y) {
        const int row = bottom + y;
        // Cells forced to 1 pixel on a picture under 16 pixels wide or high can fall outside it;
        // those texels stay zero and so transparent.
        if (row < 0 || row >= picture.height) continue;
        for (int x = 0; x < width && left + x < picture.width; ++x)
            std::memcpy(&cell.data[(static_cast<size_t>(y) * width + x) * 4],
                        &picture.data[(static_cast<size_t>(row) * picture.width + left + x) * 4], 4);
    }
    return cell;
}

}  // namespace

TextureFont::TextureFont(const char* imageFile, const char* metricsFile) : metrics_(metricsFile) {
    if (!imageFile) throw FileNotFoundException("");
    const TexturePixels picture = prepareTexturePixels(imageFile, TextureKind::ColourKeyed, Color(0.0f, 0.0f, 0.0f));
    // The max keeps a cell from having a zero side when the picture has fewer than 16 pixels on a
    // side.
    const int cellWidth = std::max(1, picture.width / 16);
    const int cellHeight = std::max(1, picture.height / 16);
    glyphs_.reserve(256);
    for (int c = 0; c < 256; ++c) {
        glyphs_.push_back(std::make_unique<TransparentTexture>(glyphCell(picture, c, cellWidth, cellHeight),
                                                               MipmapMaking::ByProcessor));
        glyphs_.back()->clampToEdges();
    }
    // The 256 list names are consecutive, so listBase_ plus a byte addresses that code's list.
    listBase_ = glGenLists(256);
    for (int c = 0; c < 256; ++c) {
        glNewList(listBase_ + c, GL_COMPILE);
        // Every list except code 0's first moves right by lead, and after the quad by width +
        // trail. The shifts add up along the string inside drawString's pushed matrix; lead 1,
        // width 8 and trail 1 advance 10 pixels.
        if (c != 0) glTranslatef(static_cast<float>(metrics_.lead[c]), 0.0f, 0.0f);
        glyphs_[c]->bind();
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2i(0, 0);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2i(32, 0);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2i(32, 32);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2i(0, 32);
        glEnd();
        glTranslatef(static_cast<float>(metrics_.width[c] + metrics_.trail[c]), 0.0f, 0.0f);
        glEndList();
    }
    checkGLError(__LINE__, "TextureFont");
}

TextureFont::~TextureFont() {
    // glGenLists returns 0 when it cannot reserve names, and no lists then need deleting.
    if (listBase_ != 0) glDeleteLists(listBase_, 256);
}

std::string formatFontText(const char* format, va_list args) {
    if (!format) return std::string();
    char text[256];
    // vsnprintf returns the full length wanted, so a 300-character text gives 300 and is dropped
    // entirely rather than cut to 255.
    const int length = std::vsnprintf(text, sizeof text, format, args);
    if (length < 0 || length > 255) return std::string();
    return text;
}

void TextureFont::printf(float x, float y, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = formatFontText(format, args);
    va_end(args);
    if (!text.empty()) drawString(x, y, text.c_str());
}

void TextureFont::drawString(float x, float y, const char* text) {
    if (!text) return;
    GLint envMode = GL_MODULATE;
    // The texture environment mode is saved here and restored at the end; texturing and blending
    // are switched off afterwards whatever their earlier state.
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    glListBase(listBase_);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPushMatrix();
    // Adding 0.5 before truncating rounds non-negative coordinates to the nearest pixel so glyph
    // texels meet screen pixels; the pen then starts 12 pixels below y.
    int px = static_cast<int>(x + 0.5f);
    int py = static_cast<int>(y + 0.5f);
    glTranslatef(static_cast<float>(px), static_cast<float>(py - 12), 0.0f);
    // Every byte names one of the font's own lists, 128 to 255 included.
    glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_UNSIGNED_BYTE, text);
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    // The list base goes back to 0 so later glCallLists calls elsewhere name lists unshifted.
    glListBase(0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
    checkGLError(__LINE__, "TextureFont");
}

int TextureFont::stringWidth(const char* text) {
    if (!text) return 0;
    int total = 0;
    size_t length = std::strlen(text);
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Each code adds lead + width, and trail for all but the last character, whereas the lists
        // add trail after every glyph; "ab" with lead 1, width 8 and trail 1 measures 1 + 8 + 1 +
        // 1 + 8 = 19.
        total += metrics_.lead[c] + metrics_.width[c];
        if (i + 1 < length) total += metrics_.trail[c];
    }
    return total;
}

// The text argument is ignored.
int TextureFont::textHeight(const char*) { return static_cast<int>(1.2 * stringWidth("W")); }

// ---------------------------------------------------------------- font set

namespace {

// A function-local static lets destroy empty the slot and getInstance fill it again.
std::unique_ptr<FontSet>& currentSet() {
    static std::unique_ptr<FontSet> set;
    return set;
}

}  // namespace

FontSet::FontSet() {
    // If either font throws, the new FontSet is never stored, so the next getInstance tries again.
    small_ = std::make_unique<TextureFont>("fontsans10.png", "fontsans10.dat");
    large_ = std::make_unique<TextureFont>("fontsans15.png", "fontsans15.dat");
}

FontSet* FontSet::getInstance() {
    std::unique_ptr<FontSet>& set = currentSet();
    if (!set) set.reset(new FontSet());
    return set.get();
}

void FontSet::destroy() { currentSet().reset(); }

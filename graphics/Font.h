#pragma once

#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Texture.h"

// A printf-style text as Font::printf draws it: empty for a null format or
// a text longer than 255 characters.
std::string formatFontText(const char* format, va_list args);

// Text drawn in screen pixels in the current colour.
class Font {
public:
    // printf-style; a null format or a text longer than 255 characters
    // draws nothing.
    virtual void printf(float x, float y, const char* format, ...) __attribute__((format(printf, 4, 5))) = 0;
    // The glyphs hang 12 pixels below y and rise 32 pixels from there.
    virtual void drawString(float x, float y, const char* text) = 0;
    virtual int stringWidth(const char* text) = 0;
    // The same for every text: 1.2 times the width of "W".
    virtual int textHeight(const char* text) = 0;
    virtual ~Font() = default;
};

// Spacing of each character code in pixels, read from a metrics file:
// records of four little-endian 16-bit signed integers (unused, lead, width,
// trail), one per code from 0, at most 256; an incomplete last record is
// ignored and codes past the file's end stay zero.
struct FontMetrics {
    // Throws FileNotFoundException when the file cannot be opened.
    explicit FontMetrics(const char* fileName);
    int lead[256] = {};
    int width[256] = {};
    int trail[256] = {};
};

// A font from a 16 x 16 grid of glyph cells in one image (code = row x 16 +
// column, row 0 at the top), black transparent, one 32 x 32 quad per glyph.
// Each cell becomes a texture of its own, clamped at its edges, so a glyph
// drawn larger or smaller than its cell is filtered only with its own
// texels; at the cell's own size the quad shows it texel for pixel.
class TextureFont : public Font {
public:
    // Throws FileNotFoundException when either file is missing or the image
    // cannot be decoded.
    TextureFont(const char* imageFile, const char* metricsFile);
    ~TextureFont() override;
    TextureFont(const TextureFont&) = delete;
    TextureFont& operator=(const TextureFont&) = delete;

    void printf(float x, float y, const char* format, ...) override __attribute__((format(printf, 4, 5)));
    void drawString(float x, float y, const char* text) override;
    int stringWidth(const char* text) override;
    int textHeight(const char* text) override;

    const FontMetrics& getMetrics() const { return metrics_; }

private:
    FontMetrics metrics_;
    std::vector<std::unique_ptr<TextureImpl>> glyphs_;
    unsigned int listBase_ = 0;
};

// The game's two fonts, built on first use from "fontsans10" and
// "fontsans15" (.png and .dat) in the working directory.
class FontSet {
public:
    static FontSet* getInstance();
    // Drops the set and its fonts with their textures; the next getInstance
    // reads the files again. Called with freeAllTextures when a mission
    // starts and ends.
    static void destroy();

    Font* getSmallFont() { return small_.get(); }
    Font* getLargeFont() { return large_.get(); }
    virtual ~FontSet() = default;

private:
    FontSet();
    std::unique_ptr<Font> small_;
    std::unique_ptr<Font> large_;
};

/*
 * Turns decoded image files into the pixel arrays the texture cache uploads, with no GL call.
 * prepareTexturePixels opens the file through ImageFile, with or without alpha as the kind needs.
 * It then either takes the pixels as they are or rebuilds them as RGBA through withAlpha, which
 * copies RGB and computes the fourth byte for each pixel. take pairs the data with the image's
 * size. halvedPixels builds one smaller mipmap level at a time from a level of the same layout.
 */
#include "graphics/TexturePixels.h"

#include <memory>

#include "core/Exceptions.h"
#include "graphics/Image.h"

namespace {

// The RGB picture with an alpha channel: alphaOf(r, g, b) for each pixel.
template <typename AlphaOf>
std::vector<unsigned char> withAlpha(const unsigned char* rgb, int width, int height, AlphaOf alphaOf) {
    // A negative side counts as 0, so a bad size yields an empty vector and reads nothing from
    // rgb; otherwise rgb must hold count x 3 bytes.
    size_t count = static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0);
    std::vector<unsigned char> rgba(count * 4);
    for (size_t i = 0; i < count; ++i) {
        unsigned char r = rgb[i * 3], g = rgb[i * 3 + 1], b = rgb[i * 3 + 2];
        rgba[i * 4] = r;
        rgba[i * 4 + 1] = g;
        rgba[i * 4 + 2] = b;
        rgba[i * 4 + 3] = alphaOf(r, g, b);
    }
    return rgba;
}

// The data is taken by value so callers can move released or freshly built pixels in; the size
// comes from the image, not from the data.
TexturePixels take(ImageFile& image, TextureKind kind, std::vector<unsigned char> data) {
    TexturePixels p;
    p.kind = kind;
    p.width = image.getWidth();
    p.height = image.getHeight();
    p.data = std::move(data);
    return p;
}

}  // namespace

std::vector<unsigned char> colourKeyedPixels(const unsigned char* rgb, int width, int height, const Color& key) {
    return withAlpha(rgb, width, height, [&key](unsigned char r, unsigned char g, unsigned char b) -> unsigned char {
        // Exact float comparison: a key component of 1.0 matches byte 255 and 0.0 matches 0, but a
        // key component that is no byte / 255 value matches no pixel.
        bool keyed = static_cast<float>(r) / 255.0f == key.r && static_cast<float>(g) / 255.0f == key.g &&
                     static_cast<float>(b) / 255.0f == key.b;
        return keyed ? 0 : 255;
    });
}

std::vector<unsigned char> brightnessPixels(const unsigned char* rgb, int width, int height, float factor) {
    return withAlpha(rgb, width, height, [factor](unsigned char r, unsigned char g, unsigned char b) {
        // The mean of the three channels on the 0..255 scale, times factor: r, g, b = 255, 0, 0
        // with factor 1 gives 85.
        float alpha = (r / 255.0f + g / 255.0f + b / 255.0f) * 255.0f / 3.0f * factor;
        // Written as !(alpha > 0) so that a NaN factor also gives 0; the cast below truncates, so
        // 84.9 becomes 84.
        if (!(alpha > 0.0f)) alpha = 0.0f;
        if (alpha > 255.0f) alpha = 255.0f;
        return static_cast<unsigned char>(alpha);
    });
}

std::vector<unsigned char> halvedPixels(const unsigned char* pixels, int width, int height, int components) {
    // Sides above 1 halve rounding down, so a side of 5 gives 2 and the last column or row of an
    // odd side is dropped.
    const int w = width > 1 ? width / 2 : 1;
    const int h = height > 1 ? height / 2 : 1;
    // Along a side of 1 the block is one texel wide.
    const int stepX = width > 1 ? 1 : 0;
    // With a step of 0, the second row or column is the first again, so a side of 1 averages each
    // texel with itself.
    const int stepY = height > 1 ? 1 : 0;
    std::vector<unsigned char> out(static_cast<size_t>(w) * static_cast<size_t>(h) * components);
    for (int y = 0; y < h; ++y) {
        // Source row 2y starts 2y x width x components bytes in; the offset uses the full source
        // width, not w.
        const unsigned char* row0 = pixels + static_cast<size_t>(2 * y) * static_cast<size_t>(width) * components;
        const unsigned char* row1 = row0 + static_cast<size_t>(stepY) * static_cast<size_t>(width) * components;
        unsigned char* dst = out.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * components;
        for (int x = 0; x < w; ++x) {
            const size_t a = static_cast<size_t>(2 * x) * components;
            const size_t b = a + static_cast<size_t>(stepX) * components;
            // Adding 2 rounds the four-texel sum to nearest: 10, 11, 11 and 11 sum to 43, plus 2
            // is 45, divided by 4 gives 11.
            for (int c = 0; c < components; ++c)
                dst[x * components + c] =
                    static_cast<unsigned char>((row0[a + c] + row0[b + c] + row1[a + c] + row1[b + c] + 2) / 4);
        }
    }
    return out;
}

TexturePixels prepareTexturePixels(const std::string& fileName, TextureKind kind, const Color& key) {
    switch (kind) {
        case TextureKind::Opaque: {
            // Opened without alpha, so the pixels come out as the RGB that Opaque needs.
            ImageFile image(fileName.c_str(), false);
            return take(image, kind, image.releasePixels());
        }
        case TextureKind::ColourKeyed: {
            // Held by pointer so it can be replaced by a second decoding with alpha once the first
            // shows the file has alpha of its own.
            auto image = std::make_unique<ImageFile>(fileName.c_str(), false);
            if (image->hasAlpha()) {
                // The file is decoded again with its alpha, reported as OwnAlpha, and the key goes
                // unused.
                image = std::make_unique<ImageFile>(fileName.c_str(), true);
                return take(*image, TextureKind::OwnAlpha, image->releasePixels());
            }
            return take(*image, kind, colourKeyedPixels(image->getData(), image->getWidth(), image->getHeight(), key));
        }
        case TextureKind::OwnAlpha: {
            ImageFile image(fileName.c_str(), true);
            return take(image, kind, image.releasePixels());
        }
        case TextureKind::Brightness: {
            ImageFile image(fileName.c_str(), false);
            return take(image, kind, brightnessPixels(image.getData(), image.getWidth(), image.getHeight(), 1.0f));
        }
    }
    // Reached only for a kind value outside the four cases above.
    throw FileNotFoundException(fileName);
}

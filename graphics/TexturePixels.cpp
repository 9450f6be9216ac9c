#include "graphics/TexturePixels.h"

#include <memory>

#include "core/Exceptions.h"
#include "graphics/Image.h"

namespace {

// The RGB picture with an alpha channel: alphaOf(r, g, b) for each pixel.
template <typename AlphaOf>
std::vector<unsigned char> withAlpha(const unsigned char* rgb, int width, int height, AlphaOf alphaOf) {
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
        bool keyed = static_cast<float>(r) / 255.0f == key.r && static_cast<float>(g) / 255.0f == key.g &&
                     static_cast<float>(b) / 255.0f == key.b;
        return keyed ? 0 : 255;
    });
}

std::vector<unsigned char> brightnessPixels(const unsigned char* rgb, int width, int height, float factor) {
    return withAlpha(rgb, width, height, [factor](unsigned char r, unsigned char g, unsigned char b) {
        float alpha = (r / 255.0f + g / 255.0f + b / 255.0f) * 255.0f / 3.0f * factor;
        if (!(alpha > 0.0f)) alpha = 0.0f;
        if (alpha > 255.0f) alpha = 255.0f;
        return static_cast<unsigned char>(alpha);
    });
}

TexturePixels prepareTexturePixels(const std::string& fileName, TextureKind kind, const Color& key) {
    switch (kind) {
        case TextureKind::Opaque: {
            ImageFile image(fileName.c_str(), false);
            return take(image, kind, image.releasePixels());
        }
        case TextureKind::ColourKeyed: {
            auto image = std::make_unique<ImageFile>(fileName.c_str(), false);
            if (image->hasAlpha()) {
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
    throw FileNotFoundException(fileName);
}

#pragma once

#include <string>
#include <vector>

#include "core/Color.h"

// The pixels the texture cache makes each kind of texture from, prepared
// without any GL call (tests and the picture fuzzer run this part alone).

enum class TextureKind {
    Opaque,       // RGB
    ColourKeyed,  // RGBA, alpha 0 exactly where the pixel equals the key
    OwnAlpha,     // RGBA, the file's own alpha
    Brightness,   // RGBA, alpha from each pixel's brightness
};

struct TexturePixels {
    TextureKind kind = TextureKind::Opaque;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> data;  // width x height x (3 for Opaque, else 4), bottom row first
};

// RGBA from RGB: alpha 0 where red, green and blue (each as byte / 255) all
// equal the key's, 255 elsewhere. The key's own alpha plays no part.
std::vector<unsigned char> colourKeyedPixels(const unsigned char* rgb, int width, int height, const Color& key);
// RGBA from RGB: alpha is the pixel's brightness times factor, within 0..255.
std::vector<unsigned char> brightnessPixels(const unsigned char* rgb, int width, int height, float factor);

// The next smaller level of a mipmap: each texel the average of the 2 x 2
// block above it (a side of 1 stays 1), every channel alike, as the
// driver's own generation averages them. components is 3 or 4.
std::vector<unsigned char> halvedPixels(const unsigned char* pixels, int width, int height, int components);

// Decodes a file as the loader of that kind does: a colour-keyed file that
// has alpha of its own keeps it and comes back as OwnAlpha (the key is then
// ignored). Throws FileNotFoundException with the name as ImageFile does.
TexturePixels prepareTexturePixels(const std::string& fileName, TextureKind kind, const Color& key = Color());

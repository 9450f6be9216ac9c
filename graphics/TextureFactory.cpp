/*
 * Keeps every texture the loaders make in one process-wide cache. load looks the file name up
 * first; on a miss, prepareTexturePixels decodes the file by kind, and the result is uploaded as a
 * plain or transparent texture. That texture is entered in both the owning list and the name
 * table. Blank textures join only the owning list, and freeAllTextures empties both, so every
 * pointer handed out dies with it.
 */
#include "graphics/TextureFactory.h"

#include <memory>
#include <vector>

#include "core/GlCapabilities.h"
#include "core/NameTable.h"
#include "graphics/TexturePixels.h"

namespace {

// The name table holds raw pointers into all, which alone owns the textures; the two must be
// emptied together.
struct Cache {
    NameTable byName{800};
    // Every texture made here, including those without a name.
    std::vector<std::unique_ptr<Texture>> all;
};

// Built on first use, so it exists before any loader runs, whatever the order of static
// initialisation.
Cache& cache() {
    static Cache c;
    return c;
}

// contains is checked first, so a miss answers null without calling get.
Texture* cached(const std::string& name) {
    Cache& c = cache();
    if (!c.byName.contains(name)) return nullptr;
    return static_cast<Texture*>(c.byName.get(name));
}

// Ownership moves into all before the name is added, so the returned pointer stays valid until
// freeAllTextures.
Texture* keep(const std::string& name, std::unique_ptr<Texture> texture) {
    Cache& c = cache();
    Texture* t = texture.get();
    c.all.push_back(std::move(texture));
    c.byName.add(name, t);
    return t;
}

// Decodes the file for that kind of texture (its size checked against the
// driver's largest texture) and uploads it.
Texture* load(const std::string& fileName, TextureKind kind, const Color& key = Color()) {
    // A name already loaded comes back whatever kind is asked now, so asking for the same file as
    // another kind returns the first texture.
    if (Texture* t = cached(fileName)) return t;
    // Decoding throws before anything is kept, so a failed file leaves both containers unchanged.
    TexturePixels pixels = prepareTexturePixels(fileName, kind, key);
    if (pixels.kind == TextureKind::Opaque)
        return keep(fileName, std::make_unique<TextureImpl>(pixels.data.data(), pixels.width, pixels.height));
    // A colour-keyed file with alpha of its own arrives here as OwnAlpha, and TransparentTexture
    // picks its compression from that kind.
    return keep(fileName, std::make_unique<TransparentTexture>(pixels));
}

}  // namespace

Texture* loadTexture(const std::string& fileName) { return load(fileName, TextureKind::Opaque); }

Texture* loadColorKeyedTexture(const std::string& fileName, const Color& key) {
    return load(fileName, TextureKind::ColourKeyed, key);
}

Texture* loadAlphaTexture(const std::string& fileName) { return load(fileName, TextureKind::OwnAlpha); }

Texture* loadLuminanceAlphaTexture(const std::string& fileName) { return load(fileName, TextureKind::Brightness); }

Texture* createBlankTexture(int width, int height) {
    // Zeroed pixels: the mipmap builder of the utility library needs some.
    std::vector<unsigned char> pixels(static_cast<size_t>(width > 0 ? width : 0) *
                                      static_cast<size_t>(height > 0 ? height : 0) * 3);
    auto texture = std::make_unique<TextureImpl>(pixels.data(), width, height);
    Texture* t = texture.get();
    // No name is entered, so cached never finds it and each call makes a new texture.
    cache().all.push_back(std::move(texture));
    return t;
}

void freeAllTextures() {
    Cache& c = cache();
    c.all.clear();
    c.byName.clear();
}

int textureCompressionMode() { return compressionModeOf(glCapabilities()); }

int maxAnisotropy() { return maxAnisotropyOf(glCapabilities()); }

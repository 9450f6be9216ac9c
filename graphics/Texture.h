#pragma once

#include <GL/glew.h>

#include "core/Color.h"
#include "graphics/TexturePixels.h"

// An OpenGL 2D texture. Every texture is destroyed through this interface.
class Texture {
public:
    // Replaces level 0 with an RGB copy of that frame-buffer rectangle.
    virtual void copyFromFramebuffer(int x, int y, int width, int height) = 0;
    virtual void bind() = 0;
    // Replaces the region (0, 0, width, height) of level 0 with RGB pixels;
    // the region must fit the texture.
    virtual void update(const unsigned char* rgb, int width, int height) = 0;
    virtual int getWidth() = 0;
    virtual int getHeight() = 0;
    virtual ~Texture() = default;
};

// Who makes a texture's smaller levels when the settings ask for mipmaps:
// the driver (its automatic generation where it has one, else GLU), or the
// processor, averaging 2 x 2 blocks and uploading each level. The driver's
// generation costs one pass of its own per texture, which for hundreds of
// small textures (a font's glyphs) costs far more than the averaging.
enum class MipmapMaking { ByDriver, ByProcessor };

// A texture uploaded with the compression, mipmaps and anisotropy that the
// settings ask for.
class TextureImpl : public Texture {
public:
    static constexpr GLuint NO_NAME = ~0u;

    // Uploads RGB pixels (bottom row first).
    TextureImpl(const unsigned char* rgb, int width, int height);
    ~TextureImpl() override;
    TextureImpl(const TextureImpl&) = delete;
    TextureImpl& operator=(const TextureImpl&) = delete;

    void copyFromFramebuffer(int x, int y, int width, int height) override;
    void bind() override;
    void update(const unsigned char* rgb, int width, int height) override;
    int getWidth() override { return width_; }
    int getHeight() override { return height_; }

    // The OpenGL name (NO_NAME when the object owns none).
    GLuint getName() const { return name_; }
    // From now on a sample beyond an edge takes the edge's texels instead
    // of those of the opposite edge (textures repeat by default), for a
    // picture that is not tiled.
    void clampToEdges();
    // 1, 2, 4, ... 4096; anything else prints a line and answers false.
    static bool checkPowerOfTwo(int side);
    // The format the settings' compression asks for.
    static GLenum chooseFormat(GLenum pixelFormat, GLenum arbFormat, GLenum s3tcFormat);

protected:
    // Size only; the derived class uploads.
    TextureImpl(int width, int height);
    void create(const unsigned char* pixels, int width, int height, GLenum pixelFormat, GLenum arbFormat,
                GLenum s3tcFormat, int components, MipmapMaking making = MipmapMaking::ByDriver);

    GLuint name_ = NO_NAME;
    int width_ = 0;
    int height_ = 0;
};

// An RGBA texture whose alpha comes from a colour key, from the image's own
// alpha, or from the brightness of each pixel.
class TransparentTexture : public TextureImpl {
public:
    // Pixels whose red, green and blue (as byte / 255) all equal the key's
    // are transparent, every other pixel opaque.
    TransparentTexture(const unsigned char* rgb, int width, int height, const Color& key);
    // Alpha is the pixel's brightness times factor.
    TransparentTexture(const unsigned char* rgb, int width, int height, float factor);
    // Keeps the pixels' own alpha.
    TransparentTexture(const unsigned char* rgba, int width, int height);
    // RGBA pixels prepared for a kind other than Opaque; a colour key
    // compresses as the first constructor's, the others as the third's.
    explicit TransparentTexture(const TexturePixels& prepared, MipmapMaking making = MipmapMaking::ByDriver);
};

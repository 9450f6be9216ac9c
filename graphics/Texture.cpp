/*
 * Creates and updates OpenGL 2D textures from pixel arrays. create is the single upload path: it
 * generates and binds a name, sets anisotropy and unpacking, and picks the internal format from
 * the compression setting. It then uploads one level, or a mipmap chain made on the processor, by
 * the driver's generate flag or by GLU. TransparentTexture first turns its pixels into RGBA where
 * needed and chooses DXT1 for colour keys and DXT5 otherwise. The object deletes its texture name
 * on destruction.
 */
#include "graphics/Texture.h"

#include <GL/glu.h>

#include <iostream>
#include <vector>

#include "core/GLError.h"
#include "core/GlCapabilities.h"
#include "core/Settings.h"

// Uploads nothing; subclasses call create from their own bodies.
TextureImpl::TextureImpl(int width, int height) : width_(width), height_(height) {}

TextureImpl::TextureImpl(const unsigned char* rgb, int width, int height) : width_(width), height_(height) {
    create(rgb, width, height, GL_RGB, GL_COMPRESSED_RGB_ARB, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 3);
}

TextureImpl::~TextureImpl() {
    if (name_ != NO_NAME) glDeleteTextures(1, &name_);
}

// Accepts 1, 2, 4 and so on up to 4096. create ignores the result, so the upload goes ahead after
// the message.
bool TextureImpl::checkPowerOfTwo(int side) {
    for (int p = 1; p <= 4096; p *= 2)
        if (side == p) return true;
    std::cout << "Illegal image, not a power of 2" << std::endl;
    return false;
}

GLenum TextureImpl::chooseFormat(GLenum pixelFormat, GLenum arbFormat, GLenum s3tcFormat) {
    // A setting of 2 gives S3TC, 1 gives the generic ARB compression, and any other value leaves
    // the pixels uncompressed.
    int compression = Settings::instance()->getTextureCompression();
    if (compression == 2) return s3tcFormat;
    if (compression == 1) return arbFormat;
    return pixelFormat;
}

void TextureImpl::create(const unsigned char* pixels, int width, int height, GLenum pixelFormat,
                         GLenum arbFormat, GLenum s3tcFormat, int components, MipmapMaking making) {
    width_ = width;
    height_ = height;
    checkPowerOfTwo(width);
    checkPowerOfTwo(height);
    const GlCapabilities& caps = glCapabilities();
    Settings* settings = Settings::instance();

    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    if (caps.anisotropicFilter)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, settings->getAnisotropy());

    // Rows are packed with no gap, whatever their length.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With row length and skips at zero, the upload reads from the array's start with rows exactly
    // width pixels long.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);

    GLenum format = chooseFormat(pixelFormat, arbFormat, s3tcFormat);
    // Uncompressed uploads pass the component count as the internal format, for example 3 for RGB.
    GLint internalFormat = (format == pixelFormat) ? components : static_cast<GLint>(format);

    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (settings->isMipmap()) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_LINEAR);
        if (making == MipmapMaking::ByProcessor) {
            glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, pixelFormat, GL_UNSIGNED_BYTE, pixels);
            std::vector<unsigned char> smaller;
            const unsigned char* above = pixels;
            // Example: 8 x 2 gives level 1 at 4 x 1, level 2 at 2 x 1 and level 3 at 1 x 1, then
            // stops. halvedPixels gets the size of the level above, before w and h are halved.
            for (int index = 1, w = width, h = height; w > 1 || h > 1; ++index) {
                // Built from the level above before that one is let go.
                smaller = halvedPixels(above, w, h, components);
                w = w > 1 ? w / 2 : 1;
                h = h > 1 ? h / 2 : 1;
                glTexImage2D(GL_TEXTURE_2D, index, internalFormat, w, h, 0, pixelFormat, GL_UNSIGNED_BYTE,
                             smaller.data());
                above = smaller.data();
            }
        } else if (caps.generateMipmap) {
            // The flag is set before the upload so that the driver builds the levels from level 0.
            glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP_SGIS, GL_TRUE);
            glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, pixelFormat, GL_UNSIGNED_BYTE, pixels);
        } else {
            gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, width, height, pixelFormat, GL_UNSIGNED_BYTE, pixels);
        }
    } else {
        // Without mipmaps, minification is nearest while magnification stays linear.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, pixelFormat, GL_UNSIGNED_BYTE, pixels);
    }
    checkGLError(__LINE__, "TextureImpl");
}

void TextureImpl::bind() { glBindTexture(GL_TEXTURE_2D, name_); }

void TextureImpl::clampToEdges() {
    bind();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void TextureImpl::update(const unsigned char* rgb, int width, int height) {
    bind();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Only level 0 is replaced, always read as RGB, so any mipmap levels keep their old pixels.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    checkGLError(__LINE__, "TextureImpl");
}

void TextureImpl::copyFromFramebuffer(int x, int y, int width, int height) {
    bind();
    // Level 0 is redefined as RGB at the given size, and width_ and height_ are left unchanged.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, x, y, width, height, 0);
    checkGLError(__LINE__, "TextureImpl");
}

// ------------------------------------------------------ transparent texture

namespace {

// Colour keys compress to DXT1 (one bit of alpha), every other alpha to DXT5.
GLenum s3tcFormatOf(TextureKind kind) {
    return kind == TextureKind::ColourKeyed ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
}

}  // namespace

TransparentTexture::TransparentTexture(const unsigned char* rgb, int width, int height, const Color& key)
    : TextureImpl(width, height) {
    // colourKeyedPixels expands the RGB pixels to RGBA before the upload.
    std::vector<unsigned char> rgba = colourKeyedPixels(rgb, width, height, key);
    create(rgba.data(), width, height, GL_RGBA, GL_COMPRESSED_RGBA_ARB, s3tcFormatOf(TextureKind::ColourKeyed), 4);
}

TransparentTexture::TransparentTexture(const unsigned char* rgb, int width, int height, float factor)
    : TextureImpl(width, height) {
    // brightnessPixels expands the RGB pixels to RGBA, using factor.
    std::vector<unsigned char> rgba = brightnessPixels(rgb, width, height, factor);
    create(rgba.data(), width, height, GL_RGBA, GL_COMPRESSED_RGBA_ARB, s3tcFormatOf(TextureKind::Brightness), 4);
}

TransparentTexture::TransparentTexture(const unsigned char* rgba, int width, int height)
    : TextureImpl(width, height) {
    create(rgba, width, height, GL_RGBA, GL_COMPRESSED_RGBA_ARB, s3tcFormatOf(TextureKind::OwnAlpha), 4);
}

TransparentTexture::TransparentTexture(const TexturePixels& prepared, MipmapMaking making)
    : TextureImpl(prepared.width, prepared.height) {
    // The prepared kind chooses the S3TC format, and making decides how mipmaps are built.
    create(prepared.data.data(), prepared.width, prepared.height, GL_RGBA, GL_COMPRESSED_RGBA_ARB,
           s3tcFormatOf(prepared.kind), 4, making);
}

/*
 * Draws flat pictures as textured quads in immediate-mode OpenGL. Every drawing path ends in
 * drawTextured, which places the quad and may turn it about the picture's centre. It then picks
 * modulate with the stored colour, or decal, binds the texture and clamps its wrapping for this
 * quad only. BmpImage and TransparentImage differ in where their texture comes from and in whether
 * tinting is on by default; ImageFactory creates them with new.
 */
#include "graphics/ScreenImage.h"

#include <GL/glew.h>

#include <algorithm>

#include "core/GLError.h"
#include "graphics/TextureFactory.h"

namespace {

// While it lives, the texture bound to GL_TEXTURE_2D takes its edge texels
// for samples beyond its edges: a picture drawn larger than its texture
// filters its outermost pixels with its own edge, not the opposite one.
// The texture's own wrapping (a texture may also tile a model) comes back
// afterwards.
class ClampedEdges {
public:
    // The texture must already be bound when this is built, because it saves and changes the wrap
    // modes of whatever texture is bound.
    ClampedEdges() {
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &s_);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &t_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    ~ClampedEdges() {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, s_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, t_);
    }
    ClampedEdges(const ClampedEdges&) = delete;
    ClampedEdges& operator=(const ClampedEdges&) = delete;

private:
    GLint s_ = GL_REPEAT;
    GLint t_ = GL_REPEAT;
};

}  // namespace

// Truncated toward zero: a height of 333 at scale 0.5 reports 166.
int ScreenImage::getHeight() { return static_cast<int>(static_cast<float>(height_) * scale_); }

int ScreenImage::getWidth() { return static_cast<int>(static_cast<float>(width_) * scale_); }

// Fraction cuts both the drawn height and the top t coordinate, so the lower part shows
// undistorted. For example, 0.5 of a 64-pixel picture draws 32 pixels showing t from 0 to 0.5.
void ScreenImage::drawQuad(float x, float y, float fraction, bool modulate) {
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    drawTextured(x, y, w, h * fraction, 0.0f, 0.0f, 1.0f, fraction, modulate, rotate_);
}

PictureArea ScreenImage::getPictureArea() const {
    // A negative width is the unset marker from the default {0, 0, -1, -1}, and it stands for the
    // whole unscaled picture.
    if (area_.width < 0) return PictureArea{0, 0, width_, height_};
    return area_;
}

void ScreenImage::drawInBox(float x, float y, float width, float height) {
    const PictureArea area = getPictureArea();
    // An empty area or an unsized picture draws nothing, which also keeps the divisions below from
    // dividing by zero.
    if (area.width <= 0 || area.height <= 0 || width_ <= 0 || height_ <= 0) return;
    // Example: an area of 320 x 240 in a 200 x 200 box gives k = min(0.625, 0.833) = 0.625. The
    // drawn size is 200 x 150, offset 25 up to centre it.
    const float k = std::min(width / static_cast<float>(area.width), height / static_cast<float>(area.height));
    const float w = k * static_cast<float>(area.width);
    const float h = k * static_cast<float>(area.height);
    const float fw = static_cast<float>(width_), fh = static_cast<float>(height_);
    // Texture coordinates are the area's pixel edges divided by the unscaled size; for example, an
    // area left of 64 in a 512-wide picture gives s0 = 0.125.
    drawTextured(x + (width - w) / 2.0f, y + (height - h) / 2.0f, w, h, static_cast<float>(area.left) / fw,
                 static_cast<float>(area.bottom) / fh, static_cast<float>(area.left + area.width) / fw,
                 static_cast<float>(area.bottom + area.height) / fh, isModulated(), false);
}

void ScreenImage::drawTextured(float x, float y, float w, float h, float s0, float t0, float s1, float t1,
                               bool modulate, bool turn) {
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    // The pivot is the centre of the whole scaled picture, not of the w x h quad; drawInBox never
    // turns.
    if (turn) {
        // About the centre of the whole picture.
        const float fw = static_cast<float>(getWidth()), fh = static_cast<float>(getHeight());
        glTranslatef(fw * 0.5f, fh * 0.5f, 0.0f);
        glRotatef(rotation_, 0.0f, 0.0f, 1.0f);
        glTranslatef(-fw * 0.5f, -fh * 0.5f, 0.0f);
    }
    glEnable(GL_TEXTURE_2D);
    // Modulate multiplies the texture by color_ (white until setColor). Decal leaves the colour
    // unset, so an RGB texture shows its own colours.
    if (modulate) {
        color_.apply();
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    } else {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    }
    texture_->bind();
    // Declared after bind so it saves and restores this texture's wrapping; it is destroyed on
    // return, after the quad has been drawn.
    const ClampedEdges clamped;
    glNormal3f(0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(s1, t0);
    glVertex2f(w, 0.0f);
    glTexCoord2f(s1, t1);
    glVertex2f(w, h);
    glTexCoord2f(s0, t1);
    glVertex2f(0.0f, h);
    glEnd();
    // Texturing is switched off again, but the texture environment mode and any colour applied
    // stay as set.
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
}

// ------------------------------------------------------------------ opaque

BmpImage::BmpImage(const std::string& fileName) : ScreenImage(loadTexture(fileName), 0, 0) {
    // The base was built with size 0 x 0, and the texture gives the real size once it exists.
    width_ = texture_->getWidth();
    height_ = texture_->getHeight();
}

BmpImage::BmpImage(const std::string& fileName, int width, int height)
    : ScreenImage(loadTexture(fileName), width, height) {}

// The base gets nullptr because owned_ does not exist yet; the body points texture_ at it, and
// unique_ptr frees it with the image.
BmpImage::BmpImage(const unsigned char* rgb, int width, int height)
    : ScreenImage(nullptr, width, height), owned_(std::make_unique<TextureImpl>(rgb, width, height)) {
    texture_ = owned_.get();
}

void BmpImage::draw(float x, float y) {
    // Tinting happens only after setColor; otherwise decal mode applies.
    drawQuad(x, y, 1.0f, tint_);
    checkGLError(__LINE__, "BmpImage");
}

void BmpImage::updateTexture(const unsigned char* rgb, int width, int height) {
    texture_->update(rgb, width, height);
}

// ------------------------------------------------------------- transparent

TransparentImage::TransparentImage(const std::string& fileName, const Color& key)
    : ScreenImage(loadColorKeyedTexture(fileName, key), 0, 0) {
    width_ = texture_->getWidth();
    height_ = texture_->getHeight();
}

TransparentImage::TransparentImage(const std::string& fileName) : ScreenImage(loadAlphaTexture(fileName), 0, 0) {
    width_ = texture_->getWidth();
    height_ = texture_->getHeight();
}

void TransparentImage::draw(float x, float y) {
    // Always modulated, so the picture takes color_, including its alpha, together with the
    // texture's alpha.
    drawQuad(x, y, 1.0f, true);
    checkGLError(__LINE__, "TransparentImage");
}

void TransparentImage::drawPartial(float x, float y, float fraction) {
    drawQuad(x, y, fraction, true);
    checkGLError(__LINE__, "TransparentImage");
}

void TransparentImage::updateTexture(const unsigned char* rgb, int width, int height) {
    texture_->update(rgb, width, height);
}

// ----------------------------------------------------------------- factory

ScreenImage* ImageFactory::createBmpImage(const std::string& fileName, int width, int height) {
    // The caller owns the returned object and must delete it.
    return new BmpImage(fileName, width, height);
}

ScreenImage* ImageFactory::createImage(const std::string& fileName) { return new BmpImage(fileName); }

ScreenImage* ImageFactory::createTransparentImage(const std::string& fileName, const Color& key) {
    return new TransparentImage(fileName, key);
}

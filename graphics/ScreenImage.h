#pragma once

#include <memory>
#include <string>

#include "core/Color.h"
#include "graphics/Image.h"
#include "graphics/Texture.h"

// A flat picture drawn in screen pixels; the caller sets the projection.
// (x, y) of draw is the picture's lower-left corner.
class ScreenImage {
public:
    virtual int getHeight();
    virtual int getWidth();
    virtual void draw(float x, float y) = 0;
    // Replaces the region at the texture's origin with RGB pixels.
    virtual void updateTexture(const unsigned char* rgb, int width, int height) = 0;
    virtual ~ScreenImage() = default;

    // Multiplies the reported and drawn size.
    void setScale(float scale) { scale_ = scale; }
    // The size it reports once given that scale.
    int getWidthAt(float scale) const { return static_cast<int>(static_cast<float>(width_) * scale); }
    int getHeightAt(float scale) const { return static_cast<int>(static_cast<float>(height_) * scale); }
    // Tints the picture from now on.
    void setColor(const Color& color) {
        color_ = color;
        tint_ = true;
    }
    // Turns the picture about its centre from now on.
    void setRotation(float degrees) {
        rotation_ = degrees;
        rotate_ = true;
    }

    // The part of the picture that holds what is to be seen, in pixels of
    // its unscaled size: all of it unless set (a video frame centred on a
    // larger canvas sets the frame's place).
    void setPictureArea(const PictureArea& area) { area_ = area; }
    PictureArea getPictureArea() const;
    // That part alone, as large as fits in the box (x, y, width, height)
    // with its proportions kept and centred in it; neither the scale nor
    // the rotation plays a part.
    void drawInBox(float x, float y, float width, float height);

protected:
    ScreenImage(Texture* texture, int width, int height) : texture_(texture), width_(width), height_(height) {}
    // The picture's quad up to fraction of its height, texture and all.
    void drawQuad(float x, float y, float fraction, bool modulate);
    // Whether the current colour tints the picture.
    virtual bool isModulated() const { return true; }

    float scale_ = 1.0f;
    Color color_{1.0f, 1.0f, 1.0f};
    float rotation_ = 0.0f;
    bool rotate_ = false;
    bool tint_ = false;
    Texture* texture_;
    int width_;
    int height_;

private:
    // A quad of width w and height h from (x, y) showing the texture from
    // (s0, t0) to (s1, t1), turned as the picture is when turn is set.
    void drawTextured(float x, float y, float w, float h, float s0, float t0, float s1, float t1, bool modulate,
                      bool turn);

    PictureArea area_{0, 0, -1, -1};
};

// An opaque picture. Untinted it shows the texture's own colours whatever
// colour is current.
class BmpImage : public ScreenImage {
public:
    // The file's cached texture at its own size.
    explicit BmpImage(const std::string& fileName);
    // The file's cached texture drawn at the given size.
    BmpImage(const std::string& fileName, int width, int height);
    // A texture of its own made from RGB pixels, outside the cache; video
    // frames renew it through updateTexture.
    BmpImage(const unsigned char* rgb, int width, int height);

    void draw(float x, float y) override;
    void updateTexture(const unsigned char* rgb, int width, int height) override;

protected:
    bool isModulated() const override { return tint_; }

private:
    std::unique_ptr<Texture> owned_;
};

// A blended picture: the texture's alpha times the colour's reaches the
// frame buffer (the caller enables blending).
class TransparentImage : public ScreenImage {
public:
    // Pixels equal to the key are transparent.
    TransparentImage(const std::string& fileName, const Color& key);
    // The file's own alpha.
    explicit TransparentImage(const std::string& fileName);

    void draw(float x, float y) override;
    // Only the lower fraction of the picture, undistorted.
    void drawPartial(float x, float y, float fraction);
    void updateTexture(const unsigned char* rgb, int width, int height) override;
};

// Creation functions; what they return belongs to the caller.
class ImageFactory {
public:
    static ScreenImage* createBmpImage(const std::string& fileName, int width, int height);
    static ScreenImage* createImage(const std::string& fileName);
    static ScreenImage* createTransparentImage(const std::string& fileName, const Color& key);
};

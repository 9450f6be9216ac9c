#pragma once

#include <memory>
#include <string>

#include "core/Color.h"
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

protected:
    ScreenImage(Texture* texture, int width, int height) : texture_(texture), width_(width), height_(height) {}
    // The picture's quad up to fraction of its height, texture and all.
    void drawQuad(float x, float y, float fraction, bool modulate);

    float scale_ = 1.0f;
    Color color_{1.0f, 1.0f, 1.0f};
    float rotation_ = 0.0f;
    bool rotate_ = false;
    bool tint_ = false;
    Texture* texture_;
    int width_;
    int height_;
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

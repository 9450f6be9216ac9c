#pragma once

#include <memory>
#include <string>

#include "core/Color.h"

class ScreenImage;
class TransparentImage;

// Pictures of the head-up display. A display goes on without a picture it
// cannot have: an empty file name gives none, and a file that is missing or
// cannot be read prints "Could not find file <name>" and gives none.

// With the picture's own alpha.
std::unique_ptr<TransparentImage> loadHudImage(const std::string& file);
// Pixels of the key colour transparent.
std::unique_ptr<TransparentImage> loadHudImage(const std::string& file, const Color& key);

// A picture that is loaded the first time it is shown and then kept; one
// that cannot be loaded is reported once and never tried again.
class LazyHudImage {
public:
    LazyHudImage();
    ~LazyHudImage();
    LazyHudImage(const LazyHudImage&) = delete;
    LazyHudImage& operator=(const LazyHudImage&) = delete;

    void setFile(const std::string& file) { file_ = file; }
    // Null while the picture cannot be had.
    TransparentImage* get();
    bool isLoaded() const { return image_ != nullptr; }

private:
    std::string file_;
    bool tried_ = false;
    std::unique_ptr<TransparentImage> image_;
};

// Size of a picture that may be missing (0 then).
int imageWidth(ScreenImage* image);
int imageHeight(ScreenImage* image);
// Draws a picture, if there is one, with its lower-left corner at (x, y),
// blended by its alpha (additive: adding its colour), blending off after.
void drawHudImage(ScreenImage* image, float x, float y, bool additive = false);
// The same centred on (x, y).
void drawHudImageCentred(ScreenImage* image, float x, float y);
// A picture's own area (ScreenImage::drawInBox) as large as fits in the box
// (x, y, width, height), centred in it, blended by its alpha.
void drawHudImageInBox(ScreenImage* image, float x, float y, float width, float height);

/*
 * Loads head-up display pictures so that an empty name or a missing file gives null instead of
 * stopping the display, and draws them with blending switched on only around each draw. Both
 * loadHudImage overloads go through one shared helper, and LazyHudImage puts the load off until
 * its first get. Every size and draw function here takes a picture that may be null and answers 0
 * or does nothing for null.
 */
#include "cockpit/HudImage.h"

#include <GL/glew.h>

#include <iostream>

#include "core/Exceptions.h"
#include "graphics/ScreenImage.h"

namespace {

template <class Make>
std::unique_ptr<TransparentImage> loadOrReport(const std::string& file, Make make) {
    // An empty name returns before make runs, so no picture is constructed and nothing is printed.
    if (file.empty()) return nullptr;
    try {
        return make();
    } catch (const FileNotFoundException& e) {
        e.print(std::cout);
        return nullptr;
    }
}

}  // namespace

std::unique_ptr<TransparentImage> loadHudImage(const std::string& file) {
    return loadOrReport(file, [&] { return std::make_unique<TransparentImage>(file); });
}

std::unique_ptr<TransparentImage> loadHudImage(const std::string& file, const Color& key) {
    return loadOrReport(file, [&] { return std::make_unique<TransparentImage>(file, key); });
}

LazyHudImage::LazyHudImage() = default;
LazyHudImage::~LazyHudImage() = default;

TransparentImage* LazyHudImage::get() {
    // tried_ is set before the load, so a load that gave null is neither retried nor reported
    // again on later calls.
    if (!tried_) {
        tried_ = true;
        image_ = loadHudImage(file_);
    }
    return image_.get();
}

int imageWidth(ScreenImage* image) { return image ? image->getWidth() : 0; }

int imageHeight(ScreenImage* image) { return image ? image->getHeight() : 0; }

void drawHudImage(ScreenImage* image, float x, float y, bool additive) {
    if (!image) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    image->draw(x, y);
    glDisable(GL_BLEND);
    // Puts back the alpha blend function after an additive draw, so the next blended draw does not
    // add by mistake.
    if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void drawHudImageInBox(ScreenImage* image, float x, float y, float width, float height) {
    if (!image) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    image->drawInBox(x, y, width, height);
    glDisable(GL_BLEND);
}

void drawHudImageCentred(ScreenImage* image, float x, float y) {
    if (!image) return;
    // Offsets by half the picture's size: a 64x32 picture centred on (100, 100) is drawn from (68,
    // 84).
    drawHudImage(image, x - static_cast<float>(image->getWidth()) / 2.0f,
                 y - static_cast<float>(image->getHeight()) / 2.0f);
}

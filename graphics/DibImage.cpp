/*
 * Turns one decoded BGR video frame into an RGB image. A 320-wide frame of at most 256 rows is
 * copied into the middle of a black 512 x 256 canvas, other sizes fill the image exactly, and
 * frame_ records where the frame landed.
 */
#include "graphics/DibImage.h"

#include "core/Exceptions.h"

namespace {

// The canvas a 320-wide video frame is centred on.
constexpr int kFrameWidth = 320;
constexpr int kCanvasWidth = 512;
constexpr int kCanvasHeight = 256;

}  // namespace

DibImage::DibImage(const DibHeader& header, const unsigned char* bgr) {
    const int w = header.width;
    const int h = header.height;
    if (w <= 0 || h <= 0 || !bgr) throw FileNotFoundException("imagefile");
    // A taller frame would not fit the canvas.
    const bool centred = w == kFrameWidth && h <= kCanvasHeight;
    width_ = centred ? kCanvasWidth : w;
    height_ = centred ? kCanvasHeight : h;
    // A 320 x 200 frame lands at left (512 - 320) / 2 = 96 and bottom (256 - 200) / 2 = 28, while
    // an uncentred image gives 0 and 0.
    const int left = (width_ - w) / 2;
    const int bottom = (height_ - h) / 2;
    frame_ = PictureArea{left, bottom, w, h};
    rgb_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3, 0);  // black around the frame
    for (int y = 0; y < h; ++y) {
        const unsigned char* src = bgr + static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
        unsigned char* dst = rgb_.data() + (static_cast<size_t>(y + bottom) * static_cast<size_t>(width_) + left) * 3;
        for (int x = 0; x < w; ++x) {
            // Blue and red swap places; rows stay bottom first on both sides, so no flip is
            // needed.
            dst[x * 3] = src[x * 3 + 2];
            dst[x * 3 + 1] = src[x * 3 + 1];
            dst[x * 3 + 2] = src[x * 3];
        }
    }
}

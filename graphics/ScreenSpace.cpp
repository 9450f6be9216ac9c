#include "graphics/ScreenSpace.h"

namespace {

// a / b rounded toward minus infinity (b > 0).
long long floorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The pixel of a span of `to` pixels under the middle of pixel v of a span
// of `from` pixels laid over it.
int scalePixel(int v, int from, int to) {
    return static_cast<int>(floorDiv((2LL * v + 1) * to, 2LL * from));
}

}  // namespace

ScreenSpace::ScreenSpace(int windowWidth, int windowHeight, int screenWidth, int screenHeight)
    : windowHeight_(windowHeight),
      screenWidth_(screenWidth),
      screenHeight_(screenHeight),
      width_(screenWidth),
      height_(screenHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) {
        windowHeight_ = screenHeight;
        return;
    }
    const long long wide = static_cast<long long>(windowWidth) * screenHeight;
    const long long tall = static_cast<long long>(windowHeight) * screenWidth;
    if (wide <= tall) {
        // As wide as the window; bars above and below.
        width_ = windowWidth;
        height_ = static_cast<int>((wide + screenWidth / 2) / screenWidth);
    } else {
        // As high as the window; bars left and right.
        height_ = windowHeight;
        width_ = static_cast<int>((tall + screenHeight / 2) / screenHeight);
    }
    left_ = (windowWidth - width_) / 2;
    top_ = (windowHeight - height_) / 2;
}

bool ScreenSpace::toScreen(int windowX, int windowY, int& x, int& y) const {
    x = scalePixel(windowX - left_, width_, screenWidth_);
    y = scalePixel(windowY - top_, height_, screenHeight_);
    return windowX >= left_ && windowX < left_ + width_ && windowY >= top_ && windowY < top_ + height_;
}

void ScreenSpace::toWindow(int x, int y, int& windowX, int& windowY) const {
    windowX = left_ + scalePixel(x, screenWidth_, width_);
    windowY = top_ + scalePixel(y, screenHeight_, height_);
}

#include "tests/shell/ScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace shelltest {

namespace {

Display* asDisplay(void* display) { return static_cast<Display*>(display); }

int shiftOf(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

DisplayConnection::DisplayConnection() : display_(XOpenDisplay(nullptr)) {}

DisplayConnection::~DisplayConnection() {
    if (display_) XCloseDisplay(asDisplay(display_));
}

std::vector<uint8_t> DisplayConnection::grab(int width, int height) {
    std::vector<uint8_t> rgb;
    if (!display_) return rgb;
    Display* display = asDisplay(display_);
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return rgb;
    const int redShift = shiftOf(image->red_mask);
    const int greenShift = shiftOf(image->green_mask);
    const int blueShift = shiftOf(image->blue_mask);
    rgb.reserve(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            rgb.push_back(static_cast<uint8_t>((pixel & image->red_mask) >> redShift));
            rgb.push_back(static_cast<uint8_t>((pixel & image->green_mask) >> greenShift));
            rgb.push_back(static_cast<uint8_t>((pixel & image->blue_mask) >> blueShift));
        }
    }
    XDestroyImage(image);
    return rgb;
}

void DisplayConnection::typeKeyAt(int x, int y, const std::string& keyName) {
    if (!display_) return;
    Display* display = asDisplay(display_);
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keyName.c_str()));
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XFlush(display);
}

void DisplayConnection::clickAt(int x, int y, int button) {
    if (!display_) return;
    Display* display = asDisplay(display_);
    XTestFakeMotionEvent(display, -1, x, y, 0);
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), True, 0);
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), False, 0);
    XFlush(display);
}

double blueShare(const std::vector<uint8_t>& rgb) {
    if (rgb.empty()) return 0.0;
    size_t blue = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        const int r = rgb[i], g = rgb[i + 1], b = rgb[i + 2];
        if (b >= 100 && b > r + 40 && b > g + 40) ++blue;
    }
    return static_cast<double>(blue) / static_cast<double>(rgb.size() / 3);
}

}  // namespace shelltest

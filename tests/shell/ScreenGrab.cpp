/*
 * Wraps one Xlib connection to the default display for screen-level tests: it reads the screen
 * size, grabs the root window's top-left pixels as packed RGB, fakes pointer, key and button
 * events through the XTest extension, and finds top-level windows by title so that they can be
 * asked to close or have their clients killed. When the connection did not open, each member does
 * nothing or answers empty, zero or false. The grabbed buffer feeds blueShare and
 * expectCockpitLaidOutFor, which judge colours and locate the crosshair and radar by bounding
 * boxes of matching pixels.
 */
#include "tests/shell/ScreenGrab.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace shelltest {

namespace {

// display_ is stored as void*; this restores the Xlib type at each use.
Display* asDisplay(void* display) { return static_cast<Display*>(display); }

// Counts the trailing zero bits of a colour mask, which is how far a masked pixel must shift down;
// red_mask 0xFF0000 gives 16. A zero mask gives 0 instead of looping forever.
int shiftOf(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

// XOpenDisplay(nullptr) uses the DISPLAY environment variable; on failure display_ stays null,
// which isOpen reports.
DisplayConnection::DisplayConnection() : display_(XOpenDisplay(nullptr)) {}

DisplayConnection::~DisplayConnection() {
    if (display_) XCloseDisplay(asDisplay(display_));
}

int DisplayConnection::width() const {
    return display_ ? DisplayWidth(asDisplay(display_), DefaultScreen(asDisplay(display_))) : 0;
}

int DisplayConnection::height() const {
    return display_ ? DisplayHeight(asDisplay(display_), DefaultScreen(asDisplay(display_))) : 0;
}

bool DisplayConnection::keyRepeatOn() const {
    if (!display_) return false;
    XKeyboardState keyboard;
    XGetKeyboardControl(asDisplay(display_), &keyboard);
    return keyboard.global_auto_repeat == AutoRepeatModeOn;
}

void DisplayConnection::setKeyRepeat(bool on) {
    if (!display_) return;
    if (on) XAutoRepeatOn(asDisplay(display_));
    else XAutoRepeatOff(asDisplay(display_));
    // XSync sends the request and waits for the server, so the new repeat setting holds before the
    // caller goes on.
    XSync(asDisplay(display_), False);
}

bool DisplayConnection::forEachWindowNamed(const std::string& title,
                                           const std::function<void(unsigned long)>& act) {
    if (!display_) return false;
    Display* display = asDisplay(display_);
    const Window root = DefaultRootWindow(display);
    Window rootOut = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // Only direct children of the root are searched, which is what makes these top-level windows.
    if (!XQueryTree(display, root, &rootOut, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count; ++i) {
        char* name = nullptr;
        // Windows without a WM_NAME are skipped; the fetched name is freed before act runs.
        if (!XFetchName(display, children[i], &name) || !name) continue;
        const bool match = title == name;
        XFree(name);
        if (!match) continue;
        act(children[i]);
        found = true;
    }
    if (children) XFree(children);
    // XSync delivers whatever requests act queued before the result is returned.
    XSync(display, False);
    return found;
}

bool DisplayConnection::closeWindow(const std::string& title) {
    if (!display_) return false;
    Display* display = asDisplay(display_);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    return forEachWindowNamed(title, [&](unsigned long window) {
        // Zero-initialising leaves unused fields at zero; the message carries format 32, the
        // WM_DELETE_WINDOW atom in l[0] and a timestamp in l[1].
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(deleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        // With an empty event mask and no propagation, the event goes to the client that created
        // the window.
        XSendEvent(display, window, False, NoEventMask, &event);
    });
}

bool DisplayConnection::killClient(const std::string& title) {
    Display* display = asDisplay(display_);
    return forEachWindowNamed(title, [&](unsigned long window) { XKillClient(display, window); });
}

std::vector<uint8_t> DisplayConnection::grab(int width, int height) {
    std::vector<uint8_t> rgb;
    if (!display_) return rgb;
    Display* display = asDisplay(display_);
    // Reads the root window, so the picture shows whatever is on screen; a null image ends with an
    // empty vector.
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
            // Each channel is masked and shifted to the low bits, and the cast keeps its low 8
            // bits; pixel 0x123456 with red_mask 0xFF0000 gives red 0x12.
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
    // Press then release with no delay; XFlush sends them without waiting for a reply.
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XFlush(display);
}

void DisplayConnection::clickAt(int x, int y, int button) {
    if (!display_) return;
    Display* display = asDisplay(display_);
    // Screen -1 means the current screen.
    XTestFakeMotionEvent(display, -1, x, y, 0);
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), True, 0);
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), False, 0);
    XFlush(display);
}

// A pixel counts when b >= 100 and b exceeds both r and g by more than 40: (20, 30, 200) counts,
// (90, 90, 120) does not. The share is of whole pixels.
double blueShare(const std::vector<uint8_t>& rgb) {
    if (rgb.empty()) return 0.0;
    size_t blue = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        const int r = rgb[i], g = rgb[i + 1], b = rgb[i + 2];
        if (b >= 100 && b > r + 40 && b > g + 40) ++blue;
    }
    return static_cast<double>(blue) / static_cast<double>(rgb.size() / 3);
}

namespace {

// The smallest rectangle around the pixels of a box that pass the test.
struct PixelBox {
    // The edges start inverted, so the first passing pixel sets all four; right < 0 then means no
    // pixel passed.
    int left = 1 << 20;
    int top = 1 << 20;
    int right = -1;
    int bottom = -1;
    bool empty() const { return right < 0; }
    float centreX() const { return 0.5f * (left + right); }
    float centreY() const { return 0.5f * (top + bottom); }
};

// Scans the inclusive rectangle [x0, x1] x [y0, y1]; callers must keep it inside the picture, as
// indexing is unchecked.
template <typename Test>
PixelBox boxOf(const std::vector<uint8_t>& rgb, int width, int x0, int y0, int x1, int y1, Test test) {
    PixelBox box;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            if (!test(p[0], p[1], p[2])) continue;
            box.left = std::min(box.left, x), box.right = std::max(box.right, x);
            box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
        }
    return box;
}

}  // namespace

// For 1024x768 the crosshair is sought in (472..552, 344..424); the radar has radarY 652.8, radius
// 51.2 and reach 76, so it is sought in (436..588, 576..728), and its box must span 102.4 ± 4
// pixels each way.
void expectCockpitLaidOutFor(const std::vector<uint8_t>& rgb, int width, int height) {
    ASSERT_EQ(rgb.size(), static_cast<size_t>(width) * height * 3);
    const PixelBox sight = boxOf(rgb, width, width / 2 - 40, height / 2 - 40, width / 2 + 40, height / 2 + 40,
                                 [](int r, int g, int b) { return r > 180 && g > 130 && b < 150; });
    ASSERT_FALSE(sight.empty()) << "no crosshair";
    EXPECT_NEAR(sight.centreX(), width / 2.0f, 1.0f);
    EXPECT_NEAR(sight.centreY(), height / 2.0f, 1.0f);

    const float radarY = height - 0.15f * height;
    const float radius = 40.0f * width / 800.0f;
    const int reach = static_cast<int>(1.5f * radius);
    const PixelBox rings = boxOf(rgb, width, width / 2 - reach, static_cast<int>(radarY) - reach, width / 2 + reach,
                                 static_cast<int>(radarY) + reach,
                                 [](int r, int g, int b) { return g > 150 && g > r + 80 && g > b + 60; });
    ASSERT_FALSE(rings.empty()) << "no radar";
    EXPECT_NEAR(rings.centreX(), width / 2.0f, 1.5f);
    EXPECT_NEAR(rings.centreY(), radarY, 1.5f);
    EXPECT_NEAR(rings.right - rings.left, 2 * radius, 4);
    EXPECT_NEAR(rings.bottom - rings.top, 2 * radius, 4);
}

}  // namespace shelltest

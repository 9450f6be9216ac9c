/*
 * Lists display modes by opening the default X display. With XRandR each reported screen size
 * becomes a mode at the root depth; without it only the current screen size is listed. enumerate
 * passes this list through selectModes.
 */
#include "graphics/DisplayModeQuery.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

std::vector<DisplayMode> queryDisplayModes() {
    std::vector<DisplayMode> modes;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return modes;
    int screen = DefaultScreen(display);
    int depth = DefaultDepth(display, screen);
    int eventBase = 0, errorBase = 0;
    if (XRRQueryExtension(display, &eventBase, &errorBase)) {
        int count = 0;
        XRRScreenSize* sizes = XRRSizes(display, screen, &count);
        for (int i = 0; sizes && i < count; ++i) modes.emplace_back(sizes[i].width, sizes[i].height, depth);
    } else {
        modes.emplace_back(DisplayWidth(display, screen), DisplayHeight(display, screen), depth);
    }
    // The display is closed on both paths; a failed open has already returned the empty list.
    XCloseDisplay(display);
    return modes;
}

std::vector<DisplayMode> DisplayMode::enumerate() { return selectModes(queryDisplayModes()); }

#include "shell/DesktopRescue.h"

#include <X11/Xlib.h>
#include <X11/extensions/xf86vmode.h>

#include <atomic>

#include "platform/EndingHelper.h"

namespace desktoprescue {

namespace {

// Written on the game's thread before the helper may need it (the
// connection before the helper starts, the mode before modeNoted is set),
// read by the helper once the game's thread is stopped in the handler.
struct Desktop {
    Display* display = nullptr;
    int screen = 0;
    bool turnRepeatOnAgain = false;
    XF86VidModeModeInfo mode = {};
    int viewportX = 0;
    int viewportY = 0;
    std::atomic<bool> modeNoted{false};
    std::atomic<bool> gameModeOn{false};
};

Desktop& desktop() {
    static Desktop kept;
    return kept;
}

// The ending helper's work: what restoreDesktop does, on the helper's own
// connection.
void rescue(void*) {
    Desktop& d = desktop();
    if (d.modeNoted.load(std::memory_order_acquire) && d.gameModeOn.load(std::memory_order_acquire)) {
        XF86VidModeSwitchToMode(d.display, d.screen, &d.mode);
        XF86VidModeSetViewPort(d.display, d.screen, d.viewportX, d.viewportY);
    }
    if (d.turnRepeatOnAgain) XAutoRepeatOn(d.display);
    XSync(d.display, False);
}

}  // namespace

void prepare(bool turnRepeatOnAgain) {
    Desktop& d = desktop();
    if (d.display) return;
    d.display = XOpenDisplay(nullptr);
    if (!d.display) return;
    d.screen = DefaultScreen(d.display);
    d.turnRepeatOnAgain = turnRepeatOnAgain;
    startEndingHelper(&rescue, nullptr);
}

void noteDesktopMode() {
    Desktop& d = desktop();
    if (!d.display || d.modeNoted.load(std::memory_order_relaxed)) return;
    int eventBase = 0;
    int errorBase = 0;
    if (!XF86VidModeQueryExtension(d.display, &eventBase, &errorBase)) return;
    int dotclock = 0;
    XF86VidModeModeLine line = {};
    if (!XF86VidModeGetModeLine(d.display, d.screen, &dotclock, &line)) return;
    if (line.c_private) XFree(line.c_private);
    d.mode.dotclock = static_cast<unsigned>(dotclock);
    d.mode.hdisplay = line.hdisplay;
    d.mode.hsyncstart = line.hsyncstart;
    d.mode.hsyncend = line.hsyncend;
    d.mode.htotal = line.htotal;
    d.mode.hskew = line.hskew;
    d.mode.vdisplay = line.vdisplay;
    d.mode.vsyncstart = line.vsyncstart;
    d.mode.vsyncend = line.vsyncend;
    d.mode.vtotal = line.vtotal;
    d.mode.flags = line.flags;
    d.mode.privsize = 0;
    d.mode.c_private = nullptr;
    XF86VidModeGetViewPort(d.display, d.screen, &d.viewportX, &d.viewportY);
    d.modeNoted.store(true, std::memory_order_release);
}

void setGameModeOn(bool on) { desktop().gameModeOn.store(on, std::memory_order_release); }

}  // namespace desktoprescue

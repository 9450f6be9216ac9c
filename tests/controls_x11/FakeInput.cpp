/*
 * Drives the game's window through a second connection to the display: XTest fakes keys, buttons
 * and pointer moves, and the display-wide auto-repeat rate, key mapping and focus are changed,
 * with the destructor putting the rate, mapping and window back. A key name resolves to its code
 * once and is cached, so a later remap does not change which key the name sends. The two free
 * functions instead count requests on the game's own connection, the one of the current GL
 * context.
 */
#include "tests/controls_x11/FakeInput.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

Display* asDisplay(void* display) { return static_cast<Display*>(display); }

}  // namespace

FakeInput::FakeInput() : display_(XOpenDisplay(nullptr)) {}

FakeInput::~FakeInput() {
    if (!display_) return;
    // Mappings go back before the connection closes, since the changes outlive it for every
    // program on the display.
    restoreKeys();
    if (other_) XDestroyWindow(asDisplay(display_), other_);
    // oldInterval_ stays 0 unless repeatOn read a rate, so the rate is only put back after
    // repeatOn.
    if (oldInterval_ > 0) XkbSetAutoRepeatRate(asDisplay(display_), XkbUseCoreKbd, oldDelay_, oldInterval_);
    XCloseDisplay(asDisplay(display_));
}

void FakeInput::repeatOn() {
    Display* display = asDisplay(display_);
    XAutoRepeatOn(display);
    XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &oldDelay_, &oldInterval_);
    XkbSetAutoRepeatRate(display, XkbUseCoreKbd, 150, 50);
    XFlush(display);
}

bool FakeInput::autoRepeatOn() {
    XKeyboardState state;
    XGetKeyboardControl(asDisplay(display_), &state);
    return state.global_auto_repeat == AutoRepeatModeOn;
}

int FakeInput::codeOf(const char* name) {
    auto found = codes_.find(name);
    if (found != codes_.end()) return found->second;
    Display* display = asDisplay(display_);
    // The first lookup fixes the code, taken before any remap moves the symbol to other keys.
    const int code = XKeysymToKeycode(display, XStringToKeysym(name));
    codes_[name] = code;
    return code;
}

void FakeInput::key(const char* name, bool down) {
    Display* display = asDisplay(display_);
    XTestFakeKeyEvent(display, static_cast<unsigned int>(codeOf(name)), down ? True : False, 0);
    XFlush(display);
}

void FakeInput::sync() { XSync(asDisplay(display_), False); }

void FakeInput::remap(const char* name, const char* first, const char* second) {
    Display* display = asDisplay(display_);
    const int code = codeOf(name);
    int perCode = 0;
    KeySym* old = XGetKeyboardMapping(display, static_cast<KeyCode>(code), 1, &perCode);
    // With fewer than two symbols per code there is no Shift slot to fill, so the key is left as
    // it is.
    if (!old || perCode < 2) {
        if (old) XFree(old);
        return;
    }
    saved_.push_back({code, perCode, std::vector<unsigned long>(old, old + perCode)});
    // Slots past the first two are cleared, so the key gives only the two new symbols.
    std::vector<KeySym> symbols(static_cast<size_t>(perCode), NoSymbol);
    symbols[0] = XStringToKeysym(first);
    symbols[1] = XStringToKeysym(second);
    XFree(old);
    XChangeKeyboardMapping(display, code, perCode, symbols.data(), 1);
    XSync(display, False);
}

void FakeInput::restoreKeys() {
    Display* display = asDisplay(display_);
    // Walking backwards means a key remapped twice ends with the symbols it had before its first
    // remap.
    for (auto s = saved_.rbegin(); s != saved_.rend(); ++s) {
        std::vector<KeySym> symbols(s->symbols.begin(), s->symbols.end());
        XChangeKeyboardMapping(display, s->code, s->perCode, symbols.data(), 1);
    }
    saved_.clear();
    XSync(display, False);
}

void FakeInput::button(unsigned int number, bool down) {
    XTestFakeButtonEvent(asDisplay(display_), number, down ? True : False, 0);
    XFlush(asDisplay(display_));
}

void FakeInput::pointerTo(int x, int y) {
    // The game's window coordinates are offset by its position to root coordinates; screen -1 is
    // the current screen.
    XTestFakeMotionEvent(asDisplay(display_), -1, glutGet(GLUT_WINDOW_X) + x, glutGet(GLUT_WINDOW_Y) + y, 0);
    XFlush(asDisplay(display_));
}

void FakeInput::focusElsewhere() {
    Display* display = asDisplay(display_);
    if (!other_) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        other_ = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 64, 64, 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWOverrideRedirect, &attributes);
        XSelectInput(display, other_, KeyPressMask | KeyReleaseMask);
        XMapRaised(display, other_);
        XSync(display, False);
    }
    XSetInputFocus(display, other_, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
}

void FakeInput::focusBack() {
    Display* display = asDisplay(display_);
    // PointerRoot makes the focus follow the pointer again, back to the game's window under it.
    XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
}

long requestsToTheGamesDisplay(const std::function<void()>& work) {
    Display* display = glXGetCurrentDisplay();
    const unsigned long before = display ? XNextRequest(display) : 0;
    work();
    // Request serials only grow, so the difference of the next serial before and after the work
    // counts its requests.
    return display ? static_cast<long>(XNextRequest(display) - before) : -1;
}

unsigned long nextRequestToTheGamesDisplay() {
    Display* display = glXGetCurrentDisplay();
    return display ? XNextRequest(display) : 0;
}

/*
 * Opens a joystick through SDL, preferring one with force feedback, and reads its axes, buttons
 * and hats by polling. SDL's joystick subsystem, started by initJoystickServices, must be up
 * before a Stick is opened. Stick::update pumps SDL's joystick state, which the getters then read.
 * Axis roles come from the Linux evdev node's absolute-axis codes when those match SDL's axis
 * count, and from axis order otherwise.
 */
#include "platform/input/Stick.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>

namespace platform {

namespace {

bool isHatCode(int code) { return code >= ABS_HAT0X && code <= ABS_HAT3Y; }

// The absolute-axis codes of an evdev node, or nothing when it cannot be asked.
bool readAbsCodes(const char* path, std::vector<int>& codes) {
    constexpr int bitsPerLong = 8 * sizeof(unsigned long);
    // Enough longs for one bit per code from 0 to ABS_MAX.
    unsigned long bits[(ABS_MAX + bitsPerLong) / bitsPerLong];
    std::memset(bits, 0, sizeof bits);
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // The descriptor is closed before the result is checked, so neither path leaves it open.
    bool ok = ioctl(fd, EVIOCGBIT(EV_ABS, sizeof bits), bits) >= 0;
    ::close(fd);
    if (!ok) return false;
    for (int code = 0; code < ABS_MAX; ++code)
        if (bits[code / bitsPerLong] & (1UL << (code % bitsPerLong))) codes.push_back(code);
    return true;
}

std::vector<AxisRole> rolesOf(SDL_Joystick* stick, int axisCount) {
    const char* path = SDL_JoystickPath(stick);
    const char* evdevPrefix = "/dev/input/event";
    // Only evdev nodes can be asked for their codes; any other path, or none, falls back to roles
    // by index.
    if (path && std::strncmp(path, evdevPrefix, std::strlen(evdevPrefix)) == 0) {
        std::vector<int> codes;
        if (readAbsCodes(path, codes)) {
            std::vector<AxisRole> roles = axisRolesFromAbsCodes(codes);
            // Trust the codes only when they account for exactly SDL's axes.
            if (static_cast<int>(roles.size()) == axisCount) return roles;
        }
    }
    return axisRolesByIndex(axisCount);
}

}  // namespace

bool initJoystickServices() {
    // Set only after success, so a failed start is tried again on the next call.
    static bool ready = false;
    if (ready) return true;
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The joystick starts SDL's event services, which would otherwise take
    // SIGINT and SIGTERM for a quit event that nothing here reads: the
    // game's own handlers keep them (platform/StopSignals.h).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC) != 0) return false;
    // With events ignored, joystick state changes only when SDL_JoystickUpdate is called, as
    // openPreferred and Stick::update do.
    SDL_JoystickEventState(SDL_IGNORE);
    ready = true;
    return true;
}

std::vector<AxisRole> axisRolesFromAbsCodes(const std::vector<int>& codes) {
    std::vector<AxisRole> roles;
    for (int code : codes) {
        // Hat codes are skipped, so the list counts only axes: X, Y, THROTTLE, HAT0X, HAT0Y gives
        // X, Y, Slider.
        if (isHatCode(code) || code < 0 || code >= ABS_MAX) continue;
        switch (code) {
            case ABS_X: roles.push_back(AxisRole::X); break;
            case ABS_Y: roles.push_back(AxisRole::Y); break;
            case ABS_Z: roles.push_back(AxisRole::Z); break;
            case ABS_RZ: roles.push_back(AxisRole::Rz); break;
            case ABS_THROTTLE:
            case ABS_RUDDER: roles.push_back(AxisRole::Slider); break;
            default: roles.push_back(AxisRole::Other); break;
        }
    }
    return roles;
}

std::vector<AxisRole> axisRolesByIndex(int axisCount) {
    static const AxisRole order[] = {AxisRole::X, AxisRole::Y, AxisRole::Z, AxisRole::Rz};
    std::vector<AxisRole> roles;
    // Six axes give X, Y, Z, Rz, Other, Other.
    for (int i = 0; i < axisCount; ++i) roles.push_back(i < 4 ? order[i] : AxisRole::Other);
    return roles;
}

int hatAngle(Uint8 mask) {
    // Hundredths of a degree clockwise from up; centred or any other mask gives -1.
    switch (mask) {
        case SDL_HAT_UP: return 0;
        case SDL_HAT_RIGHTUP: return 4500;
        case SDL_HAT_RIGHT: return 9000;
        case SDL_HAT_RIGHTDOWN: return 13500;
        case SDL_HAT_DOWN: return 18000;
        case SDL_HAT_LEFTDOWN: return 22500;
        case SDL_HAT_LEFT: return 27000;
        case SDL_HAT_LEFTUP: return 31500;
        default: return -1;
    }
}

std::unique_ptr<Stick> Stick::openPreferred() {
    // Notices sticks plugged in since the last look.
    SDL_JoystickUpdate();
    int count = SDL_NumJoysticks();
    if (count <= 0) return nullptr;
    HapticBackend& backend = hapticBackend();
    // The first stick with force feedback wins; the others are closed again.
    for (int i = 0; i < count; ++i) {
        SDL_Joystick* stick = SDL_JoystickOpen(i);
        if (!stick) continue;
        if (backend.isHaptic(stick)) return std::unique_ptr<Stick>(new Stick(stick));
        SDL_JoystickClose(stick);
    }
    // With no haptic stick, index 0 is opened again, since the loop closed it.
    SDL_Joystick* first = SDL_JoystickOpen(0);
    if (!first) return nullptr;
    return std::unique_ptr<Stick>(new Stick(first));
}

Stick::Stick(SDL_Joystick* stick)
    : stick_(stick),
      haptic_(hapticBackend().open(stick)),
      axisCount_(SDL_JoystickNumAxes(stick)),
      buttonCount_(SDL_JoystickNumButtons(stick)),
      hatCount_(SDL_JoystickNumHats(stick)) {
    // SDL reports errors as negative counts; they are read as no inputs.
    if (axisCount_ < 0) axisCount_ = 0;
    if (buttonCount_ < 0) buttonCount_ = 0;
    if (hatCount_ < 0) hatCount_ = 0;
    roles_ = rolesOf(stick, axisCount_);
}

Stick::~Stick() {
    // The haptic device, opened from this joystick, is closed first, as SDL asks for devices
    // opened from a joystick.
    haptic_.reset();
    SDL_JoystickClose(stick_);
}

std::string Stick::name() const {
    const char* n = SDL_JoystickName(stick_);
    // A null name becomes an empty string.
    return n ? n : "";
}

bool Stick::update() {
    SDL_JoystickUpdate();
    // False once the stick has been unplugged.
    return SDL_JoystickGetAttached(stick_) == SDL_TRUE;
}

int Stick::axis(int index) const { return SDL_JoystickGetAxis(stick_, index); }

bool Stick::button(int index) const { return SDL_JoystickGetButton(stick_, index) != 0; }

int Stick::hat(int index) const { return hatAngle(SDL_JoystickGetHat(stick_, index)); }

}  // namespace platform

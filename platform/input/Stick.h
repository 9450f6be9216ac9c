#pragma once

#include <SDL2/SDL_joystick.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/input/Haptic.h"

namespace platform {

// Sets up SDL's joystick and haptic services (once; joystick events are
// not queued, the game polls; the process's signal handlers stay as they
// are). False when SDL could not set them up.
bool initJoystickServices();

// What an axis of the stick is. SDL does not say; see Stick::axisRoles.
enum class AxisRole { Other, X, Y, Z, Rz, Slider };

// The roles of a stick's axes from the evdev absolute-axis codes it has, in
// SDL's numbering: codes in ascending order, hat codes left out.
std::vector<AxisRole> axisRolesFromAbsCodes(const std::vector<int>& codes);
// Roles by position, for sticks that are not evdev devices: X, Y, Z, Rz.
std::vector<AxisRole> axisRolesByIndex(int axisCount);

// A hat position (SDL_HAT_* mask) in hundredths of a degree clockwise from
// north; -1 for centred (and for impossible masks).
int hatAngle(Uint8 mask);

// One opened joystick with its force-feedback device, if any.
class Stick {
public:
    // Opens the first joystick with force feedback, else the first one;
    // null when there is none or it cannot be opened. Needs the services.
    static std::unique_ptr<Stick> openPreferred();

    ~Stick();
    Stick(const Stick&) = delete;
    Stick& operator=(const Stick&) = delete;

    std::string name() const;
    int axisCount() const { return axisCount_; }
    int buttonCount() const { return buttonCount_; }
    int hatCount() const { return hatCount_; }
    const std::vector<AxisRole>& axisRoles() const { return roles_; }

    // Reads the device; false when it has gone.
    bool update();
    // SDL's raw values: axes -32768..32767, buttons 0/1, hats as hatAngle.
    int axis(int index) const;
    bool button(int index) const;
    int hat(int index) const;

    // The force-feedback device, or null.
    HapticDevice* haptic() const { return haptic_.get(); }

private:
    explicit Stick(SDL_Joystick* stick);

    SDL_Joystick* stick_;
    std::unique_ptr<HapticDevice> haptic_;
    int axisCount_;
    int buttonCount_;
    int hatCount_;
    std::vector<AxisRole> roles_;
};

}  // namespace platform

#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/input/Haptic.h"

namespace inputtest {

// Everything the recording force-feedback device was asked, in order:
// "supports <bit>", "new <id>", "update <id>", "run <id>", "stop <id>",
// "status <id>", "destroy <id>", "close".
struct HapticLog {
    std::vector<std::string> calls;
    std::vector<SDL_HapticEffect> sent;  // every effect made or updated
    unsigned int capabilities = ~0u;
    bool runFails = false;
    int status = 1;
    int nextId = 0;

    std::vector<unsigned int> supportQueries() const;
    bool contains(const std::string& call) const;
};

// Stands in for SDL's haptic service: the sticks of the given names have
// force feedback, recorded into one shared log. Installs itself for its
// lifetime.
class RecordingHapticBackend : public platform::HapticBackend {
public:
    explicit RecordingHapticBackend(std::vector<std::string> hapticNames);
    ~RecordingHapticBackend() override;
    bool isHaptic(SDL_Joystick* stick) override;
    std::unique_ptr<platform::HapticDevice> open(SDL_Joystick* stick) override;

    std::shared_ptr<HapticLog> log = std::make_shared<HapticLog>();

private:
    std::vector<std::string> names_;
};

// An SDL virtual joystick, detached at the end of scope.
class VirtualStick {
public:
    VirtualStick(const std::string& name, int axes, int buttons, int hats);
    ~VirtualStick();
    VirtualStick(const VirtualStick&) = delete;
    VirtualStick& operator=(const VirtualStick&) = delete;

    bool attached() const { return handle_ != nullptr; }
    void setAxis(int axis, Sint16 value);
    void setButton(int button, bool down);
    void setHat(int hat, Uint8 mask);
    void detach();

private:
    std::string name_;
    SDL_JoystickID id_ = -1;
    SDL_Joystick* handle_ = nullptr;
};

}  // namespace inputtest

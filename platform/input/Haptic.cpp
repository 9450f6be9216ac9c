/*
 * Supplies force-feedback devices from SDL's haptic service, or from a backend installed through
 * setHapticBackend, which hapticBackend returns in preference. SdlHapticDevice wraps one opened
 * SDL_Haptic and closes it when destroyed.
 */
#include "platform/input/Haptic.h"

namespace platform {

namespace {

class SdlHapticDevice : public HapticDevice {
public:
    explicit SdlHapticDevice(SDL_Haptic* haptic) : haptic_(haptic) {}
    ~SdlHapticDevice() override { SDL_HapticClose(haptic_); }
    SdlHapticDevice(const SdlHapticDevice&) = delete;
    SdlHapticDevice& operator=(const SdlHapticDevice&) = delete;

    bool supports(unsigned int capability) override {
        // True only when every bit asked for is reported.
        return (SDL_HapticQuery(haptic_) & capability) == capability;
    }
    int newEffect(const SDL_HapticEffect& effect) override {
        // SDL takes a non-const pointer, so a local copy is passed.
        SDL_HapticEffect copy = effect;
        return SDL_HapticNewEffect(haptic_, &copy);
    }
    bool updateEffect(int id, const SDL_HapticEffect& effect) override {
        SDL_HapticEffect copy = effect;
        return SDL_HapticUpdateEffect(haptic_, id, &copy) >= 0;
    }
    bool runEffect(int id, unsigned int iterations) override {
        return SDL_HapticRunEffect(haptic_, id, iterations) >= 0;
    }
    void stopEffect(int id) override { SDL_HapticStopEffect(haptic_, id); }
    int effectStatus(int id) override { return SDL_HapticGetEffectStatus(haptic_, id); }
    void destroyEffect(int id) override { SDL_HapticDestroyEffect(haptic_, id); }

private:
    SDL_Haptic* haptic_;
};

class SdlHapticBackend : public HapticBackend {
public:
    bool isHaptic(SDL_Joystick* stick) override { return SDL_JoystickIsHaptic(stick) == SDL_TRUE; }
    std::unique_ptr<HapticDevice> open(SDL_Joystick* stick) override {
        SDL_Haptic* haptic = SDL_HapticOpenFromJoystick(stick);
        // A failed open yields no device rather than a wrapper around null.
        if (!haptic) return nullptr;
        return std::make_unique<SdlHapticDevice>(haptic);
    }
};

HapticBackend*& installedBackend() {
    // Null until a test installs a backend; setHapticBackend(nullptr) sets it back to null.
    static HapticBackend* backend = nullptr;
    return backend;
}

}  // namespace

HapticBackend& hapticBackend() {
    if (installedBackend()) return *installedBackend();
    // Built on first use and kept for the rest of the program.
    static SdlHapticBackend sdl;
    return sdl;
}

void setHapticBackend(HapticBackend* backend) { installedBackend() = backend; }

}  // namespace platform

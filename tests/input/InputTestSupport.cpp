/*
 * Implements the input test doubles. RecordingHapticBackend installs itself as the platform's
 * haptic backend for its lifetime. It opens a RecordingHaptic for every stick whose SDL name is on
 * its list. Each device it opens appends to the one shared HapticLog, so a test can still read the
 * log after a device has been closed. VirtualStick attaches an SDL virtual flight stick, opens it,
 * and detaches it on destruction or on an explicit detach.
 */
#include "tests/input/InputTestSupport.h"

#include <algorithm>

#include "platform/input/Stick.h"

namespace inputtest {

namespace {

// Writes each call into the log as text and takes its answers from the log's fields, so a test
// changes the device's behaviour by editing the log.
class RecordingHaptic : public platform::HapticDevice {
public:
    explicit RecordingHaptic(std::shared_ptr<HapticLog> log) : log_(std::move(log)) {}
    ~RecordingHaptic() override { log_->calls.push_back("close"); }

    bool supports(unsigned int capability) override {
        log_->calls.push_back("supports " + std::to_string(capability));
        // True only when every bit asked for is set. The default ~0u supports everything, and a
        // test clears one bit to refuse one kind.
        return (log_->capabilities & capability) == capability;
    }
    int newEffect(const SDL_HapticEffect& effect) override {
        // Ids come from the shared log's counter, so they keep rising across every device opened
        // through one backend.
        int id = log_->nextId++;
        log_->calls.push_back("new " + std::to_string(id));
        log_->sent.push_back(effect);
        return id;
    }
    bool updateEffect(int id, const SDL_HapticEffect& effect) override {
        log_->calls.push_back("update " + std::to_string(id));
        log_->sent.push_back(effect);
        return true;
    }
    bool runEffect(int id, unsigned int iterations) override {
        log_->calls.push_back("run " + std::to_string(id) + " x" + std::to_string(iterations));
        return !log_->runFails;
    }
    void stopEffect(int id) override { log_->calls.push_back("stop " + std::to_string(id)); }
    int effectStatus(int id) override {
        log_->calls.push_back("status " + std::to_string(id));
        return log_->status;
    }
    void destroyEffect(int id) override { log_->calls.push_back("destroy " + std::to_string(id)); }

private:
    std::shared_ptr<HapticLog> log_;
};

// Turns an instance id into the current device index, or -1 if the device is gone. Indices shift
// as sticks come and go; the instance id does not.
int deviceIndexOf(SDL_JoystickID id) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
    return -1;
}

}  // namespace

std::vector<unsigned int> HapticLog::supportQueries() const {
    std::vector<unsigned int> bits;
    for (const std::string& call : calls)
        if (call.rfind("supports ", 0) == 0) bits.push_back(static_cast<unsigned int>(std::stoul(call.substr(9))));
    return bits;
}

bool HapticLog::contains(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

RecordingHapticBackend::RecordingHapticBackend(std::vector<std::string> hapticNames)
    : names_(std::move(hapticNames)) {
    // Stays installed until the destructor resets the backend to nullptr.
    platform::setHapticBackend(this);
}

RecordingHapticBackend::~RecordingHapticBackend() { platform::setHapticBackend(nullptr); }

bool RecordingHapticBackend::isHaptic(SDL_Joystick* stick) {
    const char* name = SDL_JoystickName(stick);
    // A stick without a name is never haptic.
    return name && std::find(names_.begin(), names_.end(), name) != names_.end();
}

std::unique_ptr<platform::HapticDevice> RecordingHapticBackend::open(SDL_Joystick* stick) {
    if (!isHaptic(stick)) return nullptr;
    // Every device opened here shares this backend's log.
    return std::make_unique<RecordingHaptic>(log);
}

VirtualStick::VirtualStick(const std::string& name, int axes, int buttons, int hats) : name_(name) {
    // If the services fail to start, or the attach below fails, handle_ stays null and attached()
    // answers false.
    if (!platform::initJoystickServices()) return;
    SDL_VirtualJoystickDesc desc;
    // Zeroing the description leaves every field not set below at 0.
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_FLIGHT_STICK;
    desc.naxes = static_cast<Uint16>(axes);
    desc.nbuttons = static_cast<Uint16>(buttons);
    desc.nhats = static_cast<Uint16>(hats);
    desc.name = name_.c_str();
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return;
    // The instance id is kept because the device index may change before detach.
    id_ = SDL_JoystickGetDeviceInstanceID(index);
    handle_ = SDL_JoystickOpen(index);
}

VirtualStick::~VirtualStick() { detach(); }

void VirtualStick::setAxis(int axis, Sint16 value) { SDL_JoystickSetVirtualAxis(handle_, axis, value); }

void VirtualStick::setButton(int button, bool down) {
    SDL_JoystickSetVirtualButton(handle_, button, down ? 1 : 0);
}

void VirtualStick::setHat(int hat, Uint8 mask) { SDL_JoystickSetVirtualHat(handle_, hat, mask); }

void VirtualStick::detach() {
    // A second detach, or the destructor after an explicit detach, returns here and does nothing.
    if (!handle_) return;
    SDL_JoystickClose(handle_);
    handle_ = nullptr;
    // The index is looked up again now, since it may have changed since the stick was attached.
    int index = deviceIndexOf(id_);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
}

}  // namespace inputtest

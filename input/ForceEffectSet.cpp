/*
 * Builds the singleton set lazily, reading each effect file once for the force-feedback joystick,
 * and deletes all five handles with it.
 */
#include "input/ForceEffectSet.h"

#include "input/ForceEffectHandle.h"
#include "input/ForceFile.h"
#include "input/Joystick.h"
#include "input/JoystickManager.h"

namespace {

// The handle is taken before the file object goes out of scope; the set then owns the handle and
// deletes it in its destructor.
ForceEffectHandle* readEffect(const char* fileName, ForceFeedbackDevice* device) {
    ForceFile file(fileName, device);
    return file.getHandle();
}

}  // namespace

ForceEffectSet*& ForceEffectSet::current() {
    static ForceEffectSet* set = nullptr;
    return set;
}

ForceEffectSet* ForceEffectSet::getInstance() {
    // Built on the first call; after destroy, the next call builds a new set and reads the files
    // again.
    if (!current()) current() = new ForceEffectSet();
    return current();
}

void ForceEffectSet::destroy() {
    delete current();
    // Reset so that getInstance never returns the deleted set.
    current() = nullptr;
}

// Without a force-feedback joystick every handle stays empty.
ForceEffectSet::ForceEffectSet()
    : device_(JoystickManager::instance().getForceFeedbackJoystick()),
      explode_(readEffect("explode.force.xml", device_)),
      missile_(readEffect("missile.force.xml", device_)),
      collision_(readEffect("collision.force.xml", device_)),
      shieldHit_(nullptr),
      armorHit_(nullptr) {
    armorHit_ = readEffect("armorhit.force.xml", device_);
    shieldHit_ = readEffect("shieldhit.force.xml", device_);
}

ForceEffectSet::~ForceEffectSet() {
    delete explode_;
    delete missile_;
    delete collision_;
    delete shieldHit_;
    delete armorHit_;
}

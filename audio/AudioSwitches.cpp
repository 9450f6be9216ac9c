/*
 * Forwards each audio switch and volume to the Settings singleton on every call, so any change
 * there shows at the next read.
 */
#include "audio/AudioSwitches.h"

#include "core/Settings.h"

namespace audioswitch {

bool soundOn() { return Settings::instance()->isSoundOn(); }
bool musicOn() { return Settings::instance()->isMusicOn(); }
int effectsVolume() { return Settings::instance()->getEffectsVolume(); }
int commVolume() { return Settings::instance()->getCommVolume(); }
int musicVolume() { return Settings::instance()->getMusicVolume(); }
void disableAudio() { Settings::instance()->disableAudio(); }

}  // namespace audioswitch

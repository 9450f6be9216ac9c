#pragma once

// The settings every audio class reads on each call.
namespace audioswitch {

bool soundOn();
bool musicOn();
int effectsVolume();
int commVolume();
int musicVolume();
// The sound system failed to start: sound and music read off for the rest of the run.
void disableAudio();

}  // namespace audioswitch

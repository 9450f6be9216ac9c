/*
 * Loads one backend sample on construction and frees it on destruction, keeping its handle for
 * sources to play from.
 */
#include "audio/Sample3d.h"

#include "audio/AudioSwitches.h"
#include "audio/Sound.h"

#include <iostream>

Sample3d::Sample3d(const char* fileName, bool use3d) {
    if (!audioswitch::soundOn()) {
        return;
    }
    // The handle stays zero with sound off or on a failed load; at most Sound::kMaxPlaybacks
    // playbacks of it run at once.
    handle_ = audioplatform::audioBackend().loadSample(fileName ? fileName : "", Sound::kMaxPlaybacks, use3d);
    if (handle_ == 0) {
        std::cout << "Could not load sample " << (fileName ? fileName : "") << std::endl;
    }
}

// Freeing the sample stops its playbacks first.
Sample3d::~Sample3d() {
    if (handle_ != 0) {
        audioplatform::audioBackend().freeSample(handle_);
    }
}

#include "audio/Sound.h"

#include "audio/AudioSwitches.h"
#include "core/Timer.h"

#include <iostream>

using audioplatform::audioBackend;
using audioplatform::ChannelState;

Sound::Sound() = default;

Sound::Sound(const char* fileName) {
    if (!audioswitch::soundOn()) {
        return;
    }
    sample_ = audioBackend().loadSample(fileName ? fileName : "", kMaxPlaybacks, false);
    if (sample_ == 0) {
        std::cout << "Could not load sample " << (fileName ? fileName : "") << std::endl;
    }
}

// Whatever the switch says now, a loaded sample is released (its playbacks stop with it).
Sound::~Sound() {
    if (sample_ != 0) {
        audioBackend().freeSample(sample_);
    }
}

void Sound::play() {
    if (!audioswitch::soundOn() || sample_ == 0) {
        return;
    }
    int volume = voice_ ? audioswitch::commVolume() : audioswitch::effectsVolume();
    channel_ = audioBackend().playSample(sample_, volume, loop_);
    if (channel_ == 0) {
        std::cout << "Could not play sample" << std::endl;
    }
}

bool Sound::canPlay() const { return audioswitch::soundOn() && sample_ != 0; }

bool Sound::isPlaying() {
    return audioswitch::soundOn() && channel_ != 0 &&
           audioBackend().channelState(channel_) == ChannelState::Playing;
}

// Stops also after sound was switched off, so no loop plays on unowned.
void Sound::stop() {
    if (channel_ != 0) {
        audioBackend().stopChannel(channel_);
    }
}

void Sound::setVolume(int volume) {
    if (channel_ != 0) {
        audioBackend().setChannelVolume(channel_, volume);
    }
}

void TimedSound::play() {
    playing_ = true;
    startTime_ = Timer::now();
}

void TimedSound::stop() {
    playing_ = false;
}

// The difference of two stamps stays right across the wrap of the 32-bit clock.
bool TimedSound::isPlaying() {
    return playing_ && static_cast<uint32_t>(Timer::now() - startTime_) < kDurationMs;
}

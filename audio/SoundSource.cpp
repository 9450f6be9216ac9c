/*
 * Drives the audible sources and the listener through the audio backend. ChannelSource keeps one
 * channel handle, and StereoSound and SurroundSound start it from the stored sample handle.
 * SurroundSound and Listener push their stored vectors to the device in applyPosition, and the
 * calls that start or move sound first check the sound switch.
 */
#include "audio/SoundSource.h"

#include "audio/AudioSwitches.h"

#include <iostream>

using audioplatform::audioBackend;
using audioplatform::ChannelState;
using audioplatform::Vec3f;

namespace {

Vec3f toDevice(const Vec3& v) {
    return Vec3f{v.x, v.y, v.z};
}

}  // namespace

ChannelSource::~ChannelSource() {
    // Qualified, so the destructor stops this class's channel directly.
    ChannelSource::stop();
}

void ChannelSource::stop() {
    if (channel_ != 0) {
        audioBackend().stopChannel(channel_);
    }
    // Cleared so that isPlaying reports false and a second stop does nothing.
    channel_ = 0;
}

bool ChannelSource::isPlaying() {
    return audioswitch::soundOn() && channel_ != 0 &&
           audioBackend().channelState(channel_) == ChannelState::Playing;
}

void ChannelSource::setVolume(int volume) {
    if (channel_ != 0) {
        audioBackend().setChannelVolume(channel_, volume);
    }
}

// A zero handle, such as the answer to a freed sample's handle, leaves the source not playing.
void ChannelSource::started(audioplatform::ChannelHandle channel) {
    channel_ = channel;
    if (channel_ == 0) {
        std::cout << "error in 3d sound play" << std::endl;
    }
}

void StereoSound::play() {
    if (!audioswitch::soundOn()) {
        return;
    }
    // Each play replaces channel_, so stop and setVolume then reach the newest playback.
    started(audioBackend().playSample(sampleHandle_, audioswitch::effectsVolume(), loop_));
}

void SurroundSound::play() {
    if (!audioswitch::soundOn()) {
        return;
    }
    // Start position and velocity go with the play call; front is sent only by applyPosition.
    started(audioBackend().playSample3d(sampleHandle_, toDevice(position_), toDevice(velocity_),
                                        audioswitch::effectsVolume(), loop_));
}

void SurroundSound::applyPosition() {
    if (!audioswitch::soundOn() || channel_ == 0) {
        return;
    }
    audioBackend().setChannelPosition(channel_, toDevice(position_), toDevice(front_), toDevice(velocity_));
}

void Listener::applyPosition() {
    if (!audioswitch::soundOn()) {
        return;
    }
    if (!audioBackend().setListener(toDevice(position_), toDevice(velocity_), toDevice(front_),
                                    toDevice(top_))) {
        std::cout << "Bad set 3d position" << std::endl;
    }
}

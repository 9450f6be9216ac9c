/*
 * Builds music from a file name and plays it through the backend's stream calls. MusicFactory
 * picks StreamMusic or SilentMusic from the name. StreamMusic owns one stream handle, and each
 * play registers musicEndSync, which only sets this file's atomic flag that musicTrackEnded
 * exposes.
 */
#include "audio/Music.h"

#include "audio/AudioSwitches.h"

#include <cstring>
#include <iostream>

using audioplatform::audioBackend;
using audioplatform::ChannelState;

namespace {

// Constant-initialised, so it exists before any thread can reach it.
std::atomic<bool> trackEnded{false};

}  // namespace

std::atomic<bool>& musicTrackEnded() {
    return trackEnded;
}

void musicEndSync(audioplatform::StreamHandle, void*) {
    trackEnded.store(true);
}

StreamMusic::StreamMusic(const char* fileName, bool loop) {
    // With music off no stream is made, so stream_ stays zero and every later call does nothing.
    if (!audioswitch::musicOn()) {
        return;
    }
    stream_ = audioBackend().createStream(fileName ? fileName : "");
    if (stream_ == 0) {
        std::cout << "Could not load music " << (fileName ? fileName : "") << std::endl;
    }
    // loop_ and the volume are set even when loading failed; setVolume then does nothing.
    loop_ = loop;
    setVolume(audioswitch::musicVolume());
}

// Freed whatever the switch says now, so no loop plays on unowned.
StreamMusic::~StreamMusic() {
    if (stream_ != 0) {
        audioBackend().freeStream(stream_);
    }
}

void StreamMusic::play() {
    if (!audioswitch::musicOn() || stream_ == 0) {
        return;
    }
    audioBackend().playStream(stream_, loop_);
    // this is passed as user data, but musicEndSync ignores it.
    audioBackend().addEndSync(stream_, musicEndSync, this);
}

void StreamMusic::stop() {
    if (stream_ != 0) {
        audioBackend().stopStream(stream_);
    }
}

bool StreamMusic::isPlaying() {
    return audioswitch::musicOn() && stream_ != 0 &&
           audioBackend().streamState(stream_) == ChannelState::Playing;
}

void StreamMusic::setVolume(int volume) {
    if (stream_ != 0) {
        audioBackend().setStreamVolume(stream_, volume);
    }
}

MusicFactory* MusicFactory::getInstance() {
    // A function-local static, made once and never deleted.
    static MusicFactory* factory = new MusicFactory();
    return factory;
}

Music* MusicFactory::getMusic(const char* name, bool loop) {
    const char* text = name ? name : "";
    // Matches anywhere in the name, so "theme.mp3.bak" gives a stream and "THEME.MP3" gives
    // silence.
    if (std::strstr(text, "mp3") || std::strstr(text, "wav")) {
        return new StreamMusic(text, loop);
    }
    return new SilentMusic();
}

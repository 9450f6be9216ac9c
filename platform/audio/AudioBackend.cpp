/*
 * Picks the backend in use: a test's backend set through setAudioBackend, or else one
 * OpenAlBackend, made on first use and kept for the run.
 */
#include "platform/audio/AudioBackend.h"

#include "platform/audio/OpenAlBackend.h"

#include <atomic>

namespace audioplatform {

namespace {

std::atomic<AudioBackend*> replacement{nullptr};

AudioBackend& openAlBackend() {
    static OpenAlBackend backend;
    return backend;
}

}  // namespace

AudioBackend& audioBackend() {
    AudioBackend* backend = replacement.load();
    return backend ? *backend : openAlBackend();
}

void setAudioBackend(AudioBackend* backend) {
    replacement.store(backend);
}

}  // namespace audioplatform

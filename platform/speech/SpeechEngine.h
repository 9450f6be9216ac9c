#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

// A text-to-speech engine as narrato sees it: started once, given a voice,
// then asked to speak plain text into 16-bit mono samples.
class SpeechEngine {
public:
    // Receives the samples as they are produced.
    using SampleSink = std::function<void(const short* samples, std::size_t count)>;

    virtual ~SpeechEngine() = default;

    // Starts the engine's library; false when it cannot be started.
    virtual bool start() = 0;
    // Chooses the default voice; 0 on success, else the engine's status code.
    virtual int selectVoice() = 0;
    // Samples per second of what speak delivers.
    virtual int sampleRate() const = 0;
    // Speaks a UTF-8 text, read as plain text (no markup, no phoneme codes).
    // Returns only when the whole text has been delivered to sink; false
    // when the engine failed on the way.
    virtual bool speak(const std::string& text, const SampleSink& sink) = 0;
};

// The system's engine (espeak-ng).
std::unique_ptr<SpeechEngine> createSystemSpeechEngine();

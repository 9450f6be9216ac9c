#pragma once

#include "platform/audio/AudioBackend.h"

#include <cstdint>

// One sample played without position: alarms, beeps, radio voices, speech.
// Loads only while sound is on; an object made with sound off stays silent.
class Sound {
public:
    explicit Sound(const char* fileName);
    virtual ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    virtual void stop();
    virtual bool isPlaying();
    // Every play starts a new playback; only the newest one is remembered.
    virtual void play();
    // Whether play starts something that lasts: a loaded sample while sound
    // is on. A sound made with sound off, or whose file did not load, ends
    // as soon as it starts.
    virtual bool canPlay() const;

    void setLoop(bool loop) { loop_ = loop; }
    // Changes the current playback only.
    void setVolume(int volume);
    // Plays at the radio-voice volume instead of the effects volume.
    void setVoice() { voice_ = true; }

    // At most this many playbacks of one sample sound at once.
    static constexpr int kMaxPlaybacks = 10;

protected:
    Sound();  // no sample

    audioplatform::SampleHandle sample_ = 0;
    audioplatform::ChannelHandle channel_ = 0;
    bool loop_ = false;
    bool voice_ = false;
};

// A silent stand-in for a missing voice or speech file: it counts as playing
// for 2000 ms after play, so whoever waits for the line still waits.
class TimedSound : public Sound {
public:
    TimedSound() = default;
    ~TimedSound() override = default;

    void stop() override;
    bool isPlaying() override;
    void play() override;
    // Always: its two silent seconds.
    bool canPlay() const override { return true; }

    static constexpr uint32_t kDurationMs = 2000;

private:
    uint32_t startTime_ = 0;
    bool playing_ = false;
};

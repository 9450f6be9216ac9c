#pragma once

#include "platform/audio/AudioBackend.h"

#include <map>
#include <string>
#include <vector>

namespace audiotest {

// Puts the switches and volumes into the settings object (made on first use
// from a temporary "settings.xml"); audio is no longer disabled afterwards.
void setAudioSettings(bool sound, bool music, int effectsVolume = 80, int commVolume = 100,
                      int musicVolume = 60);

// Writes a sine tone as 16-bit PCM; format is a libsndfile major format
// (SF_FORMAT_WAV by default, SF_FORMAT_FLAC, or SF_FORMAT_MPEG for an MP3 file).
void writeTone(const std::string& path, double seconds, int channels = 1, int rate = 22050,
               double frequency = 440.0, int format = 0);

// "sounds.xml" naming the given weapon and missile sounds and the armor,
// shield and explosion samples.
std::string soundsXml(const std::vector<std::string>& weapons = {},
                      const std::vector<std::string>& missiles = {});

// Makes a backend the one in use for its scope.
class ScopedBackend {
public:
    explicit ScopedBackend(audioplatform::AudioBackend* backend) { audioplatform::setAudioBackend(backend); }
    ~ScopedBackend() { audioplatform::setAudioBackend(nullptr); }
    ScopedBackend(const ScopedBackend&) = delete;
    ScopedBackend& operator=(const ScopedBackend&) = delete;
};

// A backend that only counts and records what it is asked.
class CountingBackend : public audioplatform::AudioBackend {
public:
    using ChannelState = audioplatform::ChannelState;
    using ChannelHandle = audioplatform::ChannelHandle;
    using SampleHandle = audioplatform::SampleHandle;
    using StreamHandle = audioplatform::StreamHandle;
    using Vec3f = audioplatform::Vec3f;

    int calls = 0;
    int opens = 0;
    audioplatform::OpenResult openResult = audioplatform::OpenResult::Opened3d;
    bool opened = false;
    bool listenerAccepts = true;
    bool pauseWorks = true;
    std::vector<std::string> loaded;
    std::vector<SampleHandle> freed;
    std::map<ChannelHandle, ChannelState> channels;
    std::vector<ChannelHandle> stopped;
    std::vector<Vec3f> listener;  // position, velocity, front, top of the last call

    audioplatform::OpenResult open(int) override {
        ++calls;
        ++opens;
        opened = openResult != audioplatform::OpenResult::Failed;
        return openResult;
    }
    bool isOpen() const override { return opened; }
    std::string deviceName() override {
        ++calls;
        return "Counting device";
    }
    bool set3dFactors() override { return ++calls, true; }
    bool pause() override { return ++calls, pauseWorks; }
    bool start() override { return ++calls, true; }
    void close() override {
        ++calls;
        opened = false;
    }
    SampleHandle loadSample(const std::string& file, int, bool) override {
        ++calls;
        loaded.push_back(file);
        return static_cast<SampleHandle>(loaded.size());
    }
    void freeSample(SampleHandle sample) override {
        ++calls;
        freed.push_back(sample);
    }
    ChannelHandle playSample(SampleHandle, int, bool) override { return newChannel(); }
    ChannelHandle playSample3d(SampleHandle, Vec3f, Vec3f, int, bool) override { return newChannel(); }
    ChannelState channelState(ChannelHandle channel) override {
        ++calls;
        auto it = channels.find(channel);
        return it == channels.end() ? ChannelState::Stopped : it->second;
    }
    void stopChannel(ChannelHandle channel) override {
        ++calls;
        stopped.push_back(channel);
        channels[channel] = ChannelState::Stopped;
    }
    void setChannelVolume(ChannelHandle, int) override { ++calls; }
    void setChannelPosition(ChannelHandle, Vec3f, Vec3f, Vec3f) override { ++calls; }
    bool setListener(Vec3f position, Vec3f velocity, Vec3f front, Vec3f top) override {
        ++calls;
        listener = {position, velocity, front, top};
        return listenerAccepts;
    }
    StreamHandle createStream(const std::string&) override { return ++calls, 1; }
    bool playStream(StreamHandle, bool) override { return ++calls, true; }
    void addEndSync(StreamHandle, audioplatform::SyncProc, void*) override { ++calls; }
    void stopStream(StreamHandle) override { ++calls; }
    ChannelState streamState(StreamHandle) override { return ++calls, ChannelState::Stopped; }
    void setStreamVolume(StreamHandle, int) override { ++calls; }
    void freeStream(StreamHandle) override { ++calls; }

private:
    ChannelHandle newChannel() {
        ++calls;
        ChannelHandle channel = channels.size() + 1;
        channels[channel] = ChannelState::Playing;
        return channel;
    }
};

}  // namespace audiotest

#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/audio/Decoders.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace audioplatform {

struct OpenAlOptions {
    // Mix into memory through render() instead of playing on a device (tests).
    bool loopback = false;
    // Refill music streams on a thread of their own; without it the owner calls pump().
    bool streamingThread = true;
    // False: the device opens but reports no 3D sound (tests of the plain path).
    bool report3d = true;
};

// OpenAL Soft output with libsndfile samples and decoded music streams.
// Every playback takes a source from a pool; its handle carries the source's
// slot and a generation that changes when the playback stops or gives way,
// so a stale handle reads Stopped and stops nothing.
class OpenAlBackend : public AudioBackend {
public:
    static constexpr int kStreamBuffers = 4;
    static constexpr int kMaxSampleSources = 224;  // OpenAL Soft offers 256 sources; streams take the rest

    explicit OpenAlBackend(OpenAlOptions options = {});
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    OpenResult open(int frequency) override;
    bool isOpen() const override;
    std::string deviceName() override;
    bool set3dFactors() override;
    bool pause() override;
    bool start() override;
    void close() override;

    SampleHandle loadSample(const std::string& file, int maxPlaybacks, bool use3d) override;
    void freeSample(SampleHandle sample) override;
    ChannelHandle playSample(SampleHandle sample, int volume, bool loop) override;
    ChannelHandle playSample3d(SampleHandle sample, Vec3f position, Vec3f velocity, int volume,
                               bool loop) override;
    ChannelState channelState(ChannelHandle channel) override;
    void stopChannel(ChannelHandle channel) override;
    void setChannelVolume(ChannelHandle channel, int volume) override;
    void setChannelPosition(ChannelHandle channel, Vec3f position, Vec3f front, Vec3f velocity) override;
    bool setListener(Vec3f position, Vec3f velocity, Vec3f front, Vec3f top) override;

    StreamHandle createStream(const std::string& file) override;
    bool playStream(StreamHandle stream, bool loop) override;
    void addEndSync(StreamHandle stream, SyncProc proc, void* user) override;
    void stopStream(StreamHandle stream) override;
    ChannelState streamState(StreamHandle stream) override;
    void setStreamVolume(StreamHandle stream, int volume) override;
    void freeStream(StreamHandle stream) override;

    // One round of stream work: refill, restart starved sources, call end syncs.
    void pump();
    // Loopback only: mixes the next frames of 16-bit stereo output.
    void render(int16_t* out, int frames);

    // Queries for tests.
    int playingSourceCount();
    float channelGain(ChannelHandle channel);
    float streamGain(StreamHandle stream);

private:
    struct Slot {
        ALuint source = 0;
        uint32_t generation = 0;
        SampleHandle sample = 0;
        bool inUse = false;
        uint64_t startOrder = 0;
    };
    struct Sample {
        ALuint buffer = 0;
        int maxPlaybacks = 1;
    };
    struct Queued {
        ALuint buffer = 0;
        bool endsPass = false;
    };
    struct Stream {
        std::unique_ptr<StreamDecoder> decoder;
        ALuint source = 0;
        ALuint buffers[kStreamBuffers] = {};
        std::vector<ALuint> freeBuffers;
        std::deque<Queued> queued;
        std::vector<std::pair<SyncProc, void*>> syncs;
        std::vector<int16_t> scratch;
        long bufferFrames = 0;
        long passFrames = 0;
        bool active = false;
        bool loop = false;
        bool decoderDone = false;
    };

    void closeLocked();
    Slot* findSlot(ChannelHandle channel);
    void releaseSlot(Slot& slot);
    int acquireSlot(SampleHandle sample);
    ChannelHandle startPlayback(SampleHandle sample, bool relative, Vec3f position, Vec3f velocity,
                                int volume, bool loop);
    Stream* findStream(StreamHandle stream);
    void resetStream(Stream& stream);
    long readChunk(Stream& stream);
    bool queueNext(Stream& stream, int& ends);
    void markPassEnd(Stream& stream, int& ends);
    void pumpLocked();
    void threadMain();

    OpenAlOptions options_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    bool quit_ = false;

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool open_ = false;
    bool paused_ = false;
    bool attempted_ = false;
    OpenResult lastOpen_ = OpenResult::Failed;

    std::vector<Slot> slots_;
    uint32_t nextGeneration_ = 0;
    uint64_t nextStartOrder_ = 0;
    std::map<SampleHandle, Sample> samples_;
    SampleHandle nextSample_ = 0;
    std::map<StreamHandle, std::unique_ptr<Stream>> streams_;
    StreamHandle nextStream_ = 0;
};

}  // namespace audioplatform

#pragma once

// The audio device as the game sees it: one output device, samples that are
// played on channels (plain or positioned in 3D), the 3D listener and music
// streams that report their end through sync procedures. The game reaches the
// device only through audioBackend(), so tests can put a fake in its place.

#include <cstdint>
#include <string>

namespace audioplatform {

struct Vec3f {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

using SampleHandle = uint32_t;   // 0: no sample
using ChannelHandle = uint64_t;  // 0: no channel; slot and generation of a playback
using StreamHandle = uint32_t;   // 0: no stream

enum class ChannelState { Stopped, Playing, Paused };

enum class OpenResult { Failed, Opened3d, OpenedNo3d };

// Called from the streaming thread when a stream has played to its end (and
// at every wrap of a looping stream). It must not call back into the backend.
using SyncProc = void (*)(StreamHandle stream, void* user);

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Device. open makes one attempt; pause and start stop and restart all output.
    virtual OpenResult open(int frequency) = 0;
    virtual bool isOpen() const = 0;
    virtual std::string deviceName() = 0;
    virtual bool set3dFactors() = 0;
    virtual bool pause() = 0;
    virtual bool start() = 0;
    virtual void close() = 0;

    // Samples: at most maxPlaybacks playbacks at once; the next play stops the
    // one that has played longest. use3d mixes the sample to mono so that it
    // can be positioned. A failed load answers 0.
    virtual SampleHandle loadSample(const std::string& file, int maxPlaybacks, bool use3d) = 0;
    // Stops the sample's playbacks first.
    virtual void freeSample(SampleHandle sample) = 0;

    // A new playback, relative to the listener at its origin (no position).
    // volume is 0 to 100. Answers 0 when it cannot play.
    virtual ChannelHandle playSample(SampleHandle sample, int volume, bool loop) = 0;
    // A new playback at a position in the world.
    virtual ChannelHandle playSample3d(SampleHandle sample, Vec3f position, Vec3f velocity, int volume,
                                       bool loop) = 0;
    // A channel that was stopped, overridden or has ended reads Stopped for ever.
    virtual ChannelState channelState(ChannelHandle channel) = 0;
    virtual void stopChannel(ChannelHandle channel) = 0;
    virtual void setChannelVolume(ChannelHandle channel, int volume) = 0;
    virtual void setChannelPosition(ChannelHandle channel, Vec3f position, Vec3f front, Vec3f velocity) = 0;

    // False when front or top is zero or the two are parallel; nothing changes then.
    virtual bool setListener(Vec3f position, Vec3f velocity, Vec3f front, Vec3f top) = 0;

    // Music streams decoded while they play. A file that cannot be opened or
    // decoded answers 0.
    virtual StreamHandle createStream(const std::string& file) = 0;
    // Plays from the start.
    virtual bool playStream(StreamHandle stream, bool loop) = 0;
    // One more procedure to call at the stream's end; it stays until the stream is freed.
    virtual void addEndSync(StreamHandle stream, SyncProc proc, void* user) = 0;
    // Stops without calling the end syncs.
    virtual void stopStream(StreamHandle stream) = 0;
    virtual ChannelState streamState(StreamHandle stream) = 0;
    virtual void setStreamVolume(StreamHandle stream, int volume) = 0;
    // After it returns no sync of the stream runs any more.
    virtual void freeStream(StreamHandle stream) = 0;
};

// The backend in use: the OpenAL one unless a test has set another.
AudioBackend& audioBackend();
// Test hook: nullptr restores the OpenAL backend. The caller keeps ownership.
void setAudioBackend(AudioBackend* backend);

}  // namespace audioplatform

/*
 * Plays the game's sound through OpenAL, on a real device or on a loopback device that mixes only
 * when render asks; the define above the includes makes alext.h declare the extension functions
 * used here. OpenAL is only called with mutex_ held, and mutex_ also guards every member. Samples
 * become AL buffers that play on a growing pool of sources (slots_). A channel handle carries a
 * slot's index and its playback's generation, so a stale handle misses. Each music stream owns a
 * source and kStreamBuffers buffers, which pumpLocked refills with decoded chunks, from the
 * streaming thread or through pump; it runs the end syncs once a buffer ending a pass has played.
 */
#define AL_ALEXT_PROTOTYPES
#include "platform/audio/OpenAlBackend.h"

#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace audioplatform {

namespace {

// With the inverse distance clamped model that set3dFactors selects, gain is 1 / (1 + 0.001 x (d -
// 1)) with d clamped to 1..100, so at 100 units it is about 0.91.
constexpr float kReferenceDistance = 1.0f;
constexpr float kMaxDistance = 100.0f;
constexpr float kRolloff = 0.001f;
// The longest the streaming thread sleeps between refills; with quarter-second buffers it wakes
// several times per buffer.
constexpr auto kPumpInterval = std::chrono::milliseconds(40);

// Volume 0..100 maps linearly to gain 0..1, with clamping: 50 gives 0.5, 150 gives 1.0, -5 gives
// 0.
float gainOf(int volume) {
    return static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f;
}

// A channel handle is generation << 32 | (slot index + 1), so a low half of 0 names no slot;
// generation 3 on slot index 0 gives 0x300000001.
uint32_t slotIndexOf(ChannelHandle channel) {
    return static_cast<uint32_t>(channel & 0xffffffffu);
}

uint32_t generationOf(ChannelHandle channel) {
    return static_cast<uint32_t>(channel >> 32);
}

float length(Vec3f v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

Vec3f cross(Vec3f a, Vec3f b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

bool isFinite(Vec3f v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// Only stores the options; nothing is opened until open.
OpenAlBackend::OpenAlBackend(OpenAlOptions options) : options_(options) {}

// close joins the streaming thread and frees every AL object; when already closed it does nothing
// more.
OpenAlBackend::~OpenAlBackend() {
    close();
}

OpenResult OpenAlBackend::open(int frequency) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A second open while open makes no new device and repeats the first answer.
    if (open_) {
        return lastOpen_;
    }
    if (options_.loopback) {
        device_ = alcLoopbackOpenDeviceSOFT(nullptr);
    } else {
        device_ = alcOpenDevice(nullptr);
    }
    if (!device_) {
        lastOpen_ = OpenResult::Failed;
        return lastOpen_;
    }
    // The attribute list ends with 0. A loopback device needs its output format stated: stereo
    // 16-bit, which render's two values per frame depend on.
    std::vector<ALCint> attributes = {ALC_FREQUENCY, frequency};
    if (options_.loopback) {
        attributes.insert(attributes.end(),
                          {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT});
    }
    attributes.push_back(0);
    context_ = alcCreateContext(device_, attributes.data());
    // On failure everything made so far is undone, so a later open starts clean.
    if (!context_ || !alcMakeContextCurrent(context_)) {
        if (context_) {
            alcDestroyContext(context_);
            context_ = nullptr;
        }
        alcCloseDevice(device_);
        device_ = nullptr;
        lastOpen_ = OpenResult::Failed;
        return lastOpen_;
    }
    open_ = true;
    paused_ = false;
    quit_ = false;
    // report3d only chooses the answer; nothing here sets up 3D.
    lastOpen_ = options_.report3d ? OpenResult::Opened3d : OpenResult::OpenedNo3d;
    // The thread is created while this call holds mutex_, which threadMain also takes, so its
    // first pump waits until open returns.
    if (options_.streamingThread) {
        thread_ = std::thread([this] { threadMain(); });
    }
    return lastOpen_;
}

bool OpenAlBackend::isOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_;
}

std::string OpenAlBackend::deviceName() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) {
        return std::string();
    }
    const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    return name ? std::string(name) : std::string();
}

bool OpenAlBackend::set3dFactors() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) {
        return false;
    }
    // Clears any earlier error so the final check sees only these two calls.
    alGetError();
    // Distance only just matters and motion never changes the pitch; the
    // speed of sound keeps its default.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(0.0f);
    return alGetError() == AL_NO_ERROR;
}

bool OpenAlBackend::pause() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) {
        return false;
    }
    // A loopback device mixes only when asked, so it needs no device pause.
    if (!options_.loopback) {
        alcGetError(device_);
        alcDevicePauseSOFT(device_);
        if (alcGetError(device_) != ALC_NO_ERROR) {
            return false;
        }
    }
    // paused_ makes channelState and streamState answer Paused, on a loopback device too.
    paused_ = true;
    return true;
}

bool OpenAlBackend::start() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) {
        return false;
    }
    // Resuming is skipped for a device that was never paused.
    if (paused_ && !options_.loopback) {
        alcGetError(device_);
        alcDeviceResumeSOFT(device_);
        if (alcGetError(device_) != ALC_NO_ERROR) {
            return false;
        }
    }
    paused_ = false;
    return true;
}

// quit_ is set under the lock, but the join happens without it: threadMain needs mutex_ to return
// from its wait, so joining while holding the lock would never end. A second close finds no
// joinable thread, and closeLocked does nothing.
void OpenAlBackend::close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    closeLocked();
}

void OpenAlBackend::closeLocked() {
    if (!open_) {
        return;
    }
    // Buffers are detached from their sources before either is deleted, and the context is made
    // non-current before it is destroyed.
    for (auto& entry : streams_) {
        Stream& stream = *entry.second;
        alSourceStop(stream.source);
        alSourcei(stream.source, AL_BUFFER, 0);
        alDeleteSources(1, &stream.source);
        alDeleteBuffers(kStreamBuffers, stream.buffers);
    }
    streams_.clear();
    for (Slot& slot : slots_) {
        alSourceStop(slot.source);
        alSourcei(slot.source, AL_BUFFER, 0);
        alDeleteSources(1, &slot.source);
    }
    slots_.clear();
    for (auto& entry : samples_) {
        alDeleteBuffers(1, &entry.second.buffer);
    }
    // The handle counters are not reset, so handles made after a reopen never repeat earlier ones.
    samples_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
    context_ = nullptr;
    device_ = nullptr;
    open_ = false;
    paused_ = false;
}

// ---- samples and channels ----

SampleHandle OpenAlBackend::loadSample(const std::string& file, int maxPlaybacks, bool use3d) {
    // Decoding happens before the lock is taken, so a long file does not hold up the streaming
    // thread or other calls.
    PcmData pcm;
    if (!loadPcmFile(file, pcm)) {
        return 0;
    }
    // Only mono buffers are positioned; anything but mono or stereo is mixed down too.
    if (use3d || pcm.channels > 2) {
        mixToMono(pcm);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) {
        return 0;
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        return 0;
    }
    ALenum format = pcm.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    // The byte size fits ALsizei: loadPcmFile caps a sample at MAX_SAMPLE_VALUES, 28,800,000
    // values or 57,600,000 bytes.
    alBufferData(buffer, format, pcm.samples.data(),
                 static_cast<ALsizei>(pcm.samples.size() * sizeof(int16_t)), pcm.rate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    // Handles count up and skip 0 on wrap-around, since 0 means no sample.
    SampleHandle handle = ++nextSample_;
    if (handle == 0) {
        handle = ++nextSample_;
    }
    // A maxPlaybacks below 1 is taken as 1.
    samples_[handle] = Sample{buffer, std::max(1, maxPlaybacks)};
    return handle;
}

void OpenAlBackend::freeSample(SampleHandle sample) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = samples_.find(sample);
    if (it == samples_.end()) {
        return;
    }
    // A buffer still attached to a source cannot be deleted.
    for (Slot& slot : slots_) {
        if (slot.inUse && slot.sample == sample) {
            alSourceStop(slot.source);
            releaseSlot(slot);
        }
    }
    alDeleteBuffers(1, &it->second.buffer);
    samples_.erase(it);
}

// A handle finds its slot only while the same playback holds it: a released slot has generation 0,
// and a reused one has a newer generation.
OpenAlBackend::Slot* OpenAlBackend::findSlot(ChannelHandle channel) {
    if (!open_ || channel == 0) {
        return nullptr;
    }
    uint32_t index = slotIndexOf(channel);
    if (index == 0 || index > slots_.size()) {
        return nullptr;
    }
    Slot& slot = slots_[index - 1];
    if (!slot.inUse || slot.generation != generationOf(channel)) {
        return nullptr;
    }
    return &slot;
}

// Detaches the buffer but does not stop the source; callers stop it first where it may still
// sound.
void OpenAlBackend::releaseSlot(Slot& slot) {
    alSourcei(slot.source, AL_BUFFER, 0);
    slot.inUse = false;
    slot.sample = 0;
    slot.generation = 0;
}

// Precondition: sample is in samples_ (otherwise at throws); startPlayback checks this.
int OpenAlBackend::acquireSlot(SampleHandle sample) {
    const Sample& info = samples_.at(sample);
    // Playbacks that have ended give their sources back.
    int playing = 0;
    int victim = -1;
    ALint victimOffset = -1;
    // Among this sample's live playbacks, the victim is the one furthest into its buffer by sample
    // offset, with ties going to the earlier start. With maxPlaybacks 2 and two playing at offsets
    // 1000 and 5000, a third play stops and reuses the one at 5000.
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (!slot.inUse) {
            continue;
        }
        ALint state = AL_STOPPED;
        alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING && state != AL_PAUSED) {
            releaseSlot(slot);
            continue;
        }
        if (slot.sample != sample) {
            continue;
        }
        ++playing;
        ALint offset = 0;
        alGetSourcei(slot.source, AL_SAMPLE_OFFSET, &offset);
        if (offset > victimOffset ||
            (offset == victimOffset && slot.startOrder < slots_[static_cast<size_t>(victim)].startOrder)) {
            victim = static_cast<int>(i);
            victimOffset = offset;
        }
    }
    if (playing >= info.maxPlaybacks && victim >= 0) {
        // The playback that has sounded longest gives way.
        Slot& slot = slots_[static_cast<size_t>(victim)];
        alSourceStop(slot.source);
        releaseSlot(slot);
        return victim;
    }
    // Otherwise a free slot is reused before a new source is made; at kMaxSampleSources slots the
    // play fails with -1.
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].inUse) {
            return static_cast<int>(i);
        }
    }
    if (slots_.size() >= static_cast<size_t>(kMaxSampleSources)) {
        return -1;
    }
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        return -1;
    }
    Slot slot;
    slot.source = source;
    // slots_ only grows; only closeLocked deletes its sources.
    slots_.push_back(slot);
    return static_cast<int>(slots_.size() - 1);
}

ChannelHandle OpenAlBackend::startPlayback(SampleHandle sample, bool relative, Vec3f position,
                                           Vec3f velocity, int volume, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_ || samples_.find(sample) == samples_.end()) {
        return 0;
    }
    int index = acquireSlot(sample);
    if (index < 0) {
        return 0;
    }
    Slot& slot = slots_[static_cast<size_t>(index)];
    ALuint source = slot.source;
    // Every setting is written again, since a reused source keeps those of its last playback, such
    // as a direction from setChannelPosition; stopping first lets the buffer be replaced.
    alGetError();
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(samples_[sample].buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, gainOf(volume));
    alSourcef(source, AL_PITCH, 1.0f);
    alSourcei(source, AL_SOURCE_RELATIVE, relative ? AL_TRUE : AL_FALSE);
    alSource3f(source, AL_POSITION, position.x, position.y, position.z);
    alSource3f(source, AL_VELOCITY, velocity.x, velocity.y, velocity.z);
    alSource3f(source, AL_DIRECTION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_REFERENCE_DISTANCE, kReferenceDistance);
    alSourcef(source, AL_MAX_DISTANCE, kMaxDistance);
    alSourcef(source, AL_ROLLOFF_FACTOR, kRolloff);
    alSourcePlay(source);
    // On failure the slot stays unused with its buffer detached, so the next play can take it.
    if (alGetError() != AL_NO_ERROR) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        return 0;
    }
    slot.inUse = true;
    slot.sample = sample;
    // Generations skip 0 on wrap-around, since 0 is the value a released slot holds.
    slot.generation = ++nextGeneration_;
    if (slot.generation == 0) {
        slot.generation = ++nextGeneration_;
    }
    // startOrder breaks ties between equal offsets in acquireSlot.
    slot.startOrder = ++nextStartOrder_;
    return (static_cast<ChannelHandle>(slot.generation) << 32) | static_cast<ChannelHandle>(index + 1);
}

ChannelHandle OpenAlBackend::playSample(SampleHandle sample, int volume, bool loop) {
    return startPlayback(sample, true, Vec3f{}, Vec3f{}, volume, loop);
}

ChannelHandle OpenAlBackend::playSample3d(SampleHandle sample, Vec3f position, Vec3f velocity, int volume,
                                          bool loop) {
    return startPlayback(sample, false, position, velocity, volume, loop);
}

ChannelState OpenAlBackend::channelState(ChannelHandle channel) {
    std::lock_guard<std::mutex> lock(mutex_);
    Slot* slot = findSlot(channel);
    if (!slot) {
        return ChannelState::Stopped;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(slot->source, AL_SOURCE_STATE, &state);
    // While the device is paused, a playing source reads Paused.
    if (state == AL_PLAYING) {
        return paused_ ? ChannelState::Paused : ChannelState::Playing;
    }
    if (state == AL_PAUSED) {
        return ChannelState::Paused;
    }
    // A stopped or never-started source frees its slot here, so this handle reads Stopped from now
    // on.
    releaseSlot(*slot);
    return ChannelState::Stopped;
}

void OpenAlBackend::stopChannel(ChannelHandle channel) {
    std::lock_guard<std::mutex> lock(mutex_);
    Slot* slot = findSlot(channel);
    if (!slot) {
        return;
    }
    alSourceStop(slot->source);
    releaseSlot(*slot);
}

void OpenAlBackend::setChannelVolume(ChannelHandle channel, int volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Slot* slot = findSlot(channel)) {
        alSourcef(slot->source, AL_GAIN, gainOf(volume));
    }
}

void OpenAlBackend::setChannelPosition(ChannelHandle channel, Vec3f position, Vec3f front, Vec3f velocity) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Slot* slot = findSlot(channel)) {
        alSource3f(slot->source, AL_POSITION, position.x, position.y, position.z);
        alSource3f(slot->source, AL_DIRECTION, front.x, front.y, front.z);
        alSource3f(slot->source, AL_VELOCITY, velocity.x, velocity.y, velocity.z);
    }
}

bool OpenAlBackend::setListener(Vec3f position, Vec3f velocity, Vec3f front, Vec3f top) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) {
        return false;
    }
    if (!isFinite(position) || !isFinite(velocity) || !isFinite(front) || !isFinite(top)) {
        return false;
    }
    float frontLength = length(front);
    float topLength = length(top);
    // Refuses front and top whose cross product is tiny next to their lengths, meaning the sine of
    // their angle is at most 1e-6: front (0,0,-1) with top (0,0,2) is refused.
    if (frontLength <= 0.0f || topLength <= 0.0f ||
        length(cross(front, top)) <= 1e-6f * frontLength * topLength) {
        return false;
    }
    alGetError();
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    alListener3f(AL_VELOCITY, velocity.x, velocity.y, velocity.z);
    ALfloat orientation[6] = {front.x, front.y, front.z, top.x, top.y, top.z};
    alListenerfv(AL_ORIENTATION, orientation);
    return alGetError() == AL_NO_ERROR;
}

// ---- streams ----

StreamHandle OpenAlBackend::createStream(const std::string& file) {
    // As in loadSample, the file is opened and its decoder set up before the lock is taken.
    std::unique_ptr<StreamDecoder> decoder = openStreamDecoder(file);
    if (!decoder) {
        return 0;
    }
    auto stream = std::make_unique<Stream>();
    // At 44100 Hz a buffer holds 11025 frames, and scratch holds 22050 values for stereo.
    stream->bufferFrames = std::max(1, decoder->rate() / 4);  // a quarter of a second each
    stream->scratch.resize(static_cast<size_t>(stream->bufferFrames) *
                           static_cast<size_t>(decoder->channels()));
    stream->decoder = std::move(decoder);

    std::lock_guard<std::mutex> lock(mutex_);
    // A failure from here drops the unique_ptr, which frees the decoder; nothing enters streams_.
    if (!open_) {
        return 0;
    }
    alGetError();
    alGenSources(1, &stream->source);
    if (alGetError() != AL_NO_ERROR) {
        return 0;
    }
    alGenBuffers(kStreamBuffers, stream->buffers);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &stream->source);
        return 0;
    }
    // Music plays at the listener with no distance attenuation. AL_LOOPING stays off because
    // queueNext loops by rewinding the decoder.
    alSourcei(stream->source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(stream->source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(stream->source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(stream->source, AL_LOOPING, AL_FALSE);
    stream->freeBuffers.assign(stream->buffers, stream->buffers + kStreamBuffers);
    StreamHandle handle = ++nextStream_;
    if (handle == 0) {
        handle = ++nextStream_;
    }
    streams_[handle] = std::move(stream);
    return handle;
}

OpenAlBackend::Stream* OpenAlBackend::findStream(StreamHandle stream) {
    auto it = streams_.find(stream);
    return it == streams_.end() ? nullptr : it->second.get();
}

// Stopping and then setting AL_BUFFER to 0 empties the source's queue, so every buffer is free
// again; the decoder's position and decoderDone are left to the caller.
void OpenAlBackend::resetStream(Stream& stream) {
    alSourceStop(stream.source);
    alSourcei(stream.source, AL_BUFFER, 0);
    stream.queued.clear();
    stream.freeBuffers.assign(stream.buffers, stream.buffers + kStreamBuffers);
    stream.active = false;
}

long OpenAlBackend::readChunk(Stream& stream) {
    StreamDecoder& decoder = *stream.decoder;
    const long channels = decoder.channels();
    long total = 0;
    // A decoder may answer fewer frames than asked, so reading repeats until the chunk is full or
    // it answers 0; a short chunk therefore means the end of the file.
    while (total < stream.bufferFrames) {
        long got = decoder.read(stream.scratch.data() + total * channels, stream.bufferFrames - total);
        if (got <= 0) {
            break;
        }
        total += got;
    }
    return total;
}

// With buffers still queued, the last one carries the pass end, and its syncs run once the pump
// unqueues it; with none queued, the end is counted now.
void OpenAlBackend::markPassEnd(Stream& stream, int& ends) {
    if (!stream.queued.empty()) {
        stream.queued.back().endsPass = true;
    } else {
        ++ends;  // everything of the pass has already played
    }
}

// Queues at most one chunk and answers false when the decoder is done, no buffer is free or
// nothing more can be read. passFrames counts the current pass's frames and is 0 only before its
// first chunk.
bool OpenAlBackend::queueNext(Stream& stream, int& ends) {
    if (stream.decoderDone || stream.freeBuffers.empty()) {
        return false;
    }
    long frames = readChunk(stream);
    if (frames == 0) {
        // The pass ended exactly at the end of the previous buffer.
        if (stream.passFrames > 0) {
            markPassEnd(stream, ends);
        }
        // A pass with no frames ends the stream even when looping, or an empty file would rewind
        // forever; a failed rewind also ends it.
        if (!stream.loop || stream.passFrames == 0 || !stream.decoder->rewind()) {
            stream.decoderDone = true;
            return false;
        }
        stream.passFrames = 0;
        frames = readChunk(stream);
        if (frames == 0) {
            stream.decoderDone = true;
            return false;
        }
    }
    stream.passFrames += frames;
    // Streams open with one or two channels only.
    const int channels = stream.decoder->channels();
    const ALenum format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    const size_t sampleCount = static_cast<size_t>(frames) * static_cast<size_t>(channels);
    ALuint buffer = stream.freeBuffers.back();
    stream.freeBuffers.pop_back();
    alBufferData(buffer, format, stream.scratch.data(), static_cast<ALsizei>(sampleCount * sizeof(int16_t)),
                 stream.decoder->rate());
    alSourceQueueBuffers(stream.source, 1, &buffer);
    // A short chunk ends the pass. At 11025 frames per buffer, a 30000-frame file queues 11025,
    // 11025 and 7950, with the last marked; a 22050-frame file fills two buffers, and the next
    // call's empty read finds its end.
    bool endsPass = frames < stream.bufferFrames;
    stream.queued.push_back(Queued{buffer, endsPass});
    if (endsPass) {
        if (stream.loop && stream.decoder->rewind()) {
            stream.passFrames = 0;
        } else {
            stream.decoderDone = true;
        }
    }
    return true;
}

bool OpenAlBackend::playStream(StreamHandle handle, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    Stream* stream = findStream(handle);
    if (!stream) {
        return false;
    }
    resetStream(*stream);
    stream->loop = loop;
    stream->decoderDone = false;
    stream->passFrames = 0;
    if (!stream->decoder->rewind()) {
        return false;
    }
    // ends cannot grow while filling: the queue was just emptied and passFrames is 0, so the first
    // empty read marks nothing, and later pass ends mark a queued buffer.
    int ends = 0;
    while (queueNext(*stream, ends)) {
    }
    // A file that yields no frame answers false and leaves the stream stopped.
    if (stream->queued.empty()) {
        return false;
    }
    alSourcePlay(stream->source);
    stream->active = true;
    // Wakes the streaming thread so it pumps as soon as the lock is free.
    wake_.notify_all();
    return true;
}

void OpenAlBackend::addEndSync(StreamHandle handle, SyncProc proc, void* user) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Stream* stream = findStream(handle)) {
        // Procedures accumulate, so one added twice runs twice per pass end.
        stream->syncs.emplace_back(proc, user);
    }
}

void OpenAlBackend::stopStream(StreamHandle handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Stream* stream = findStream(handle)) {
        resetStream(*stream);
        // decoderDone keeps a later pump from refilling; resetStream has already cleared active,
        // so no end sync runs.
        stream->decoderDone = true;
    }
}

ChannelState OpenAlBackend::streamState(StreamHandle handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    Stream* stream = findStream(handle);
    // Reads the active flag rather than the AL source, which may stop briefly while starved.
    if (!stream || !stream->active) {
        return ChannelState::Stopped;
    }
    return paused_ ? ChannelState::Paused : ChannelState::Playing;
}

void OpenAlBackend::setStreamVolume(StreamHandle handle, int volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Stream* stream = findStream(handle)) {
        alSourcef(stream->source, AL_GAIN, gainOf(volume));
    }
}

void OpenAlBackend::freeStream(StreamHandle handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = streams_.find(handle);
    if (it == streams_.end()) {
        return;
    }
    Stream& stream = *it->second;
    // The lock keeps this from overlapping pumpLocked, which runs the syncs under it.
    resetStream(stream);
    alDeleteSources(1, &stream.source);
    alDeleteBuffers(kStreamBuffers, stream.buffers);
    streams_.erase(it);
}

void OpenAlBackend::pumpLocked() {
    if (!open_) {
        return;
    }
    for (auto& entry : streams_) {
        Stream& stream = *entry.second;
        if (!stream.active) {
            continue;
        }
        int ends = 0;
        ALint processed = 0;
        alGetSourcei(stream.source, AL_BUFFERS_PROCESSED, &processed);
        // Processed buffers are unqueued in order, and each one that ends a pass adds a round of
        // end syncs.
        for (; processed > 0 && !stream.queued.empty(); --processed) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(stream.source, 1, &buffer);
            Queued done = stream.queued.front();
            stream.queued.pop_front();
            if (done.endsPass) {
                ++ends;
            }
            stream.freeBuffers.push_back(buffer);
        }
        while (queueNext(stream, ends)) {
        }
        ALint state = AL_STOPPED;
        alGetSourcei(stream.source, AL_SOURCE_STATE, &state);
        if (stream.queued.empty() && stream.decoderDone) {
            // Every buffer has played: the stream reads stopped before its
            // end syncs run, whatever the source reports this instant.
            stream.active = false;
        } else if (state != AL_PLAYING && state != AL_PAUSED && !stream.queued.empty()) {
            alSourcePlay(stream.source);  // starved while the decoder fell behind
        }
        // The procedures run under the lock, so freeStream never races one.
        for (int i = 0; i < ends; ++i) {
            // Each pass end runs every sync once: if two passes of a short looping file finish in
            // one pump, they run twice. Because mutex_ is held, a sync that called into the
            // backend would lock it a second time on this thread.
            for (auto& sync : stream.syncs) {
                sync.first(entry.first, sync.second);
            }
        }
    }
}

// Refills without the thread, for a backend opened with streamingThread off.
void OpenAlBackend::pump() {
    std::lock_guard<std::mutex> lock(mutex_);
    pumpLocked();
}

void OpenAlBackend::threadMain() {
    // The lock is held except while waiting: wait_for releases it and returns on a notify from
    // playStream or close, or after kPumpInterval.
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_) {
        pumpLocked();
        wake_.wait_for(lock, kPumpInterval);
    }
}

// frames counts stereo frames of two values each, as set in open; anything but an open loopback
// device gives silence.
void OpenAlBackend::render(int16_t* out, int frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_ || !options_.loopback) {
        std::fill(out, out + static_cast<size_t>(frames) * 2, int16_t{0});
        return;
    }
    alcRenderSamplesSOFT(device_, out, frames);
}

// Counts only sample sources in AL_PLAYING; streams are not included.
int OpenAlBackend::playingSourceCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    int count = 0;
    for (const Slot& slot : slots_) {
        ALint state = AL_STOPPED;
        alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) {
            ++count;
        }
    }
    return count;
}

// -1 marks an unknown handle, distinct from any real gain of 0 to 1.
float OpenAlBackend::channelGain(ChannelHandle channel) {
    std::lock_guard<std::mutex> lock(mutex_);
    float gain = -1.0f;
    if (Slot* slot = findSlot(channel)) {
        alGetSourcef(slot->source, AL_GAIN, &gain);
    }
    return gain;
}

float OpenAlBackend::streamGain(StreamHandle handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    float gain = -1.0f;
    if (Stream* stream = findStream(handle)) {
        alGetSourcef(stream->source, AL_GAIN, &gain);
    }
    return gain;
}

}  // namespace audioplatform

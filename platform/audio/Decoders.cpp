/*
 * Turns sound files into signed 16-bit interleaved samples. loadPcmFile decodes a whole file
 * through libsndfile for a sample, and openStreamDecoder hands out an mpg123 or libsndfile
 * StreamDecoder for music that is read chunk by chunk. Each input struct owns the descriptor it
 * opened and closes it in its destructor along with the library handle, so every early return
 * frees what was opened.
 */
#include "platform/audio/Decoders.h"

#include <mpg123.h>
#include <sndfile.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "platform/RegularFile.h"

namespace audioplatform {

namespace {

// A libsndfile handle on a descriptor of our own; both are closed together.
struct SndfileInput {
    SNDFILE* file = nullptr;
    int fd = -1;
    SF_INFO info{};

    explicit SndfileInput(const std::string& name) {
        fd = openRegularFile(name);
        // SF_FALSE tells sf_open_fd not to close fd, so the destructor's ::close is its only
        // close; a negative fd leaves file null, which callers test.
        if (fd >= 0) file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
    }
    ~SndfileInput() {
        if (file) sf_close(file);
        if (fd >= 0) ::close(fd);
    }
    SndfileInput(const SndfileInput&) = delete;
    SndfileInput& operator=(const SndfileInput&) = delete;
};

// An mpg123 handle on a descriptor of our own; mpg123 does not close it.
struct Mpg123Input {
    mpg123_handle* handle = nullptr;
    int fd = -1;
    // Set only after mpg123_open_fd succeeded, so the destructor calls mpg123_close only on a
    // handle that has something open.
    bool opened = false;

    ~Mpg123Input() {
        if (handle) {
            if (opened) mpg123_close(handle);
            mpg123_delete(handle);
        }
        if (fd >= 0) ::close(fd);
    }
    Mpg123Input() = default;
    Mpg123Input(const Mpg123Input&) = delete;
    Mpg123Input& operator=(const Mpg123Input&) = delete;
};

// Both stream openers share this check: for example, 6 channels or a rate of 0 are refused.
bool streamFormatAccepted(long channels, long rate) {
    return channels >= 1 && channels <= MAX_STREAM_CHANNELS && rate >= 1 && rate <= MAX_STREAM_RATE;
}

class SndfileDecoder : public StreamDecoder {
public:
    explicit SndfileDecoder(std::unique_ptr<SndfileInput> input) : input_(std::move(input)) {}

    int channels() const override { return input_->info.channels; }
    int rate() const override { return input_->info.samplerate; }
    long read(int16_t* out, long frames) override {
        sf_count_t got = sf_readf_short(input_->file, out, frames);
        return got > 0 ? static_cast<long>(got) : 0;
    }
    bool rewind() override { return sf_seek(input_->file, 0, SEEK_SET) == 0; }

private:
    std::unique_ptr<SndfileInput> input_;
};

class Mpg123Decoder : public StreamDecoder {
public:
    Mpg123Decoder(std::unique_ptr<Mpg123Input> input, int channels, long rate)
        : input_(std::move(input)), channels_(channels), rate_(rate) {}

    int channels() const override { return channels_; }
    int rate() const override { return static_cast<int>(rate_); }
    long read(int16_t* out, long frames) override {
        // mpg123 counts bytes, not frames: a stereo frame is 4 bytes, so 1000 frames ask for 4000
        // bytes, and the loop runs until they are in or the decoder stops.
        const size_t frameBytes = static_cast<size_t>(channels_) * sizeof(int16_t);
        unsigned char* dest = reinterpret_cast<unsigned char*>(out);
        size_t wanted = static_cast<size_t>(frames) * frameBytes;
        size_t total = 0;
        while (total < wanted) {
            size_t done = 0;
            int result = mpg123_read(input_->handle, dest + total, wanted - total, &done);
            total += done;
            // A new format is not an end: openMpg123 fixed the output to one format, so reading
            // carries on.
            if (result == MPG123_NEW_FORMAT) {
                continue;
            }
            if (result != MPG123_OK) {
                break;
            }
            if (done == 0) {
                break;
            }
        }
        // The division drops a trailing partial frame: 4003 stereo bytes answer 1000 frames.
        return static_cast<long>(total / frameBytes);
    }
    bool rewind() override { return mpg123_seek(input_->handle, 0, SEEK_SET) >= 0; }

private:
    std::unique_ptr<Mpg123Input> input_;
    int channels_;
    long rate_;
};

bool mpg123Ready() {
    // mpg123_init runs once per process, even when threads open MP3 streams at once; a failure is
    // remembered and every later open answers nullptr.
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = mpg123_init() == MPG123_OK; });
    return ready;
}

std::unique_ptr<StreamDecoder> openMpg123(const std::string& file) {
    if (!mpg123Ready()) {
        return nullptr;
    }
    auto input = std::make_unique<Mpg123Input>();
    input->fd = openRegularFile(file);
    if (input->fd < 0) {
        return nullptr;
    }
    int error = MPG123_OK;
    input->handle = mpg123_new(nullptr, &error);
    if (!input->handle) {
        return nullptr;
    }
    mpg123_param(input->handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    if (mpg123_open_fd(input->handle, input->fd) != MPG123_OK) {
        return nullptr;
    }
    input->opened = true;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(input->handle, &rate, &channels, &encoding) != MPG123_OK ||
        !streamFormatAccepted(channels, rate)) {
        return nullptr;
    }
    // Fix the output to what the file starts with, as signed 16-bit samples.
    mpg123_format_none(input->handle);
    // With only this one format allowed, each frame is channels x 2 bytes, which
    // Mpg123Decoder::read relies on.
    if (mpg123_format(input->handle, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK) {
        return nullptr;
    }
    return std::make_unique<Mpg123Decoder>(std::move(input), channels, rate);
}

std::unique_ptr<StreamDecoder> openSndfile(const std::string& file) {
    auto input = std::make_unique<SndfileInput>(file);
    if (!input->file || !streamFormatAccepted(input->info.channels, input->info.samplerate)) {
        return nullptr;
    }
    return std::make_unique<SndfileDecoder>(std::move(input));
}

}  // namespace

bool loadPcmFile(const std::string& file, PcmData& out, size_t maxValues) {
    // out is emptied first, so a false answer never leaves a partial decode behind.
    out = PcmData();
    SndfileInput input(file);
    const int channels = input.info.channels;
    if (!input.file || channels <= 0 || input.info.samplerate <= 0) {
        return false;
    }
    // The length a file declares may be missing or false: blocks are read
    // until the decoder has no more, within the budget.
    const size_t blockFrames = std::max<size_t>(1, 65536 / static_cast<size_t>(channels));
    std::vector<int16_t> block(blockFrames * static_cast<size_t>(channels));
    for (;;) {
        sf_count_t got = sf_readf_short(input.file, block.data(), static_cast<sf_count_t>(blockFrames));
        if (got <= 0) {
            break;
        }
        const size_t values = static_cast<size_t>(got) * static_cast<size_t>(channels);
        // Over the budget the whole decode is dropped rather than cut short: maxValues + 1 values
        // answer false with out empty.
        if (out.samples.size() + values > maxValues) {
            out = PcmData();
            return false;
        }
        out.samples.insert(out.samples.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(values));
    }
    if (out.samples.empty()) {
        return false;
    }
    out.samples.shrink_to_fit();
    out.channels = channels;
    out.rate = input.info.samplerate;
    return true;
}

void mixToMono(PcmData& pcm) {
    if (pcm.channels <= 1) {
        return;
    }
    const size_t channels = static_cast<size_t>(pcm.channels);
    const size_t frames = pcm.samples.size() / channels;
    // The mix works in place: frame f's average goes to index f, never past f x channels, so no
    // value is overwritten before it is read.
    for (size_t f = 0; f < frames; ++f) {
        long sum = 0;
        for (size_t c = 0; c < channels; ++c) {
            sum += pcm.samples[f * channels + c];
        }
        // Division truncates toward zero: stereo values 3 and -6 sum to -3 and give -1.
        pcm.samples[f] = static_cast<int16_t>(sum / static_cast<long>(channels));
    }
    pcm.samples.resize(frames);
    pcm.channels = 1;
}

std::unique_ptr<StreamDecoder> openStreamDecoder(const std::string& file) {
    // The choice rests only on "mp3" appearing anywhere in the whole string, directory included.
    if (file.find("mp3") != std::string::npos) {
        return openMpg123(file);
    }
    return openSndfile(file);
}

}  // namespace audioplatform

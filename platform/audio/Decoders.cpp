#include "platform/audio/Decoders.h"

#include <mpg123.h>
#include <sndfile.h>

#include <cstdio>
#include <mutex>

namespace audioplatform {

namespace {

class SndfileDecoder : public StreamDecoder {
public:
    SndfileDecoder(SNDFILE* file, const SF_INFO& info) : file_(file), info_(info) {}
    ~SndfileDecoder() override { sf_close(file_); }
    SndfileDecoder(const SndfileDecoder&) = delete;
    SndfileDecoder& operator=(const SndfileDecoder&) = delete;

    int channels() const override { return info_.channels; }
    int rate() const override { return info_.samplerate; }
    long read(int16_t* out, long frames) override {
        sf_count_t got = sf_readf_short(file_, out, frames);
        return got > 0 ? static_cast<long>(got) : 0;
    }
    bool rewind() override { return sf_seek(file_, 0, SEEK_SET) == 0; }

private:
    SNDFILE* file_;
    SF_INFO info_;
};

class Mpg123Decoder : public StreamDecoder {
public:
    Mpg123Decoder(mpg123_handle* handle, int channels, long rate)
        : handle_(handle), channels_(channels), rate_(rate) {}
    ~Mpg123Decoder() override {
        mpg123_close(handle_);
        mpg123_delete(handle_);
    }
    Mpg123Decoder(const Mpg123Decoder&) = delete;
    Mpg123Decoder& operator=(const Mpg123Decoder&) = delete;

    int channels() const override { return channels_; }
    int rate() const override { return static_cast<int>(rate_); }
    long read(int16_t* out, long frames) override {
        const size_t frameBytes = static_cast<size_t>(channels_) * sizeof(int16_t);
        unsigned char* dest = reinterpret_cast<unsigned char*>(out);
        size_t wanted = static_cast<size_t>(frames) * frameBytes;
        size_t total = 0;
        while (total < wanted) {
            size_t done = 0;
            int result = mpg123_read(handle_, dest + total, wanted - total, &done);
            total += done;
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
        return static_cast<long>(total / frameBytes);
    }
    bool rewind() override { return mpg123_seek(handle_, 0, SEEK_SET) >= 0; }

private:
    mpg123_handle* handle_;
    int channels_;
    long rate_;
};

bool mpg123Ready() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = mpg123_init() == MPG123_OK; });
    return ready;
}

std::unique_ptr<StreamDecoder> openMpg123(const std::string& file) {
    if (!mpg123Ready()) {
        return nullptr;
    }
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (!handle) {
        return nullptr;
    }
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_open(handle, file.c_str()) != MPG123_OK ||
        mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
        channels <= 0) {
        mpg123_delete(handle);
        return nullptr;
    }
    // Fix the output to what the file starts with, as signed 16-bit samples.
    mpg123_format_none(handle);
    if (mpg123_format(handle, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK) {
        mpg123_close(handle);
        mpg123_delete(handle);
        return nullptr;
    }
    return std::make_unique<Mpg123Decoder>(handle, channels, rate);
}

std::unique_ptr<StreamDecoder> openSndfile(const std::string& file) {
    SF_INFO info{};
    SNDFILE* handle = sf_open(file.c_str(), SFM_READ, &info);
    if (!handle) {
        return nullptr;
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        sf_close(handle);
        return nullptr;
    }
    return std::make_unique<SndfileDecoder>(handle, info);
}

}  // namespace

bool loadPcmFile(const std::string& file, PcmData& out) {
    SF_INFO info{};
    SNDFILE* handle = sf_open(file.c_str(), SFM_READ, &info);
    if (!handle) {
        return false;
    }
    bool ok = info.channels > 0 && info.samplerate > 0 && info.frames > 0;
    if (ok) {
        out.channels = info.channels;
        out.rate = info.samplerate;
        out.samples.assign(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels), 0);
        sf_count_t got = sf_readf_short(handle, out.samples.data(), info.frames);
        if (got <= 0) {
            ok = false;
        } else {
            out.samples.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));
        }
    }
    sf_close(handle);
    return ok;
}

void mixToMono(PcmData& pcm) {
    if (pcm.channels <= 1) {
        return;
    }
    const size_t channels = static_cast<size_t>(pcm.channels);
    const size_t frames = pcm.samples.size() / channels;
    for (size_t f = 0; f < frames; ++f) {
        long sum = 0;
        for (size_t c = 0; c < channels; ++c) {
            sum += pcm.samples[f * channels + c];
        }
        pcm.samples[f] = static_cast<int16_t>(sum / static_cast<long>(channels));
    }
    pcm.samples.resize(frames);
    pcm.channels = 1;
}

std::unique_ptr<StreamDecoder> openStreamDecoder(const std::string& file) {
    if (file.find("mp3") != std::string::npos) {
        return openMpg123(file);
    }
    return openSndfile(file);
}

}  // namespace audioplatform

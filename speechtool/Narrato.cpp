#include "speechtool/Narrato.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "core/SafeWrite.h"

namespace narrato {

namespace {

// The status the tool reports beside the engine's own when no voice can be made.
constexpr long long VOICE_CLASS_NOT_REGISTERED = -2147221164LL;

void printUsage(const std::vector<std::string>& args, std::ostream& out) {
    out << "Usage: narrato file.wav \"text to speak\"\n\n"
        << "  narrato takes 2 arguments:\n"
        << "    File name and text-to-speak.\n"
        << "    If text-to-speak consists of multiple words, it must be in quotes(\"\")\n"
        << "      Like this\n  C:> narrato.exe file.wav \"hello there.  Have a nice day\"\n\n"
        << "  You entered " << args.size() << " parameters: \n";
    for (std::size_t i = 0; i < args.size(); ++i) out << (i + 1) << ": " << args[i] << "\n";
    out.flush();
}

// libsndfile writes the WAV through these calls into the output stream; the
// header is patched at the end by seeking back.
struct StreamTarget {
    std::ostream* out;
    sf_count_t length;
};

sf_count_t streamLength(void* user) {
    return static_cast<StreamTarget*>(user)->length;
}

sf_count_t streamTell(void* user) {
    try {
        auto pos = static_cast<StreamTarget*>(user)->out->tellp();
        return pos < 0 ? -1 : static_cast<sf_count_t>(pos);
    } catch (...) {
        return -1;
    }
}

sf_count_t streamSeek(sf_count_t offset, int whence, void* user) {
    auto* target = static_cast<StreamTarget*>(user);
    try {
        sf_count_t base = 0;
        if (whence == SEEK_CUR) {
            base = streamTell(user);
            if (base < 0) return -1;
        } else if (whence == SEEK_END) {
            base = target->length;
        }
        sf_count_t pos = base + offset;
        if (pos < 0) return -1;
        target->out->seekp(static_cast<std::streamoff>(pos));
        return *target->out ? pos : -1;
    } catch (...) {
        return -1;
    }
}

sf_count_t streamRead(void*, sf_count_t, void*) {
    return 0;
}

sf_count_t streamWrite(const void* data, sf_count_t count, void* user) {
    auto* target = static_cast<StreamTarget*>(user);
    try {
        target->out->write(static_cast<const char*>(data), static_cast<std::streamsize>(count));
        if (!*target->out) return 0;
        sf_count_t pos = streamTell(user);
        if (pos > target->length) target->length = pos;
        return count;
    } catch (...) {
        return 0;
    }
}

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// Binds a WAV writer to the stream, then speaks the text into it. Any failure
// marks the stream failed, so the file is not put in place.
void speakInto(std::ostream& out, const std::string& text, SpeechEngine& engine) {
    StreamTarget target{&out, 0};
    SF_VIRTUAL_IO io{streamLength, streamSeek, streamRead, streamWrite, streamTell};
    SF_INFO info{};
    info.samplerate = OUTPUT_RATE;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    std::unique_ptr<SNDFILE, SndfileCloser> wav(sf_open_virtual(&io, SFM_WRITE, &info, &target));
    if (!wav) {
        out.setstate(std::ios::failbit);
        return;
    }

    // Whatever the engine delivers is kept, also when it stops early.
    std::vector<short> samples;
    engine.speak(text, [&samples](const short* data, std::size_t count) {
        samples.insert(samples.end(), data, data + count);
    });
    int rate = engine.sampleRate();
    if (rate != OUTPUT_RATE) samples = resample(samples, rate, OUTPUT_RATE);

    bool ok = true;
    if (!samples.empty()) {
        sf_count_t count = static_cast<sf_count_t>(samples.size());
        ok = sf_writef_short(wav.get(), samples.data(), count) == count;
    }
    if (sf_close(wav.release()) != 0) ok = false;
    if (!ok) out.setstate(std::ios::failbit);
}

}  // namespace

std::vector<short> resample(const std::vector<short>& in, int fromRate, int toRate) {
    if (fromRate <= 0 || toRate <= 0 || fromRate == toRate || in.empty()) return in;
    std::size_t outCount = static_cast<std::size_t>(static_cast<std::uint64_t>(in.size()) * toRate / fromRate);
    std::vector<short> out(outCount);
    double step = static_cast<double>(fromRate) / toRate;
    for (std::size_t i = 0; i < outCount; ++i) {
        double pos = i * step;
        std::size_t i0 = static_cast<std::size_t>(pos);
        std::size_t i1 = std::min(i0 + 1, in.size() - 1);
        double frac = pos - static_cast<double>(i0);
        double value = in[i0] * (1.0 - frac) + in[i1] * frac;
        out[i] = static_cast<short>(std::clamp(std::lround(value), -32768L, 32767L));
    }
    return out;
}

int run(const std::vector<std::string>& args, SpeechEngine& engine, const Sleeper& sleep, std::ostream& out) {
    if (args.size() != 2) {
        printUsage(args, out);
        sleep(std::chrono::milliseconds(10000));
        return -1;
    }
    if (!engine.start()) return 0;

    int status = engine.selectVoice();
    if (status != 0) {
        out << "hr=" << status << " " << VOICE_CLASS_NOT_REGISTERED << "\n";
        out.flush();
        return 1;
    }

    // The file is bound before anything is spoken, and appears under its
    // name only once it is complete. A file that cannot be made is not
    // reported: the game only looks for the file.
    safeWriteFile(args[0], [&](std::ostream& wav) { speakInto(wav, args[1], engine); });
    return 1;
}

}  // namespace narrato

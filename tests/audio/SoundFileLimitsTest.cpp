#include <gtest/gtest.h>

#include <sndfile.h>
#include <sys/resource.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/audio/Decoders.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TestSupport.h"

// Sound files whose headers lie: samples are decoded to the decoder's end
// whatever length they declare, within a budget; music streams open only
// with 1 or 2 channels at up to 192 kHz.

namespace {

using audioplatform::loadPcmFile;
using audioplatform::openStreamDecoder;
using audioplatform::PcmData;
using audiotest::writeTone;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

void putLe32(std::string& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Offset of a RIFF chunk's header ("fmt ", "data").
size_t wavChunk(const std::string& bytes, const char* id) {
    size_t at = bytes.find(id, 12);
    if (at == std::string::npos) throw std::runtime_error(std::string("no chunk ") + id);
    return at;
}

// The data chunk (and the RIFF size) declare dataBytes.
void declareWavData(const std::string& path, uint32_t dataBytes) {
    std::string bytes = readFile(path);
    size_t data = wavChunk(bytes, "data");
    putLe32(bytes, data + 4, dataBytes);
    putLe32(bytes, 4, static_cast<uint32_t>(data) + dataBytes);  // everything after the RIFF header
    writeFile(path, bytes);
}

// The format chunk declares rate (and the matching byte rate).
void declareWavRate(const std::string& path, uint32_t rate) {
    std::string bytes = readFile(path);
    size_t fmt = wavChunk(bytes, "fmt ");
    unsigned blockAlign = static_cast<unsigned char>(bytes[fmt + 20]) | static_cast<unsigned char>(bytes[fmt + 21]) << 8;
    putLe32(bytes, fmt + 12, rate);
    putLe32(bytes, fmt + 16, rate * blockAlign);
    writeFile(path, bytes);
}

// The FLAC stream information declares total frames (0: unknown). The 36-bit
// count sits in the low nibble of byte 13 and bytes 14 to 17 of the block,
// which follows "fLaC" and a 4-byte block header.
void declareFlacFrames(const std::string& path, uint64_t total) {
    std::string bytes = readFile(path);
    if (bytes.compare(0, 4, "fLaC") != 0 || (bytes[4] & 0x7F) != 0) throw std::runtime_error("no stream info");
    const size_t info = 8;
    bytes[info + 13] = static_cast<char>((bytes[info + 13] & 0xF0) | ((total >> 32) & 0x0F));
    for (int i = 0; i < 4; ++i) bytes[info + 14 + i] = static_cast<char>((total >> (24 - 8 * i)) & 0xFF);
    writeFile(path, bytes);
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(SoundFileLimits, SamplesAreDecodedToTheirEndWhateverTheyDeclare) {
    TempDir dir;
    const int rate = 22050;
    const long frames = 6615;  // 0.3 s: 13 kB of mono 16-bit
    struct Case {
        const char* name;
        int format;
        uint64_t declared;  // frames
    } cases[] = {
        {"FLAC of unknown length", SF_FORMAT_FLAC, 0},
        {"FLAC declaring 2^30 frames", SF_FORMAT_FLAC, uint64_t(1) << 30},
        {"FLAC declaring 2^35 frames", SF_FORMAT_FLAC, uint64_t(1) << 35},
        {"WAV declaring 2^30 frames in 13 kB", SF_FORMAT_WAV, uint64_t(1) << 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.file(c.format == SF_FORMAT_FLAC ? "tone.flac" : "tone.wav");
        writeTone(file, double(frames) / rate, 1, rate, 440.0, c.format);
        if (c.format == SF_FORMAT_FLAC) declareFlacFrames(file, c.declared);
        else declareWavData(file, static_cast<uint32_t>(c.declared * 2));
        const long before = peakKilobytes();
        PcmData pcm;
        ASSERT_TRUE(loadPcmFile(file, pcm));
        EXPECT_LT(peakKilobytes() - before, 256 * 1024) << "nothing is sized from the declaration";
        EXPECT_EQ(pcm.samples.size(), size_t(frames));
        EXPECT_EQ(pcm.channels, 1);
        EXPECT_EQ(pcm.rate, rate);
        EXPECT_NE(pcm.samples[frames / 2], 0) << "the tone itself came through";
    }
}

TEST(SoundFileLimits, SamplesOverTheBudgetAreRefused) {
    TempDir dir;
    struct Case {
        int channels;
        size_t values;  // frames x channels in the file
    } cases[] = {{1, 11025}, {3, 33075}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        writeTone(dir.file("tone.wav"), 0.5, c.channels, 22050);
        PcmData pcm;
        EXPECT_FALSE(loadPcmFile(dir.file("tone.wav"), pcm, c.values - 1));
        EXPECT_TRUE(pcm.samples.empty());
        EXPECT_TRUE(loadPcmFile(dir.file("tone.wav"), pcm, c.values));
        EXPECT_EQ(pcm.samples.size(), c.values);
    }
    EXPECT_EQ(audioplatform::MAX_SAMPLE_VALUES, size_t(5) * 60 * 48000 * 2);
}

TEST(SoundFileLimits, StreamsOpenWithOneOrTwoChannelsUpTo192kHz) {
    TempDir dir;
    struct Case {
        const char* name;
        int channels;
        int rate;
        uint32_t declaredRate;  // 0: as written
        bool opens;
    } cases[] = {
        {"mono", 1, 22050, 0, true},
        {"stereo at 192 kHz", 2, 192000, 0, true},
        {"three channels", 3, 22050, 0, false},
        {"64 channels", 64, 8000, 0, false},
        {"1,024 channels", 1024, 8000, 0, false},
        {"stereo at 192,001 Hz", 2, 192001, 0, false},
        {"1,024 channels at 2^31 Hz", 1024, 8000, 0x80000000u, false},
        {"stereo at 2^31 - 1 Hz", 2, 8000, 0x7FFFFFFFu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.file("theme.wav");
        writeTone(file, 0.01, c.channels, c.rate);
        if (c.declaredRate) declareWavRate(file, c.declaredRate);
        auto decoder = openStreamDecoder(file);
        EXPECT_EQ(decoder != nullptr, c.opens);
        if (decoder) {
            EXPECT_EQ(decoder->channels(), c.channels);
            EXPECT_EQ(decoder->rate(), c.rate);
        }
    }
}

}  // namespace

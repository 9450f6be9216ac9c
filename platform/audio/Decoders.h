#pragma once

// Reading sound files into signed 16-bit interleaved samples: whole samples
// through libsndfile, music streams through libmpg123 (MP3) or libsndfile.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audioplatform {

struct PcmData {
    std::vector<int16_t> samples;  // interleaved
    int channels = 0;
    int rate = 0;
};

// The longest sample kept in memory, in 16-bit values (frames x channels):
// five minutes of 48 kHz stereo, about 55 MiB.
constexpr size_t MAX_SAMPLE_VALUES = size_t(5) * 60 * 48000 * 2;

// Decodes the whole file, block by block until the decoder's end, whatever
// length its header declares. False when the file is not a regular file,
// cannot be decoded, holds no frames or holds more than maxValues.
bool loadPcmFile(const std::string& file, PcmData& out, size_t maxValues = MAX_SAMPLE_VALUES);

// Averages every frame's channels into one.
void mixToMono(PcmData& pcm);

class StreamDecoder {
public:
    virtual ~StreamDecoder() = default;
    virtual int channels() const = 0;
    virtual int rate() const = 0;
    // Up to frames frames; fewer only at the end of the file (0 at the end or on an error).
    virtual long read(int16_t* out, long frames) = 0;
    virtual bool rewind() = 0;
};

// The formats a music stream plays.
constexpr int MAX_STREAM_CHANNELS = 2;
constexpr int MAX_STREAM_RATE = 192000;

// MP3 through libmpg123 when the name contains "mp3", else libsndfile.
// nullptr when the file is not a regular file, cannot be opened or decoded,
// or has other than 1 or 2 channels or a rate outside 1 to 192,000 Hz.
std::unique_ptr<StreamDecoder> openStreamDecoder(const std::string& file);

}  // namespace audioplatform

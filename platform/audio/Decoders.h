#pragma once

// Reading sound files into signed 16-bit interleaved samples: whole samples
// through libsndfile, music streams through libmpg123 (MP3) or libsndfile.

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

// False when the file cannot be opened or holds no frames.
bool loadPcmFile(const std::string& file, PcmData& out);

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

// MP3 through libmpg123 when the name contains "mp3", else libsndfile.
// nullptr when the file cannot be opened or decoded.
std::unique_ptr<StreamDecoder> openStreamDecoder(const std::string& file);

}  // namespace audioplatform

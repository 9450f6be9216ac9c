#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

extern "C" {
struct AVCodec;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
}

// One encoded stream written into a container file through FFmpeg, for the
// test programs and the demo-data generators. Every failure throws
// std::runtime_error naming the step.
namespace avwrite {

// An FFmpeg frame, freed on every path.
struct FrameFree {
    void operator()(AVFrame* frame) const;
};
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
// A new frame; throws std::runtime_error when FFmpeg has no memory for it.
FramePtr makeFrame();

class StreamWriter {
public:
    // container: an FFmpeg muxer name ("avi", "mp3"). With bitExact the
    // encoder and the muxer leave out everything that depends on the
    // library's version, so equal input gives equal bytes. The packet of
    // frame brokenFrame (its time stamp) is cut to its first 4 bytes.
    StreamWriter(const std::string& path, const AVCodec* codec, const std::string& container, bool bitExact,
                 int brokenFrame = -1);
    ~StreamWriter();
    StreamWriter(const StreamWriter&) = delete;
    StreamWriter& operator=(const StreamWriter&) = delete;

    // Set the encoder's parameters on ctx() before start().
    AVCodecContext* ctx() { return ctx_; }
    void start();
    // The four characters the file names its codec by.
    uint32_t tag() const { return tag_; }
    // A null frame drains the encoder.
    void encode(const AVFrame* frame);
    void finish();
    bool isBitExact() const { return bitExact_; }

private:
    const AVCodec* codec_;
    bool bitExact_;
    int brokenFrame_;
    uint32_t tag_ = 0;
    std::string path_;
    AVFormatContext* out_ = nullptr;
    AVStream* stream_ = nullptr;
    AVCodecContext* ctx_ = nullptr;
    AVPacket* packet_ = nullptr;
};

// Encodes frames of packed 24-bit pixels, rows top down, in the given
// FFmpeg pixel format (AV_PIX_FMT_RGB24 or AV_PIX_FMT_BGR24 as an int):
// fill(i, pixels) paints frame i, which is converted to the encoder's format
// (bit-exact when the writer is) and given time stamp i. Call after start();
// finish() stays the caller's.
void encodeVideoFrames(StreamWriter& writer, int sourceFormat, int frames,
                       const std::function<void(int, std::vector<uint8_t>&)>& fill);

// Throws std::runtime_error("<who>: <what>") unless ok.
void check(bool ok, const char* who, const char* what);

}  // namespace avwrite

/*
 * Writes the AVI files the video tests read, using the avwrite helpers over FFmpeg's libavcodec
 * and libavformat. writeVideoAvi encodes options.frames pattern pictures with the chosen codec and
 * passes options.brokenFrame to the writer. Afterwards it can rename the codec tag in the headers.
 * writeAudioOnlyAvi writes one short silent PCM stream and no video. patternBgr is shared with the
 * tests so they can compute each expected pixel.
 */
#include "tests/video/TestAvi.h"

#include "tests/support/TestSupport.h"
#include "tools/avwrite/AvWriter.h"

#include <stdexcept>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace testavi {

std::array<int, 3> patternBgr(int frame, int x, int yFromTop, int width, int height) {
    // The top kBandRows rows are white, the bottom-left kBlockSize square is red (BGR 0, 0, 255),
    // and the rest is grey at 20 per frame: frame 7 gives 140.
    if (yFromTop < kBandRows) return {255, 255, 255};
    if (x < kBlockSize && yFromTop >= height - kBlockSize) return {0, 0, 255};
    int g = 20 * frame;
    return {g, g, g};
}

namespace {

void check(bool ok, const char* what) { avwrite::check(ok, "test AVI", what); }

using Writer = avwrite::StreamWriter;

// Replaces the codec's four characters in the headers (before the "movi" list).
void renameCodec(const std::string& path, uint32_t tag, const std::string& fourcc) {
    std::string bytes = testsupport::readFile(path);
    std::string from(reinterpret_cast<const char*>(&tag), 4);
    size_t end = bytes.find("movi");
    check(end != std::string::npos, "no movi list");
    int replaced = 0;
    // Only matches before the first "movi" are replaced, leaving frame data alone; npos also ends
    // the loop. Swapping four bytes for four keeps every chunk size and offset valid.
    for (size_t at = bytes.find(from); at < end; at = bytes.find(from, at + 4)) {
        bytes.replace(at, 4, fourcc);
        ++replaced;
    }
    check(replaced > 0, "codec tag not found");
    testsupport::writeFile(path, bytes);
}

}  // namespace

void writeVideoAvi(const std::string& path, const AviOptions& options) {
    const AVCodec* codec = avcodec_find_encoder_by_name(options.codec.c_str());
    Writer w(path, codec, "avi", false, options.brokenFrame);
    AVCodecContext* c = w.ctx();
    c->width = options.width;
    c->height = options.height;
    c->time_base = AVRational{1, options.fps};
    c->framerate = AVRational{options.fps, 1};
    // Raw video is stored as BGR24, the same layout as the generated frames, so decoding returns
    // the pattern byte for byte. Other codecs take their first listed pixel format.
    c->pix_fmt = options.codec == "rawvideo" ? AV_PIX_FMT_BGR24 : codec->pix_fmts[0];
    w.start();
    avwrite::encodeVideoFrames(w, AV_PIX_FMT_BGR24, options.frames, [&](int i, std::vector<uint8_t>& bgr) {
        // y runs from the top, matching patternBgr's yFromTop.
        for (int y = 0; y < options.height; ++y) {
            for (int x = 0; x < options.width; ++x) {
                auto p = patternBgr(i, x, y, options.width, options.height);
                uint8_t* d = &bgr[(static_cast<size_t>(y) * options.width + x) * 3];
                d[0] = static_cast<uint8_t>(p[0]);
                d[1] = static_cast<uint8_t>(p[1]);
                d[2] = static_cast<uint8_t>(p[2]);
            }
        }
    });
    w.finish();
    uint32_t tag = w.tag();
    if (options.fourcc.size() == 4 && tag != 0) renameCodec(path, tag, options.fourcc);
}

void writeAudioOnlyAvi(const std::string& path) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    Writer w(path, codec, "avi", false);
    AVCodecContext* c = w.ctx();
    c->sample_rate = 8000;
    c->sample_fmt = AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&c->ch_layout, 1);
    c->time_base = AVRational{1, 8000};
    w.start();
    const avwrite::FramePtr owned = avwrite::makeFrame();
    AVFrame* frame = owned.get();
    frame->format = AV_SAMPLE_FMT_S16;
    // 800 samples at 8000 Hz is 100 ms, so five frames give half a second.
    frame->nb_samples = 800;
    frame->sample_rate = 8000;
    check(av_channel_layout_copy(&frame->ch_layout, &c->ch_layout) >= 0 && av_frame_get_buffer(frame, 0) >= 0,
          "frame buffer");
    for (int i = 0; i < 5; ++i) {
        // If the buffer is shared, make_writable copies it first, so filling never alters data
        // already handed to the encoder.
        check(av_frame_make_writable(frame) >= 0, "writable");
        // 1600 bytes is 800 mono 16-bit samples, filled with silence.
        std::fill(frame->data[0], frame->data[0] + 1600, uint8_t{0});
        frame->pts = i * 800;
        w.encode(frame);
    }
    w.finish();
}

}  // namespace testavi

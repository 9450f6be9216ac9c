/*
 * Writes one encoded stream into a container file through FFmpeg, plus a helper that converts
 * painted 24-bit frames and feeds them in. A StreamWriter needs a fixed order of calls: construct
 * it, set the encoder's parameters on ctx(), call start() to open the encoder and the file and
 * write the header, call encode() for each frame, then call finish() to drain the encoder and
 * write the trailer.
 */
#include "tools/avwrite/AvWriter.h"

#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace avwrite {

void check(bool ok, const char* who, const char* what) {
    if (!ok) throw std::runtime_error(std::string(who) + ": " + what);
}

namespace {
void need(bool ok, const char* what) { check(ok, "AV writer", what); }
}  // namespace

StreamWriter::StreamWriter(const std::string& path, const AVCodec* codec, const std::string& container,
                           bool bitExact, int brokenFrame)
    : codec_(codec), bitExact_(bitExact), brokenFrame_(brokenFrame), path_(path) {
    need(codec_ != nullptr, "no such encoder");
    need(avformat_alloc_output_context2(&out_, nullptr, container.c_str(), path.c_str()) >= 0, "output");
    stream_ = avformat_new_stream(out_, nullptr);
    ctx_ = avcodec_alloc_context3(codec_);
    packet_ = av_packet_alloc();
    // When any of these allocations is null, all three are freed before throwing, because the
    // destructor does not run for a constructor that throws.
    if (!stream_ || !ctx_ || !packet_) {
        av_packet_free(&packet_);
        avcodec_free_context(&ctx_);
        avformat_free_context(out_);
        need(false, "allocation");
    }
    if (bitExact_) {
        ctx_->flags |= AV_CODEC_FLAG_BITEXACT;
        out_->flags |= AVFMT_FLAG_BITEXACT;
    }
}

StreamWriter::~StreamWriter() {
    av_packet_free(&packet_);
    avcodec_free_context(&ctx_);
    if (out_ && out_->pb) avio_closep(&out_->pb);
    avformat_free_context(out_);
}

void StreamWriter::start() {
    // This flag must be set before avcodec_open2, because it tells the encoder to put its
    // extradata in the stream header, as muxers with this flag require.
    if (out_->oformat->flags & AVFMT_GLOBALHEADER) ctx_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    need(avcodec_open2(ctx_, codec_, nullptr) >= 0, "encoder open");
    need(avcodec_parameters_from_context(stream_->codecpar, ctx_) >= 0, "parameters");
    // The stream's time base starts as the encoder's, but avformat_write_header may change it;
    // that is why encode() rescales each packet to stream_->time_base.
    stream_->time_base = ctx_->time_base;
    need(avio_open(&out_->pb, path_.c_str(), AVIO_FLAG_WRITE) >= 0, "file open");
    AVDictionary* options = nullptr;
    // No tag naming the library's version.
    if (bitExact_) av_dict_set(&options, "write_id3v2", "0", 0);
    const int header = avformat_write_header(out_, &options);
    av_dict_free(&options);
    need(header >= 0, "header");
    // The tag is read after the header is written, because the muxer may fill it in then.
    tag_ = stream_->codecpar->codec_tag;
}

void StreamWriter::encode(const AVFrame* frame) {
    need(avcodec_send_frame(ctx_, frame) >= 0, "send frame");
    for (;;) {
        const int r = avcodec_receive_packet(ctx_, packet_);
        // EAGAIN means the encoder wants more input; EOF comes only once the null frame sent by
        // finish() has been fully drained.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
        need(r >= 0, "receive packet");
        // The comparison is made before rescaling, so brokenFrame counts in the encoder's time
        // base: with encodeVideoFrames, brokenFrame 5 cuts the packet of frame 5. The default -1
        // matches no frame numbered from 0.
        if (packet_->pts == brokenFrame_) av_shrink_packet(packet_, 4);
        av_packet_rescale_ts(packet_, ctx_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        need(av_interleaved_write_frame(out_, packet_) >= 0, "write packet");
    }
}

void StreamWriter::finish() {
    encode(nullptr);
    need(av_write_trailer(out_) >= 0, "trailer");
}

void encodeVideoFrames(StreamWriter& writer, int sourceFormat, int frames,
                       const std::function<void(int, std::vector<uint8_t>&)>& fill) {
    AVCodecContext* c = writer.ctx();
    const int w = c->width, h = c->height;
    FramePtr owned = makeFrame();
    AVFrame* frame = owned.get();
    const int flags = SWS_POINT | (writer.isBitExact() ? SWS_BITEXACT : 0);
    SwsContext* sws = sws_getContext(w, h, static_cast<AVPixelFormat>(sourceFormat), w, h, c->pix_fmt, flags, nullptr,
                                     nullptr, nullptr);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 3);
    try {
        need(sws != nullptr, "frame");
        frame->format = c->pix_fmt;
        frame->width = w;
        frame->height = h;
        need(av_frame_get_buffer(frame, 0) >= 0, "frame buffer");
        for (int i = 0; i < frames; ++i) {
            fill(i, pixels);
            // The encoder may still hold a reference to the buffer it was sent last time; this
            // gives the frame a buffer of its own before sws_scale overwrites it.
            need(av_frame_make_writable(frame) >= 0, "writable");
            const uint8_t* src[1] = {pixels.data()};
            const int stride[1] = {w * 3};
            sws_scale(sws, src, stride, 0, h, frame->data, frame->linesize);
            // Frame i gets time stamp i in the encoder's time base, the value that brokenFrame is
            // compared with.
            frame->pts = i;
            writer.encode(frame);
        }
    } catch (...) {
        sws_freeContext(sws);
        throw;
    }
    sws_freeContext(sws);
}

void FrameFree::operator()(AVFrame* frame) const { av_frame_free(&frame); }

FramePtr makeFrame() {
    FramePtr frame(av_frame_alloc());
    need(frame != nullptr, "frame");
    return frame;
}

}  // namespace avwrite

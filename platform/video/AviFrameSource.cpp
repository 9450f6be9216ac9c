#include "platform/video/AviFrameSource.h"

#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include "platform/RegularFile.h"

namespace {

// Video problems are handled by the game, which prints nothing about them;
// keep the library's own diagnostics off the console too.
void silenceLibraryOnce() {
    static const bool done = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)done;
}

}  // namespace

struct AviFrameSource::State {
    AVFormatContext* format = nullptr;
    AVStream* stream = nullptr;
    int streamIndex = -1;
    int length = 0;
    double msPerFrame = 0.0;
    int width = 0;
    int height = 0;
    int64_t startStamp = 0;  // stream time of frame 0

    AVCodecContext* codec = nullptr;
    SwsContext* sws = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;

    // Decode cursor: index of the last frame the decoder gave out (-1: none
    // since the last seek or open).
    int cursor = -1;
    bool demuxerMoved = false;   // the demuxer has left the stream's start (read or seek)
    bool mustSeek = false;       // a fresh decoder cannot continue where the demuxer stands
    bool drained = false;        // end of stream reached; only a seek brings more frames
    bool flushSent = false;

    int seeks = 0;
    std::vector<unsigned char> topDown;  // converter output, padded rows
    int topDownStride = 0;
    std::vector<unsigned char> bottomUp;

    // Frame index of a stream time stamp.
    int indexOf(int64_t stamp) const {
        double ms = static_cast<double>(stamp - startStamp) * av_q2d(stream->time_base) * 1000.0;
        return static_cast<int>(std::llround(ms / msPerFrame));
    }
    int64_t stampOf(int index) const {
        double seconds = index * msPerFrame / 1000.0;
        return startStamp + static_cast<int64_t>(std::llround(seconds / av_q2d(stream->time_base)));
    }

    bool seekTo(int index) {
        ++seeks;
        if (av_seek_frame(format, streamIndex, stampOf(index), AVSEEK_FLAG_BACKWARD) < 0) {
            // Nothing at or before the stamp (or no index): start over.
            if (av_seek_frame(format, streamIndex, startStamp, AVSEEK_FLAG_BACKWARD) < 0) return false;
        }
        avcodec_flush_buffers(codec);
        cursor = -1;
        demuxerMoved = true;  // now at a key frame, not necessarily the first
        mustSeek = false;
        drained = false;
        flushSent = false;
        return true;
    }

    bool convert(const AVFrame* f) {
        sws = sws_getCachedContext(sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), width, height,
                                   AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws) return false;
        uint8_t* dst[4] = {topDown.data(), nullptr, nullptr, nullptr};
        int dstStride[4] = {topDownStride, 0, 0, 0};
        if (sws_scale(sws, f->data, f->linesize, 0, f->height, dst, dstStride) != height) return false;
        const size_t row = static_cast<size_t>(width) * 3;
        for (int y = 0; y < height; ++y) {
            std::memcpy(&bottomUp[static_cast<size_t>(height - 1 - y) * row],
                        &topDown[static_cast<size_t>(y) * topDownStride], row);
        }
        return true;
    }

    // Feeds the decoder one more packet of the stream, or the end-of-stream
    // signal. False once nothing more can be fed.
    bool feed() {
        if (flushSent) return false;
        for (;;) {
            int r = av_read_frame(format, packet);
            if (r < 0) {
                // End of file or a read error: let the decoder hand out what it holds.
                flushSent = true;
                return avcodec_send_packet(codec, nullptr) == 0;
            }
            demuxerMoved = true;
            if (packet->stream_index != streamIndex || packet->size == 0) {
                // An empty video chunk repeats the previous frame; that frame
                // then never comes out and its reader keeps the last picture.
                av_packet_unref(packet);
                continue;
            }
            r = avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
            // A packet the decoder rejects only loses its own frame.
            return r != AVERROR(EAGAIN) && r != AVERROR_EOF;
        }
    }

    bool decodeForward(int index) {
        for (;;) {
            int r = avcodec_receive_frame(codec, frame);
            if (r == 0) {
                int64_t stamp = frame->best_effort_timestamp;
                int got = stamp == AV_NOPTS_VALUE ? cursor + 1 : indexOf(stamp);
                cursor = got;
                if (got < index) {
                    av_frame_unref(frame);
                    continue;
                }
                bool ok = got == index && convert(frame);
                av_frame_unref(frame);
                return ok;
            }
            if (r == AVERROR(EAGAIN)) {
                if (!feed()) {
                    drained = true;
                    return false;
                }
                continue;
            }
            drained = true;  // AVERROR_EOF or a decoder failure
            return false;
        }
    }
};

AviFrameSource::AviFrameSource() : s_(std::make_unique<State>()) {}

AviFrameSource::~AviFrameSource() { close(); }

bool AviFrameSource::open(const char* fileName) {
    close();
    silenceLibraryOnce();
    // A folder, a device or a FIFO is no movie (a FIFO would block the open).
    if (!fileName || !isReadableRegularFile(fileName)) return false;
    if (avformat_open_input(&s_->format, fileName, nullptr, nullptr) < 0) {
        s_->format = nullptr;
        return false;
    }
    if (avformat_find_stream_info(s_->format, nullptr) < 0) {
        close();
        return false;
    }
    for (unsigned i = 0; i < s_->format->nb_streams; ++i) {
        if (s_->format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            s_->stream = s_->format->streams[i];
            s_->streamIndex = static_cast<int>(i);
            break;
        }
    }
    if (!s_->stream) {
        close();
        return false;
    }
    AVStream* st = s_->stream;
    // The frame period: an AVI's stream time base is its frame period.
    double ms = 0.0;
    if (st->time_base.num > 0 && st->time_base.den > 0) ms = 1000.0 * av_q2d(st->time_base);
    if (!(ms > 0.0) && st->avg_frame_rate.num > 0 && st->avg_frame_rate.den > 0) {
        ms = 1000.0 / av_q2d(st->avg_frame_rate);
    }
    int64_t frames = st->nb_frames;
    if (frames <= 0 && st->duration > 0 && st->duration != AV_NOPTS_VALUE && st->avg_frame_rate.num > 0 &&
        st->avg_frame_rate.den > 0) {
        frames = std::llround(static_cast<double>(st->duration) * av_q2d(st->time_base) * av_q2d(st->avg_frame_rate));
    }
    int w = st->codecpar->width;
    int h = st->codecpar->height;
    // A stream without frames, a period or a picture size cannot be shown;
    // it counts as no video stream at all.
    if (frames <= 0 || frames > 0x7fffffff || !(ms > 0.0) || !std::isfinite(ms) || w <= 0 || h <= 0 ||
        av_image_check_size(static_cast<unsigned>(w), static_cast<unsigned>(h), 0, nullptr) < 0) {
        close();
        return false;
    }
    s_->length = static_cast<int>(frames);
    s_->msPerFrame = ms;
    s_->width = w;
    s_->height = h;
    s_->startStamp = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    return true;
}

void AviFrameSource::close() {
    closeDecoder();
    if (s_->format) avformat_close_input(&s_->format);
    *s_ = State{};
}

bool AviFrameSource::isOpen() const { return s_->format != nullptr; }
int AviFrameSource::length() const { return s_->length; }
double AviFrameSource::millisecondsPerFrame() const { return s_->msPerFrame; }
int AviFrameSource::width() const { return s_->width; }
int AviFrameSource::height() const { return s_->height; }

bool AviFrameSource::openDecoder() {
    if (!isOpen()) return false;
    if (s_->codec) return true;
    const AVCodec* decoder = avcodec_find_decoder(s_->stream->codecpar->codec_id);
    if (!decoder) return false;
    s_->codec = avcodec_alloc_context3(decoder);
    s_->packet = av_packet_alloc();
    s_->frame = av_frame_alloc();
    if (!s_->codec || !s_->packet || !s_->frame ||
        avcodec_parameters_to_context(s_->codec, s_->stream->codecpar) < 0) {
        closeDecoder();
        return false;
    }
    s_->codec->pkt_timebase = s_->stream->time_base;
    if (avcodec_open2(s_->codec, decoder, nullptr) < 0) {
        closeDecoder();
        return false;
    }
    if (s_->codec->pix_fmt != AV_PIX_FMT_NONE) {
        s_->sws = sws_getContext(s_->width, s_->height, s_->codec->pix_fmt, s_->width, s_->height, AV_PIX_FMT_BGR24,
                                 SWS_BILINEAR, nullptr, nullptr, nullptr);
        // Without it here, the first frame's own format makes one.
    }
    const size_t row = static_cast<size_t>(s_->width) * 3;
    s_->topDownStride = static_cast<int>((row + 63) & ~static_cast<size_t>(63));
    s_->topDown.assign(static_cast<size_t>(s_->topDownStride) * s_->height + 64, 0);
    s_->bottomUp.assign(row * s_->height, 0);
    s_->cursor = -1;
    s_->drained = false;
    s_->flushSent = false;
    // A new decoder has no reference frames: it starts from a key frame.
    s_->mustSeek = s_->demuxerMoved;
    return true;
}

void AviFrameSource::closeDecoder() {
    if (s_->sws) sws_freeContext(s_->sws);
    s_->sws = nullptr;
    if (s_->codec) avcodec_free_context(&s_->codec);
    if (s_->packet) av_packet_free(&s_->packet);
    if (s_->frame) av_frame_free(&s_->frame);
}

bool AviFrameSource::isDecoderOpen() const { return s_->codec != nullptr; }

bool AviFrameSource::readFrame(int index) {
    if (!s_->codec || index < 0 || index >= s_->length) return false;
    if (s_->mustSeek || index <= s_->cursor) {
        if (!s_->seekTo(index)) return false;
    } else if (s_->drained) {
        return false;  // past the stream's end; nothing further comes out
    }
    return s_->decodeForward(index);
}

const std::vector<unsigned char>& AviFrameSource::frameData() const { return s_->bottomUp; }

int AviFrameSource::seekCount() const { return s_->seeks; }

// Makes the demo's sounds, music, movies and sky pictures from nothing but
// code:
//   media_data OUTDIR
// OUTDIR gets the radio voices named by the comms files (speech made by a
// small formant synthesiser from each caption), the music pieces and movie
// sound tracks as MP3 (tunes built from a seed per piece), the movies and
// comm-screen videos as 320 x 240 Cinepak AVI files, the sector skies and
// planets, and the frames of the bridge's radar animation. The encoders run bit-exact, so every run writes the
// same bytes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/pixfmt.h>
}

#include "tools/avwrite/AvWriter.h"
#include "tools/demo-data/DemoPaint.h"

namespace {

using demopaint::Rgb;
using demopaint::hash2;
using demopaint::mix;

constexpr double kPi = 3.14159265358979323846;

// ------------------------------------------------------------------ sounds

constexpr int kVoiceRate = 11025;
// Used both as the tune sample rate and as the MP3 encoder's rate and time base, so the frame
// timestamps in writeMp3 are plain sample counts.
constexpr int kMusicRate = 22050;

// Builds a whole mono 16-bit PCM WAV file in memory and hands it to writeText in one piece. The
// header is 44 bytes, so the RIFF size field is 36 plus the sample bytes. For example, 1000
// samples give 2000 data bytes and a RIFF size of 2036.
void writeWav(const std::string& path, const std::vector<float>& samples, int rate) {
    std::string bytes;
    // Both helpers append little-endian, lowest byte first, as RIFF requires.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        bytes.push_back(static_cast<char>(v & 0xff));
        bytes.push_back(static_cast<char>(v >> 8));
    };
    // Two bytes per mono 16-bit sample.
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    bytes += "RIFF";
    u32(36 + dataBytes);
    bytes += "WAVEfmt ";
    // The fmt chunk: 16 bytes long, format 1 (PCM), one channel, the rate, the byte rate (rate
    // times 2 for mono 16-bit), a block align of 2 and 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    bytes += "data";
    u32(dataBytes);
    for (float s : samples) {
        // After clamping, full scale maps to ±32000 rather than ±32767. The cast through int16_t
        // keeps the two's-complement bits that u16 then writes.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32000.0f);
        u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    demopaint::writeText(path, bytes);
}

// A two-pole resonator at frequency f with bandwidth bw.
struct Resonator {
    // a1, a2 and gain are the filter coefficients; y1 and y2 hold the last two outputs.
    double a1 = 0, a2 = 0, gain = 0, y1 = 0, y2 = 0;
    // Places the pole pair at radius r from the bandwidth. For bw 90 at 11025 Hz, r =
    // exp(-π·90/11025) ≈ 0.9747 and gain ≈ 0.0253. The stored outputs are left alone, so retuning
    // between letters keeps the ringing continuous.
    void tune(double f, double bw, int rate) {
        const double r = std::exp(-kPi * bw / rate);
        a1 = 2 * r * std::cos(2 * kPi * f / rate);
        a2 = -r * r;
        gain = 1 - r;
    }
    // The two-pole difference equation: the scaled input plus the weighted last two outputs, which
    // are then shifted along.
    double step(double x) {
        const double y = gain * x + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The first two formants of a vowel letter, or false for other letters.
bool formants(char c, double& f1, double& f2) {
    // On false, f1 and f2 are not touched, so speak keeps the previous vowel's formants for the
    // consonants that follow it.
    switch (c) {
    case 'a': f1 = 730, f2 = 1090; return true;
    case 'e': f1 = 530, f2 = 1840; return true;
    case 'i': case 'y': f1 = 300, f2 = 2250; return true;
    case 'o': f1 = 570, f2 = 840; return true;
    case 'u': f1 = 320, f2 = 900; return true;
    default: return false;
    }
}

// Speech-like sound for a caption: a voiced buzz through the formants of
// each vowel, hiss for consonants, pauses between words; pitch is the
// speaker's and falls toward the end of the line.
std::vector<float> speak(const std::string& text, double pitch) {
    std::vector<float> out;
    Resonator r1, r2;
    double phase = 0;
    // A fixed seed for the noise generator keeps the hiss identical from run to run.
    uint32_t noise = 12345;
    // The formants used until the first vowel of the caption sets its own.
    double f1 = 500, f2 = 1500;
    const size_t letters = text.size();
    for (size_t i = 0; i < letters; ++i) {
        // Both the tolower and isalpha calls take the character as unsigned char, which keeps
        // bytes above 127 in range for those calls.
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        const bool vowel = formants(c, f1, f2);
        const bool letter = std::isalpha(static_cast<unsigned char>(c)) != 0;
        // At 11025 Hz this gives 882 samples (80 ms) for a vowel, 496 (45 ms) for other letters,
        // and 771 (70 ms) for spaces and punctuation. Those last get no source, so they carry only
        // the resonators' decaying ring.
        const int n = vowel ? kVoiceRate * 80 / 1000 : letter ? kVoiceRate * 45 / 1000 : kVoiceRate * 70 / 1000;
        r1.tune(f1, 90, kVoiceRate);
        r2.tune(f2, 120, kVoiceRate);
        // The pitch glides down over the caption. At pitch 120 the first letter buzzes at 132 Hz
        // and the last nears 102 Hz, as the factor goes from 1.1 toward 0.85.
        const double f0 = pitch * (1.1 - 0.25 * static_cast<double>(i) / letters);
        for (int k = 0; k < n; ++k) {
            // A half-sine window that is zero at both ends of each letter, avoiding clicks where
            // the source changes.
            const double env = std::sin(kPi * k / n);
            double source = 0;
            // Voiced consonants from "lmnrvwz" get the buzz, shaped by the last vowel's formants.
            if (vowel || (letter && std::string("lmnrvwz").find(c) != std::string::npos)) {
                phase += f0 / kVoiceRate;
                if (phase >= 1) phase -= 1;
                // The pulse is high for the first tenth of each period. Its mean is 0.1·1 +
                // 0.9·(−0.1) = 0.01, close to zero.
                source = phase < 0.1 ? 1.0 : -0.1;  // a glottal pulse train
            } else if (letter) {
                // A linear congruential step. Bits 16 to 30 give 0 to 32767, which maps to −1 up
                // to just under 1, scaled to ±0.4.
                noise = noise * 1103515245u + 12345u;
                source = 0.4 * ((noise >> 16 & 0x7fff) / 16384.0 - 1.0);
            }
            // The two formant filters are weighted 4 and 3 and summed without a limit; writeWav
            // clamps the result later.
            const double y = r1.step(source) * 4 + r2.step(source) * 3;
            out.push_back(static_cast<float>(0.5 * env * y));
        }
    }
    return out;
}

// A tune: notes of a minor pentatonic scale chosen from the seed, each with
// a soft attack and decay, over a low drone.
std::vector<float> tune(int seed, double seconds, double baseHz, double tempo) {
    // Semitone offsets of a minor pentatonic scale spanning an octave and a minor third.
    static const int kScale[] = {0, 3, 5, 7, 10, 12, 15};
    const int total = static_cast<int>(seconds * kMusicRate);
    std::vector<float> out(static_cast<size_t>(total), 0.0f);
    // One note per beat. For example, tempo 150 gives 22050·60/150 = 8820 samples, so an 8-second
    // piece holds 20 notes.
    const int noteLength = static_cast<int>(kMusicRate * 60.0 / tempo);
    for (int start = 0, note = 0; start < total; start += noteLength, ++note) {
        // The degree depends only on the note's index and the seed, so the same seed gives the
        // same melody on every run.
        const int degree = kScale[static_cast<int>(hash2(note, seed, 5) * 7) % 7];
        // The melody sits an octave above the drone. With base 110 and degree 7, f = 220·2^(7/12)
        // ≈ 329.6 Hz.
        const double f = baseHz * 2 * std::pow(2.0, degree / 12.0);
        // The last note is cut off at the end of the piece.
        for (int k = 0; k < noteLength && start + k < total; ++k) {
            const double t = static_cast<double>(k) / kMusicRate;
            // A linear attack over 25 ms, then a decay that reaches exp(−3) ≈ 0.05 at the end of
            // its beat. Notes therefore barely overlap in loudness, since each is confined to its
            // own beat.
            const double env = std::min(1.0, t * 40) * std::exp(-3.0 * t * tempo / 60.0);
            // The fundamental plus 0.3 of its second harmonic.
            const double v = std::sin(2 * kPi * f * t) + 0.3 * std::sin(4 * kPi * f * t);
            out[static_cast<size_t>(start + k)] += static_cast<float>(0.25 * env * v);
        }
    }
    for (int i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kMusicRate;
        // Ramps up over the first 0.25 s and down over the last 0.25 s. The drone is scaled by the
        // fade before the whole sample is, so the drone fades with its square.
        const double fade = std::min({1.0, t * 4, (seconds - t) * 4});
        out[static_cast<size_t>(i)] += static_cast<float>(0.12 * fade * std::sin(2 * kPi * baseHz * t));
        out[static_cast<size_t>(i)] *= static_cast<float>(fade);
    }
    return out;
}

// Encodes mono samples at kMusicRate in frames of the encoder's frame size, or 1152 if it reports
// none. The last frame is padded with silence. Timestamps count samples from zero.
void writeMp3(const std::string& path, const std::vector<float>& samples) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP3);
    avwrite::StreamWriter w(path, codec, "mp3", true);
    AVCodecContext* c = w.ctx();
    c->sample_rate = kMusicRate;
    c->bit_rate = 32000;
    // Takes the encoder's first listed sample format, or planar 16-bit when no list is given.
    c->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16P;
    av_channel_layout_default(&c->ch_layout, 1);
    c->time_base = AVRational{1, kMusicRate};
    w.start();
    const avwrite::FramePtr owned = avwrite::makeFrame();
    AVFrame* frame = owned.get();
    const int size = c->frame_size > 0 ? c->frame_size : 1152;
    for (size_t at = 0; at < samples.size(); at += static_cast<size_t>(size)) {
        // Releases the previous pass's buffer and resets the frame's fields, so
        // av_frame_get_buffer can allocate a fresh buffer for each frame.
        av_frame_unref(frame);
        frame->format = c->sample_fmt;
        frame->nb_samples = size;
        frame->sample_rate = kMusicRate;
        avwrite::check(av_channel_layout_copy(&frame->ch_layout, &c->ch_layout) >= 0 &&
                           av_frame_get_buffer(frame, 0) >= 0,
                       "MP3", "frame buffer");
        for (int k = 0; k < size; ++k) {
            // Positions past the end are zero. For example, 4 s is 88200 samples, which with
            // 1152-sample frames makes 77 frames, the last holding 648 real samples and 504 zeros.
            const float v = at + k < samples.size() ? std::clamp(samples[at + static_cast<size_t>(k)], -1.0f, 1.0f) : 0.0f;
            // Mono data occupies only plane 0. The default branch writes 16-bit samples at the
            // same 32000 scale as the WAV files.
            switch (c->sample_fmt) {
            case AV_SAMPLE_FMT_FLTP: reinterpret_cast<float*>(frame->data[0])[k] = v; break;
            case AV_SAMPLE_FMT_S32P:
                reinterpret_cast<int32_t*>(frame->data[0])[k] = static_cast<int32_t>(v * 2147483000.0f);
                break;
            default: reinterpret_cast<int16_t*>(frame->data[0])[k] = static_cast<int16_t>(v * 32000.0f); break;
            }
        }
        // A sample index in the 1/kMusicRate time base: 0, 1152, 2304 and so on.
        frame->pts = static_cast<int64_t>(at);
        w.encode(frame);
    }
    w.finish();
}

// ------------------------------------------------------------------ movies

using FramePainter = std::function<Rgb(int frame, int x, int yFromTop)>;

// Cinepak at 320 x 240.
void writeMovie(const std::string& path, int frames, const FramePainter& paint) {
    // Ten frames per second, so the 40-frame movies last 4 s, the length of their 4-second sound
    // tracks, and the 12-frame comm videos last 1.2 s.
    const int w = 320, h = 240;
    const AVCodec* codec = avcodec_find_encoder_by_name("cinepak");
    avwrite::StreamWriter out(path, codec, "avi", true);
    AVCodecContext* c = out.ctx();
    c->width = w;
    c->height = h;
    c->time_base = AVRational{1, 10};
    c->framerate = AVRational{10, 1};
    c->pix_fmt = codec->pix_fmts[0];
    out.start();
    avwrite::encodeVideoFrames(out, AV_PIX_FMT_RGB24, frames, [&](int i, std::vector<uint8_t>& rgb) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // RGB24 rows run top to bottom at 3 bytes per pixel, matching the painter's
                // yFromTop argument.
                uint8_t* d = &rgb[(static_cast<size_t>(y) * w + x) * 3];
                const Rgb p = paint(i, x, y);
                d[0] = demopaint::byte(p.r), d[1] = demopaint::byte(p.g), d[2] = demopaint::byte(p.b);
            }
    });
    out.finish();
}

// Stars over a sky that shades from one colour at the top to another at the
// bottom.
Rgb starfield(int x, int y, int seed, Rgb top, Rgb bottom) {
    // Shades over the 240-row movie height. Stars depend only on position and seed, so they stay
    // fixed from frame to frame.
    Rgb c = mix(top, bottom, static_cast<float>(y) / 240.0f);
    if (hash2(x, y, seed) > 0.995f) c = Rgb{0.9f, 0.9f, 1.0f};
    return c;
}

// A bright craft crossing the frame from left to right under a sky of the
// movie's own colours.
struct Sky {
    Rgb top, bottom;
};
// The lambda copies its arguments, so the painter outlives the call. height is the centre row
// counted from the top.
FramePainter crossing(int seed, Rgb hull, float height, Sky sky) {
    return [=](int f, int x, int y) {
        // The craft moves 7 pixels per frame: its centre goes from x 20 at frame 0 to x 293 at
        // frame 39.
        const float cx = 20.0f + 7.0f * f, cy = height;
        // An ellipse 30 pixels in half-width and 8 in half-height.
        const float dx = (x - cx) / 30.0f, dy = (y - cy) / 8.0f;
        if (dx * dx + dy * dy < 1.0f) return hull;
        // The exhaust runs from 60 to 28 pixels behind the centre. Its front end overlaps the
        // hull's tail, where the hull test above takes precedence.
        if (x < cx - 28 && x > cx - 60 && std::fabs(y - cy) < 3) return Rgb{1.0f, 0.6f, 0.2f};  // exhaust
        return starfield(x, y, seed, sky.top, sky.bottom);
    };
}

// A speaker's face on the comm screen: a head whose mouth opens and closes.
FramePainter face(Rgb skin, Rgb backdrop) {
    return [=](int f, int x, int y) {
        // A head ellipse of half-width 70 and half-height 90, centred on the 320 × 240 frame.
        const float dx = (x - 160) / 70.0f, dy = (y - 120) / 90.0f;
        if (dx * dx + dy * dy < 1.0f) {
            // The mouth's half-height cycles through 4, 8 and 12 pixels every three frames, a 0.3
            // s cycle at 10 fps.
            const float mouth = 4.0f + 4.0f * static_cast<float>(f % 3);
            if (std::fabs(x - 160.0f) < 25 && std::fabs(y - 165.0f) < mouth) return Rgb{0.2f, 0.05f, 0.05f};
            if ((std::fabs(x - 135.0f) < 8 || std::fabs(x - 185.0f) < 8) && std::fabs(y - 100.0f) < 6)
                return Rgb{0.05f, 0.05f, 0.1f};
            return skin;
        }
        // The mix weight reaches about 0.6 at the bottom row, darkening the backdrop downward.
        return mix(backdrop, Rgb{0, 0, 0}, static_cast<float>(y) / 400.0f);
    };
}

// ---------------------------------------------------------------- pictures

Rgb sky(int x, int y, Rgb low, Rgb high, int seed) {
    // Shades over a 256-row texture.
    Rgb c = mix(low, high, static_cast<float>(y) / 255.0f);
    // Each sine term contributes ±0.25 around 0.5, so cloud stays within 0 to 1.
    const float cloud = 0.5f + 0.25f * std::sin(x * 0.05f + std::sin(y * 0.07f) * 2.0f) +
                        0.25f * std::sin(y * 0.09f + x * 0.02f);
    c = mix(c, Rgb{high.r * 1.5f, high.g * 1.5f, high.b * 1.5f}, 0.3f * cloud);
    // A slightly higher star threshold than the movie starfield's.
    if (hash2(x, y, seed) > 0.996f) c = Rgb{0.9f, 0.9f, 0.9f};
    return c;
}

// A lit disc on black (black is transparent where the planet is drawn).
demopaint::Painter planet(Rgb base, float bands) {
    return [=](int x, int y) {
        // The centre 63.5 makes the disc symmetric across pixels 0 to 127; radius 60 leaves a
        // 3.5-pixel margin.
        const float dx = (x - 63.5f) / 60.0f, dy = (y - 63.5f) / 60.0f;
        const float d2 = dx * dx + dy * dy;
        if (d2 > 1.0f) return Rgb{0, 0, 0};
        const float dz = std::sqrt(1.0f - d2);
        // Lambert-style light from a fixed direction, floored at 0.05. This keeps the shaded side
        // from falling to the black that reads as transparent.
        const float light = std::max(0.05f, 0.6f * dx + 0.3f * dy + 0.7f * dz);
        // bands 0 leaves the disc plain, as for the moon. bands 0.5 darkens the stripes down to
        // half brightness.
        const float band = 1.0f - bands * 0.5f * (1.0f + std::sin(dy * 14.0f));
        return Rgb{base.r * light * band, base.g * light * band, base.b * light * band};
    };
}

// The radar sweep of the kill-board console, frame i of 4.
demopaint::Painter radar(int i) {
    return [=](int x, int y) {
        // Centred on the 32 × 32 picture, with radius 15.
        const float dx = x - 15.5f, dy = y - 15.5f;
        const float r = std::sqrt(dx * dx + dy * dy);
        if (r > 15.0f) return Rgb{0, 0, 0};
        const float angle = std::atan2(dy, dx);
        // Quarter turns: frames 0 to 3 point the sweep at 0, π/2, π and 3π/2.
        const float sweep = static_cast<float>(i) * static_cast<float>(kPi) / 2.0f;
        // sweep − angle lies between −π and 2.5π, so adding 4π keeps fmod's argument positive and
        // diff in [0, 2π).
        float diff = std::fmod(sweep - angle + 4.0f * static_cast<float>(kPi), 2.0f * static_cast<float>(kPi));
        // The glow fades linearly over 1.2 radians behind the sweep line.
        const float glow = diff < 1.2f ? 1.0f - diff / 1.2f : 0.0f;
        // Rings at radius 7 and 14, each about 1.2 pixels wide.
        const bool ring = std::fabs(r - 7.0f) < 0.6f || std::fabs(r - 14.0f) < 0.6f;
        return Rgb{0.02f, 0.15f + 0.8f * glow + (ring ? 0.4f : 0.0f), 0.05f + 0.2f * glow};
    };
}

// Each line is spoken at the given pitch in Hz, which speak uses as the base of its falling pitch.
struct Voice {
    const char* file;
    const char* caption;
    double pitch;
};

// Every line of the four comms files, with the caption it speaks.
const Voice kVoices[] = {
    {"player_askstatus.wav", "All wings, report your status.", 120},
    {"player_attackmytarget.wav", "Attack my target.", 120},
    {"player_breakandattack.wav", "Break and attack!", 120},
    {"player_formup.wav", "Form up on me.", 120},
    {"player_help.wav", "I need help here!", 120},
    {"player_requestland.wav", "Requesting permission to land.", 120},
    {"player_insult.wav", "You fly like a freighter.", 120},
    {"player_dead.wav", "I'm hit, I'm going down!", 120},
    {"player_eject.wav", "Ejecting!", 120},
    {"wingman_yes.wav", "Copy that, lead.", 170},
    {"wingman_no.wav", "Negative, I can't do that.", 170},
    {"wingman_statusgood.wav", "All systems green.", 170},
    {"wingman_statusmedium.wav", "Taking some damage, still flying.", 170},
    {"wingman_statusbad.wav", "I'm in bad shape out here.", 170},
    {"wingman_watchit.wav", "Watch your fire!", 170},
    {"wingman_traitor.wav", "Traitor! All wings, open fire!", 170},
    {"wingman_insult.wav", "Go home, Vesk.", 170},
    {"wingman_dead.wav", "Redwing is down!", 170},
    {"wingman_eject.wav", "Punching out!", 170},
    {"enemy_insult.wav", "The Reach belongs to the Vesk.", 90},
    {"enemy_dead.wav", "Aaargh!", 90},
    {"enemy_eject.wav", "I yield, I yield!", 90},
    {"enemy_statusgood.wav", "Vesk wing holding.", 90},
    {"enemy_statusmedium.wav", "Vesk wing scattered.", 90},
    {"enemy_statusbad.wav", "Vesk wing breaking.", 90},
    {"enemy_watchit.wav", "Mind your guns, brother.", 90},
    {"enemy_traitor.wav", "Turncoat!", 90},
    {"carrier_landing.wav", "Bastion here, deck is clear, come aboard.", 140},
    {"carrier_landing_bad.wav", "Negative, the deck is closed.", 140},
    {"carrier_yes.wav", "Bastion copies.", 140},
    {"carrier_no.wav", "Bastion declines.", 140},
    {"carrier_statusgood.wav", "Bastion, all decks ready.", 140},
    {"carrier_statusmedium.wav", "Bastion, hull damage reported.", 140},
    {"carrier_statusbad.wav", "Bastion is losing power!", 140},
    {"carrier_watchit.wav", "Check your fire near the Bastion.", 140},
    {"carrier_traitor.wav", "All ships, the traitor is hostile.", 140},
    {"carrier_insult.wav", "Bastion does not bargain.", 140},
    {"carrier_dead.wav", "The Bastion is breaking up!", 140},
    {"carrier_eject.wav", "Abandon ship!", 140},
};

// baseHz is both the drone and the root of the melody, an octave below it. tempo is in beats per
// minute, one note per beat.
struct Piece {
    const char* file;
    double seconds;
    double baseHz;
    double tempo;
};

// The music of "music.xml", of "gameflow.xml", the fixed pieces, the
// script's piece and the movies' sound tracks.
const Piece kPieces[] = {
    {"briefing.mp3", 8, 110, 80},      {"combat1.mp3", 8, 98, 150},       {"combat2.mp3", 8, 104, 160},
    {"death.mp3", 4, 73, 60},          {"eject.mp3", 4, 82, 90},          {"killedenemy.mp3", 3, 131, 180},
    {"landingtheme.mp3", 5, 123, 100}, {"missionbad.mp3", 5, 87, 70},     {"missiongood.mp3", 5, 147, 120},
    {"noenemies.mp3", 8, 110, 70},     {"takeofftheme.mp3", 6, 117, 130}, {"wingmandied.mp3", 3, 78, 60},
    {"debriefgood.mp3", 6, 139, 110},  {"debriefbad.mp3", 6, 92, 70},     {"ambience.mp3", 8, 55, 40},
    {"menu.mp3", 8, 110, 90},          {"openingtheme.mp3", 10, 98, 100}, {"simulator.mp3", 8, 123, 140},
    {"cinderwatch.mp3", 8, 87, 120},   {"intro.mp3", 4, 110, 120},        {"outro.mp3", 4, 131, 120},
    {"cinder.mp3", 4, 92, 120},        {"hangarreel.mp3", 4, 104, 120},
};

}  // namespace

// Returns 2 on a wrong argument count and 1 when sounds or movies throw. Otherwise it returns 1 if
// demopaint::anyFailed reports a failed write, else 0.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cout << "usage: media_data OUTDIR" << std::endl;
        return 2;
    }
    const std::string out = argv[1];
    try {
        for (const Voice& v : kVoices) writeWav(out + "/" + v.file, speak(v.caption, v.pitch), kVoiceRate);
        // Seeds are handed out in table order starting at 1, so inserting or reordering a piece
        // changes every tune after it.
        int seed = 1;
        for (const Piece& p : kPieces) writeMp3(out + "/" + p.file, tune(seed++, p.seconds, p.baseHz, p.tempo));

        writeMovie(out + "/intro.avi", 40,
                   crossing(1, Rgb{0.7f, 0.75f, 0.8f}, 120.0f, Sky{{0.05f, 0.10f, 0.35f}, {0.10f, 0.18f, 0.50f}}));
        writeMovie(out + "/outro.avi", 40,
                   crossing(2, Rgb{0.5f, 0.8f, 0.6f}, 160.0f, Sky{{0.04f, 0.30f, 0.22f}, {0.08f, 0.45f, 0.30f}}));
        writeMovie(out + "/cinder.avi", 40,
                   crossing(3, Rgb{0.9f, 0.4f, 0.3f}, 90.0f, Sky{{0.35f, 0.08f, 0.04f}, {0.55f, 0.15f, 0.06f}}));
        writeMovie(out + "/hangarreel.avi", 40,
                   crossing(4, Rgb{0.8f, 0.8f, 0.3f}, 140.0f, Sky{{0.28f, 0.08f, 0.38f}, {0.40f, 0.12f, 0.50f}}));
        writeMovie(out + "/comm_player.avi", 12, face(Rgb{0.8f, 0.65f, 0.5f}, Rgb{0.2f, 0.3f, 0.5f}));
        writeMovie(out + "/comm_wingman.avi", 12, face(Rgb{0.6f, 0.45f, 0.35f}, Rgb{0.2f, 0.4f, 0.3f}));
        writeMovie(out + "/comm_enemy.avi", 12, face(Rgb{0.5f, 0.7f, 0.5f}, Rgb{0.4f, 0.1f, 0.1f}));
        writeMovie(out + "/comm_carrier.avi", 12, face(Rgb{0.75f, 0.6f, 0.55f}, Rgb{0.3f, 0.3f, 0.35f}));
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
        return 1;
    }
    // The pictures are written outside the try block; only anyFailed decides the exit code after
    // them.
    demopaint::writeRgbaPng(out + "/harrowsky.png", 256, 256,
                            [](int x, int y) { return sky(x, y, Rgb{0.02f, 0.03f, 0.08f}, Rgb{0.08f, 0.1f, 0.2f}, 7); });
    demopaint::writeRgbaPng(out + "/cindersky.png", 256, 256,
                            [](int x, int y) { return sky(x, y, Rgb{0.1f, 0.02f, 0.02f}, Rgb{0.25f, 0.08f, 0.05f}, 8); });
    demopaint::writeRgbaPng(out + "/planet_harrow.png", 128, 128, planet(Rgb{0.5f, 0.6f, 0.8f}, 0.3f));
    demopaint::writeRgbaPng(out + "/moon_harrow.png", 128, 128, planet(Rgb{0.7f, 0.7f, 0.65f}, 0.0f));
    demopaint::writeRgbaPng(out + "/planet_cinder.png", 128, 128, planet(Rgb{0.8f, 0.4f, 0.2f}, 0.5f));
    // Writes radar0.png to radar3.png, the four quarter-turn frames.
    for (int i = 0; i < 4; ++i) demopaint::writeRgbaPng(out + "/radar" + std::to_string(i) + ".png", 32, 32, radar(i));
    return demopaint::anyFailed() ? 1 : 0;
}

#pragma once

#include <array>
#include <string>

// Writes small AVI files for the video tests, so no binary fixture is kept.
namespace testavi {

struct AviOptions {
    // FFmpeg encoder name: "rawvideo" stores BGR24 exactly, "cinepak" is a period codec.
    std::string codec = "rawvideo";
    int width = 320;
    int height = 240;
    int frames = 10;
    int fps = 10;
    // This frame's chunk is cut to its first 4 bytes, so it cannot be
    // decoded (the muxer pads raw frames back, so use a real codec).
    int brokenFrame = -1;
    // Four characters written in place of the codec's own, so no decoder is
    // found (the codec must have a tag of its own, e.g. cinepak's "cvid").
    std::string fourcc;
};

// Frame i is grey 20*i with a white band across its top and a red block in
// its bottom-left corner.
constexpr int kBandRows = 24;
constexpr int kBlockSize = 32;

// Colour (B, G, R) of pixel (x, yFromTop) of frame i.
std::array<int, 3> patternBgr(int frame, int x, int yFromTop, int width, int height);

// Throws std::runtime_error when FFmpeg refuses.
void writeVideoAvi(const std::string& path, const AviOptions& options = {});
// An AVI holding a single PCM sound stream.
void writeAudioOnlyAvi(const std::string& path);

}  // namespace testavi

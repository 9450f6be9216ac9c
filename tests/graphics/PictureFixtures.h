#pragma once

// Small picture files for the decoder's tests and the fuzzing seeds: one
// good file of each format and layout the game reads, and a table of hostile
// files whose headers declare what their bytes cannot hold.

#include <cstdint>
#include <string>
#include <vector>

namespace picturefixtures {

// Every good picture is 16 x 16: the lower eight rows kLower, the upper eight
// kUpper; where the file has alpha, the left half is opaque and the right
// half kRightAlpha.
constexpr int kSide = 16;
constexpr uint8_t kLower[3] = {200, 30, 30};
constexpr uint8_t kUpper[3] = {30, 30, 200};
constexpr uint8_t kRightAlpha = 64;

struct GoodPicture {
    std::string file;
    bool hasAlpha;
    bool lossy;  // JPEG: colours only close to the pattern
};

// Writes BMP (bottom-up and top-down), PNG (RGB and RGBA), JPEG and TGA
// (bottom-up RGB, top-down RGBA) files into folder.
std::vector<GoodPicture> writeGoodPictures(const std::string& folder);

struct HostilePicture {
    const char* what;
    std::string fileName;  // its extension is what the game would see
    std::string bytes;
};

// The hostile files; scratchFolder is used to make the good PNG one row cuts
// short.
std::vector<HostilePicture> hostilePictures(const std::string& scratchFolder);

}  // namespace picturefixtures

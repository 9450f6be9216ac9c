#pragma once

#include <sndfile.h>

#include <string>
#include <vector>

namespace speechtest {

struct WavContent {
    bool opened = false;
    SF_INFO info{};
    std::vector<short> samples;
};

// Reads a sound file with libsndfile; opened is false when it cannot.
WavContent readWav(const std::string& path);

}  // namespace speechtest

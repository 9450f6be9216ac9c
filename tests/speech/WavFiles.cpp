/*
 * Loads a whole sound file through libsndfile as 16-bit samples, together with its format
 * information, so tests can check its rate and length.
 */
#include "tests/speech/WavFiles.h"

namespace speechtest {

WavContent readWav(const std::string& path) {
    WavContent content;
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &content.info);
    if (!file) return content;
    content.opened = true;
    // One short per channel per frame; a 2-channel file of 100 frames needs 200.
    content.samples.resize(static_cast<std::size_t>(content.info.frames * content.info.channels));
    sf_count_t got = content.samples.empty() ? 0 : sf_read_short(file, content.samples.data(), content.samples.size());
    // Trimmed to what was actually read, which can be fewer than requested.
    content.samples.resize(static_cast<std::size_t>(got));
    sf_close(file);
    return content;
}

}  // namespace speechtest

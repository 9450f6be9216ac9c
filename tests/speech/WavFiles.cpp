#include "tests/speech/WavFiles.h"

#include <stdexcept>

namespace speechtest {

WavContent readWav(const std::string& path) {
    WavContent content;
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &content.info);
    if (!file) return content;
    content.opened = true;
    content.samples.resize(static_cast<std::size_t>(content.info.frames * content.info.channels));
    sf_count_t got = content.samples.empty() ? 0 : sf_read_short(file, content.samples.data(), content.samples.size());
    content.samples.resize(static_cast<std::size_t>(got));
    sf_close(file);
    return content;
}

void writeWav(const std::string& path, const std::vector<short>& samples) {
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error("cannot write " + path);
    if (!samples.empty()) sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

}  // namespace speechtest

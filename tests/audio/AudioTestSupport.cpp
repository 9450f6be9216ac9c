/*
 * Builds audio test fixtures: a settings file with chosen sound switches and volumes that replaces
 * the global Settings object, a sine tone written through libsndfile, and the text of a
 * sounds.xml. The helpers share no state, and only setAudioSettings changes anything global.
 */
#include "tests/audio/AudioTestSupport.h"

#include "core/Settings.h"
#include "tests/support/TestSupport.h"

#include <sndfile.h>

#include <cmath>
#include <stdexcept>

namespace audiotest {

void setAudioSettings(bool sound, bool music, int effectsVolume, int commVolume, int musicVolume) {
    // Each switch becomes a quoted attribute value, so true yields sound="true".
    auto b = [](bool v) { return v ? "\"true\"" : "\"false\""; };
    std::string xml = std::string("<?xml version=\"1.0\"?>\n<settings resolution=\"640x480:16\" sound=") +
                      b(sound) + " music=" + b(music) + " effectsvolume=\"" + std::to_string(effectsVolume) +
                      "\" commvolume=\"" + std::to_string(commVolume) + "\" musicvolume=\"" +
                      std::to_string(musicVolume) + "\"/>\n";
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("settings.xml"), xml);
    // The handler below names the file relatively, so the temporary folder must be the working
    // directory while it is built.
    testsupport::ScopedWorkingDir inside(dir.path());
    SettingsXmlHandler file("settings.xml");
    *Settings::instance() = Settings(file, GlCapabilities());
}

void writeTone(const std::string& path, double seconds, int channels, int rate, double frequency, int format) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    // Format 0 selects WAV; MP3 takes the MPEG layer III subtype, while WAV, FLAC and other major
    // formats are written as 16-bit PCM.
    const int major = format == 0 ? SF_FORMAT_WAV : format;
    info.format = major == SF_FORMAT_MPEG ? (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III) : (major | SF_FORMAT_PCM_16);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    }
    // The frame count truncates: 0.2 s at 22050 Hz gives 4410 frames.
    const long frames = static_cast<long>(seconds * rate);
    std::vector<short> data(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (long f = 0; f < frames; ++f) {
        // Amplitude 12000 stays inside the 16-bit range; every channel of frame f gets the same
        // value, at index f * channels + c.
        short value = static_cast<short>(12000.0 * std::sin(2.0 * M_PI * frequency * f / rate));
        for (int c = 0; c < channels; ++c) {
            data[static_cast<size_t>(f * channels + c)] = value;
        }
    }
    sf_writef_short(file, data.data(), frames);
    sf_close(file);
}

std::string soundsXml(const std::vector<std::string>& weapons, const std::vector<std::string>& missiles) {
    std::string xml = "<?xml version=\"1.0\"?>\n<sounds>\n";
    xml += "<armorsound><sound name=\"armor.wav\"/></armorsound>\n";
    xml += "<shieldsound><sound name=\"shield.wav\"/></shieldsound>\n";
    xml += "<explosionsound><sound name=\"explosion.wav\"/></explosionsound>\n";
    xml += "<weaponsounds>\n";
    for (const auto& name : weapons) {
        xml += "<sound name=\"" + name + "\"/>\n";
    }
    xml += "</weaponsounds>\n<missilesounds>\n";
    for (const auto& name : missiles) {
        xml += "<sound name=\"" + name + "\"/>\n";
    }
    xml += "</missilesounds>\n</sounds>\n";
    return xml;
}

}  // namespace audiotest

#include "audio/TextToSpeech.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <filesystem>
#include <system_error>

#include "audio/Sound.h"
#include "audio/SoundFactory.h"
#include "platform/Process.h"

namespace {

// Looked for in the working directory only, never along the search path.
const char* const TOOL_PATH = "./narrato";
const char* const PROBE_FILE = "temp.wav";

}  // namespace

TextToSpeech* TextToSpeech::instance() {
    static TextToSpeech speech;
    return &speech;
}

TextToSpeech::TextToSpeech() : available_(true) {
    available_ = probe();
    std::cout << (available_ ? "Text to speech engine found." : "Text to speech not available") << std::endl;
}

TextToSpeech::~TextToSpeech() = default;

Sound* TextToSpeech::speakTo(const char* text, const char* wavFile) {
    if (!available_) return new TimedSound();
    speakToFile(wavFile, text);
    SoundFactory::getInstance();
    return new Sound(wavFile);
}

Sound* TextToSpeech::speak(const char* text) {
    Sound* sound = speakTo(text, "speechout.wav");
    if (available_) sound->play();
    return sound;
}

void TextToSpeech::speakToFile(const char* wavFile, const char* text) {
    if (!available_) return;
    // The file name and the text are arguments of their own, passed on as
    // they are: texts come from briefing files and scripts and may hold any
    // character, none of which a shell or the tool gets to interpret.
    // A missing text or file name counts as an empty one.
    std::cout.flush();
    runProgramAndWait(TOOL_PATH, {"narrato", wavFile ? wavFile : "", text ? text : ""});
}

bool TextToSpeech::probe() {
    // A file left over from an earlier run must not pass for the tool's work.
    std::error_code error;
    std::filesystem::remove(PROBE_FILE, error);
    if (std::filesystem::exists(PROBE_FILE, error)) return false;

    speakToFile(PROBE_FILE, "text");
    std::FILE* file = std::fopen(PROBE_FILE, "rb");
    if (!file) return false;
    std::fclose(file);
    std::remove(PROBE_FILE);
    return true;
}

#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/speech/SpeechEngine.h"

namespace narrato {

// What the game's speech files are: PCM WAV, 16-bit, mono, at this rate.
constexpr int OUTPUT_RATE = 22050;

// Waits the given time (the pause after the usage text).
using Sleeper = std::function<void(std::chrono::milliseconds)>;

// The whole tool. args are the command-line arguments after the program name:
// the WAV file name and the text. Returns the exit code: -1 after the usage
// text when there are not exactly two arguments, 0 when the engine cannot be
// started, 1 otherwise (whether or not a file was written). Messages go to out.
int run(const std::vector<std::string>& args, SpeechEngine& engine, const Sleeper& sleep, std::ostream& out);

// Linear resampling of 16-bit mono samples from one rate to another.
std::vector<short> resample(const std::vector<short>& in, int fromRate, int toRate);

}  // namespace narrato

/*
 * One file-level pointer holds the voices in use; install only swaps it.
 */
#include "world/ship/RadioVoice.h"

namespace {
RadioVoices* voicesInUse = nullptr;
}  // namespace

RadioVoices* RadioVoices::installed() { return voicesInUse; }

void RadioVoices::install(RadioVoices* voices) { voicesInUse = voices; }

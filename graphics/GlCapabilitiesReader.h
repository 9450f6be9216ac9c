#pragma once

#include "core/GlCapabilities.h"

// Asks the extension loader what the driver of the current GL context
// offers. The graphics library installs a reader built on it as the
// process's (installGlCapabilitiesReader) when the program starts, so the
// first glCapabilities() asked under a current context, by Settings or the
// texture cache, gets the driver's answer whoever asks first.
GlCapabilities readGlCapabilities();

// Reads the driver of the current context, whose extension loader has been
// started, and installs its answer for the rest of the process. The game
// calls it right after the first glewInit, before the settings are read.
void loadGlCapabilities();

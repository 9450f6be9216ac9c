#pragma once

#include "core/GlCapabilities.h"

// Asks the extension loader what the driver of the current GL context
// offers. The graphics library installs a reader built on it as the
// process's (installGlCapabilitiesReader) when the program starts, so the
// first glCapabilities() asked under a current context, by Settings or the
// texture cache, gets the driver's answer whoever asks first.
GlCapabilities readGlCapabilities();

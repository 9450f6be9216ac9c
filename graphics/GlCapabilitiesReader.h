#pragma once

#include "core/GlCapabilities.h"

// Asks the extension loader (after glewInit, with a context current) what the
// driver offers.
GlCapabilities readGlCapabilities();
// Installs readGlCapabilities() as the process's capabilities unless some are
// installed already. The game calls it once after glewInit, before the first
// Settings::instance(); the texture cache calls it before asking.
void loadGlCapabilities();

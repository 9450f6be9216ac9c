#pragma once

#include <vector>

#include "core/Settings.h"

// Every mode of the default screen as XRandR reports it, with the root
// window's depth as bits per pixel; empty without a display.
std::vector<DisplayMode> queryDisplayModes();

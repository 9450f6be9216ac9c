#pragma once

#include <ostream>
#include <string>

#include "core/GlCapabilities.h"

// The graphics part of the start-up report: "Graphics: <vendor> <renderer>",
// then one line per capability, found or not, each flushed.
void reportGraphicsCapabilities(std::ostream& out, const std::string& vendor, const std::string& renderer,
                                const GlCapabilities& caps);
// The same for the current context and the installed capabilities, on
// standard output.
void reportGraphicsCapabilities();

#include "graphics/Light.h"

#include <cstring>

// Matches only the exact name "Light"; null never matches.
bool Light::isA(const char* name) const { return name && std::strcmp(name, "Light") == 0; }

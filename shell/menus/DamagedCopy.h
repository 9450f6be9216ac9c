#pragma once

#include <string>

// Keeps a file that could not be read to its end before the game writes it
// again: copies it byte for byte to "<file>.damaged", or to the first of
// "<file>.damaged.1", "<file>.damaged.2", ... that does not exist yet (an
// earlier copy is never replaced), and prints one line naming the copy.
// Returns the copy's name, or "" (with a line saying so) when no copy could
// be made; the caller then leaves the file alone.
std::string keepDamagedCopy(const std::string& fileName);

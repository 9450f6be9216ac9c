#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Makes Settings::instance() exist (read from a settings file in a temporary
// folder the first time) and puts the graphics switches back to plain
// textures: no compression, no mipmaps, anisotropy 1.
void useTestSettings();

// Installs the driver's real capabilities again after a test installed
// made-up ones.
void restoreDriverCapabilities();

// Writes a 24-bit BMP from RGB pixels given bottom row first.
void writeBmp(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
// Writes an RGBA PNG from pixels given bottom row first.
void writeRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

// Level 0 of the currently bound 2D texture as RGBA bytes, bottom row first.
std::vector<uint8_t> readBoundTexture(int width, int height);

}  // namespace testsupport

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"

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
// A 16 x 16 BMP of a disc of one colour on black, which keyed textures
// (billboards, planets) make transparent.
void writeDisc(const std::string& path, uint8_t r, uint8_t g, uint8_t b);
// Writes an RGBA PNG from pixels given bottom row first.
void writeRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

// Level 0 of the currently bound 2D texture as RGBA bytes, bottom row first.
std::vector<uint8_t> readBoundTexture(int width, int height);

// A GL test that works in a fresh folder of its own, with the test settings
// and the nebula switch on; the texture cache is emptied at its end.
class GlFolderTest : public GlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TempDir dir;
    std::unique_ptr<ScopedWorkingDir> cwd;
};

}  // namespace testsupport

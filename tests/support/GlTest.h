#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Size of the one GLUT window every GL test program draws into.
constexpr int kGlWindowWidth = 640;
constexpr int kGlWindowHeight = 480;

// Opens the GLUT window (RGBA, double-buffered, depth and stencil) once per
// program when the tests start, and prints the renderer. Without a display
// the program fails; it never skips.
class GlEnvironment : public ::testing::Environment {
public:
    GlEnvironment(int width = kGlWindowWidth, int height = kGlWindowHeight);
    void SetUp() override;
    void TearDown() override;
    static int window();

private:
    int width_;
    int height_;
};

// Puts the fixed-function state back to a known start: identity matrices,
// full-window viewport, black clear colour, lighting, texturing, blending,
// depth and stencil tests off, white colour, cleared buffers, no error.
void resetGlState();
// Projection in window pixels, origin bottom left.
void setPixelProjection();

using Rgba = std::array<uint8_t, 4>;
// Reads from the back buffer, where the tests draw. Origin bottom left.
Rgba readPixel(int x, int y);
std::vector<uint8_t> readRegion(int x, int y, int w, int h);  // RGBA rows, bottom up
// Whole window as a PPM/PNG-free raw dump is rarely needed; tests that keep
// pictures save them as PNG through writePng.
bool writePng(const std::string& path, int x, int y, int w, int h);

// Fixture for GL tests: resets the state before each test and fails the
// test when an OpenGL error is left pending.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace testsupport

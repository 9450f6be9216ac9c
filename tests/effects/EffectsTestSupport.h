#pragma once

#include <GL/glew.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace effectstest {

// Solid RGB pixels for a square picture of side n.
std::vector<uint8_t> solidRgb(int n, uint8_t r, uint8_t g, uint8_t b);

// A 4 x 4 opaque PNG of one colour.
void writeSolidPng(const std::string& path, uint8_t r, uint8_t g, uint8_t b);

// The two flame textures of the thrusters in a folder: an orange inner cone
// and a blue outer cone, 8 x 8 each.
void writeFlameTextures(const std::string& dir);

// Matrix of the given mode (GL_MODELVIEW_MATRIX or GL_PROJECTION_MATRIX).
std::array<float, 16> matrix(GLenum which);

// Whether a pixel is brighter than the black background.
bool lit(const std::array<uint8_t, 4>& p, int threshold = 24);

}  // namespace effectstest

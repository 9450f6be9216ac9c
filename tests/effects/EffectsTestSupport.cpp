/*
 * Builds small solid-colour test pictures and reads GL state for the effects tests. solidRgb packs
 * n·n RGB triples, which writeFlameTextures saves as two 8 x 8 BMPs. writeSolidPng writes a 4 x 4
 * RGBA PNG, matrix copies a current GL matrix, and lit thresholds a pixel's channel sum.
 */
#include "tests/effects/EffectsTestSupport.h"

#include "tests/graphics/GraphicsTestSupport.h"

namespace effectstest {

std::vector<uint8_t> solidRgb(int n, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgb;
    for (int i = 0; i < n * n; ++i) {
        rgb.push_back(r);
        rgb.push_back(g);
        rgb.push_back(b);
    }
    return rgb;
}

void writeSolidPng(const std::string& path, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 16; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    testsupport::writeRgbaPng(path, 4, 4, rgba);
}

void writeFlameTextures(const std::string& dir) {
    testsupport::writeBmp(dir + "/thruster.bmp", 8, 8, solidRgb(8, 255, 128, 0));
    testsupport::writeBmp(dir + "/thrusterp.bmp", 8, 8, solidRgb(8, 0, 0, 255));
}

std::array<float, 16> matrix(GLenum which) {
    std::array<float, 16> m{};
    glGetFloatv(which, m.data());
    return m;
}

// Alpha is ignored, and the sum must be strictly above the threshold, so with threshold 0 any
// non-black pixel counts as lit.
bool lit(const std::array<uint8_t, 4>& p, int threshold) {
    return p[0] + p[1] + p[2] > threshold;
}

}  // namespace effectstest

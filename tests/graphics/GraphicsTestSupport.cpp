#include "tests/graphics/GraphicsTestSupport.h"

#include <GL/glew.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "core/Settings.h"
#include "graphics/GlCapabilitiesReader.h"
#include "tests/support/TestSupport.h"
#include "tools/pngwrite/PngWrite.h"

namespace testsupport {

void useTestSettings() {
    static bool made = false;
    if (!made) {
        TempDir dir;
        writeFile(dir.file("settings.xml"), "<settings resolution=\"640x480:16\" anisotropy=\"1\"/>\n");
        ScopedWorkingDir cwd(dir.path());
        Settings::instance();
        made = true;
    }
    Settings* s = Settings::instance();
    s->setTextureCompression(0);
    s->setMipmap(false);
    s->setAnisotropy(1);
}

void useDriverCapabilities() { setGlCapabilities(readGlCapabilities()); }

namespace {
void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
}  // namespace

void writeBmp(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
    int stride = (width * 3 + 3) & ~3;
    uint32_t imageSize = static_cast<uint32_t>(stride * height);
    std::string out = "BM";
    put32(out, 54 + imageSize);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));  // positive: bottom row first
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, imageSize);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgb[static_cast<size_t>((y * width + x) * 3)];
            out += static_cast<char>(p[2]);
            out += static_cast<char>(p[1]);
            out += static_cast<char>(p[0]);
        }
        for (int pad = width * 3; pad < stride; ++pad) out += '\0';
    }
    writeFile(path, out);
}

void writeRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (!pngwrite::writePng(path, width, height, 4, rgba.data(), pngwrite::RowOrder::BottomFirst))
        throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> readBoundTexture(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace testsupport

#include "tests/graphics/GraphicsTestSupport.h"

#include <GL/glew.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "core/Settings.h"
#include "graphics/GlCapabilitiesReader.h"
#include "tests/support/TestSupport.h"
#include "tools/imagewrite/ImageWrite.h"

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

void restoreDriverCapabilities() { setGlCapabilities(readGlCapabilities()); }

void writeBmp(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
    if (!imagewrite::writeBmp(path, width, height, rgb.data())) throw std::runtime_error("cannot write " + path);
}

void writeRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (!imagewrite::writePng(path, width, height, 4, rgba.data(), imagewrite::RowOrder::BottomFirst))
        throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> readBoundTexture(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace testsupport

/*
 * Helpers for GL tests. They prepare the settings once and reset their texture switches on every
 * call, write small BMP and PNG pictures through the image writer, read back the bound texture,
 * and give GlFolderTest its setup order. GlFolderTest sets up GlTest first, then the settings, and
 * changes into its folder last; teardown undoes these steps in reverse.
 */
#include "tests/graphics/GraphicsTestSupport.h"

#include <GL/glew.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "core/Settings.h"
#include "graphics/GlCapabilitiesReader.h"
#include "graphics/TextureFactory.h"
#include "tests/support/TestSupport.h"
#include "tools/imagewrite/ImageWrite.h"

namespace testsupport {

void useTestSettings() {
    // The first call runs Settings::instance() while the temporary folder holding settings.xml is
    // the working directory. The flag keeps later calls from doing that again, so they only reset
    // the switches below.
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

void writeDisc(const std::string& path, uint8_t r, uint8_t g, uint8_t b) {
    const int n = 16;
    std::vector<uint8_t> rgb;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = x + 0.5f - n / 2.0f, dy = y + 0.5f - n / 2.0f;
            const bool in = dx * dx + dy * dy < (n / 2.0f) * (n / 2.0f);
            rgb.insert(rgb.end(), {in ? r : uint8_t(0), in ? g : uint8_t(0), in ? b : uint8_t(0)});
        }
    writeBmp(path, n, n, rgb);
}

void writeRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (!imagewrite::writePng(path, width, height, 4, rgba.data(), imagewrite::RowOrder::BottomFirst))
        throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> readBoundTexture(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    // With alignment 1, rows are packed with no padding, so the width*height*4 buffer matches what
    // glGetTexImage writes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void GlFolderTest::SetUp() {
    GlTest::SetUp();
    useTestSettings();
    Settings::instance()->setNebula(true);
    cwd = std::make_unique<ScopedWorkingDir>(dir.path());
}

void GlFolderTest::TearDown() {
    // The folder is left first, then the textures are freed, then GlTest is torn down: the reverse
    // of SetUp.
    cwd.reset();
    freeAllTextures();
    GlTest::TearDown();
}

}  // namespace testsupport

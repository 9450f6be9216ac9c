// libFuzzer entry for the picture path: the bytes become a file, which goes
// through the size guard, the decoder and the pixel preparation of a
// colour-keyed and an alpha texture, with no GL context. Any bytes either
// give pixels of exactly the size they claim, within the limits, or throw
// FileNotFoundException naming the file.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "core/Exceptions.h"
#include "core/GlCapabilities.h"
#include "graphics/TexturePixels.h"
#include "platform/picture/PictureDecoder.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

// A driver whose largest texture is small keeps every decode quick.
constexpr int kMaxSide = 512;

// TGA files are known by their name; every other format by its bytes.
constexpr const char* kFile = "fuzz.tga";

// Once per process: a working folder of its own and the driver's limits.
void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    fuzzsupport::enterFuzzFolder("picture_fuzz");
    GlCapabilities caps;
    caps.maxTextureSize = kMaxSide;
    setGlCapabilities(caps);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    const std::string file = kFile;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (TextureKind kind : {TextureKind::ColourKeyed, TextureKind::OwnAlpha}) {
        TexturePixels pixels;
        try {
            pixels = prepareTexturePixels(file, kind, Color(0.0f, 0.0f, 0.0f));
        } catch (const FileNotFoundException& e) {
            if (e.getFileName() != file) __builtin_trap();
            continue;
        }
        if (pixels.width < 1 || pixels.height < 1 || pixels.width > kMaxSide || pixels.height > kMaxSide)
            __builtin_trap();
        if (pixels.data.size() != static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4)
            __builtin_trap();
        // Every byte is read, so the sanitizers see any that is not there.
        volatile unsigned sum = 0;
        for (unsigned char b : pixels.data) sum = sum + b;
    }
    return 0;
}

/*
 * Reads saved PNG screenshots through libpng's simplified API, and runs a test program with its
 * output kept in a log.
 */
#include "tests/support/Screenshot.h"

#include <png.h>

#include <filesystem>
#include <iostream>

#include "tests/support/TestSupport.h"

namespace testsupport {

bool readScreenshot(const std::string& path, Screenshot& shot) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Asking for PNG_FORMAT_RGB makes libpng convert any source format to 3 bytes a pixel, top row
    // first; PNG_IMAGE_SIZE then sizes the buffer for that.
    image.format = PNG_FORMAT_RGB;
    shot.width = static_cast<int>(image.width);
    shot.height = static_cast<int>(image.height);
    shot.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, shot.rgb.data(), 0, nullptr) != 0;
}

int runProgram(const std::vector<std::string>& args, const std::string& log, std::string& output) {
    const ProgramRun run = runInFolder(args, std::filesystem::current_path().string());
    writeFile(log, run.out);
    std::cerr << run.err;
    output = run.out;
    return run.status;
}

}  // namespace testsupport

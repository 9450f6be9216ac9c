#pragma once

// The working folder of a fuzz program: made under the temporary folder,
// named after the program and its process, and removed when the process
// ends.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzsupport {

inline std::filesystem::path& fuzzFolder() {
    static std::filesystem::path dir;
    return dir;
}

inline void removeFuzzFolder() {
    std::error_code ec;
    std::filesystem::remove_all(fuzzFolder(), ec);
}

// Makes the folder the working directory.
inline void enterFuzzFolder(const std::string& program) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (program + "." + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    if (chdir(dir.c_str()) != 0) std::abort();
    fuzzFolder() = dir;
    std::atexit(removeFuzzFolder);
}

}  // namespace fuzzsupport

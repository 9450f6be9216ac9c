#pragma once

// A temporary folder of the fuzzing process's own, made on the first call
// (named by prefix and the process id) and removed when the process exits.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzzsupport {

inline std::filesystem::path& folderOfThisProcess() {
    static std::filesystem::path dir;
    return dir;
}

inline void removeFolderOfThisProcess() {
    std::error_code ec;
    std::filesystem::remove_all(folderOfThisProcess(), ec);
}

inline const std::filesystem::path& fuzzFolder(const std::string& prefix) {
    std::filesystem::path& dir = folderOfThisProcess();
    if (dir.empty()) {
        dir = std::filesystem::temp_directory_path() / (prefix + "." + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        std::atexit(removeFolderOfThisProcess);
    }
    return dir;
}

}  // namespace fuzzsupport

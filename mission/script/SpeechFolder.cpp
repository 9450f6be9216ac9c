#include "mission/script/SpeechFolder.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace speechfolder {

namespace {

// The entries of the folder, without following links.
std::vector<fs::directory_entry> entries() {
    std::vector<fs::directory_entry> found;
    std::error_code error;
    for (fs::directory_iterator it(SPEECH_FOLDER, error), end; !error && it != end; it.increment(error))
        found.push_back(*it);
    return found;
}

fs::file_type typeOf(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type();
}

}  // namespace

bool startAfresh() {
    std::error_code error;
    switch (typeOf(SPEECH_FOLDER)) {
        case fs::file_type::not_found: return fs::create_directory(SPEECH_FOLDER, error);
        case fs::file_type::directory: break;
        default: return false;
    }
    for (const fs::directory_entry& entry : entries()) {
        const fs::file_type type = typeOf(entry.path());
        if (type == fs::file_type::regular || type == fs::file_type::symlink) fs::remove(entry.path(), error);
    }
    return true;
}

std::string fileFor(int n) { return (fs::path(SPEECH_FOLDER) / (std::to_string(n) + ".wav")).string(); }

bool makeWayFor(const std::string& file) {
    const fs::file_type type = typeOf(file);
    if (type == fs::file_type::not_found || type == fs::file_type::regular) return true;
    std::error_code error;
    return fs::remove(file, error) && !error;
}

std::uintmax_t bytesHeld() {
    std::uintmax_t bytes = 0;
    for (const fs::directory_entry& entry : entries()) {
        if (typeOf(entry.path()) != fs::file_type::regular) continue;
        std::error_code error;
        const std::uintmax_t size = fs::file_size(entry.path(), error);
        if (!error) bytes += size;
    }
    return bytes;
}

void remove(const std::string& file) {
    std::error_code error;
    fs::remove(file, error);
}

}  // namespace speechfolder

/*
 * Opens the speech folder once, then does every listing, lookup, removal and size count relative
 * to that descriptor, never following a link at the last name. namesIn lists the entries through a
 * second descriptor, and look reads what stands under a name. The Folder methods combine the two
 * to empty the folder, clear a name for the speech tool, total the regular files and remove one
 * speech.
 */
#include "mission/script/SpeechFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace speechfolder {

namespace {

// O_DIRECTORY fails on anything but a folder, and O_NOFOLLOW fails on a link at the final name, so
// a link named SPEECH_FOLDER is never entered.
constexpr int FOLDER_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The name of speech n's file inside the folder.
std::string nameFor(int n) { return std::to_string(n) + ".wav"; }

// The names in the folder held by descriptor.
std::vector<std::string> namesIn(int descriptor) {
    std::vector<std::string> names;
    // A descriptor of its own for the listing, which closedir closes.
    const int listing = openat(descriptor, ".", FOLDER_FLAGS);
    if (listing < 0) return names;
    // On success fdopendir takes over listing, and closedir closes it. On failure it is still
    // ours, hence the close below.
    DIR* dir = fdopendir(listing);
    if (!dir) {
        close(listing);
        return names;
    }
    // "." and ".." are skipped so that no caller ever looks at or removes them.
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    closedir(dir);
    return names;
}

// What stands under the name in the folder, the name itself (never what a
// link leads to); false when nothing does.
bool look(int descriptor, const std::string& name, struct stat& found) {
    return fstatat(descriptor, name.c_str(), &found, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace

std::optional<Folder> Folder::open() {
    int descriptor = openat(AT_FDCWD, SPEECH_FOLDER, FOLDER_FLAGS);
    // Only a missing name (ENOENT) makes the folder. The new folder is opened with the same flags,
    // so the same checks hold for it.
    if (descriptor < 0 && errno == ENOENT && mkdirat(AT_FDCWD, SPEECH_FOLDER, 0777) == 0)
        descriptor = openat(AT_FDCWD, SPEECH_FOLDER, FOLDER_FLAGS);
    if (descriptor < 0) return std::nullopt;
    return Folder(descriptor);
}

// The moved-from Folder holds -1, so its destructor closes nothing and the descriptor is closed
// once.
Folder::Folder(Folder&& other) noexcept : descriptor_(other.descriptor_) { other.descriptor_ = -1; }

Folder::~Folder() {
    if (descriptor_ >= 0) close(descriptor_);
}

void Folder::empty() const {
    for (const std::string& name : namesIn(descriptor_)) {
        struct stat found {};
        // unlinkat removes a link itself, not its target. Folders and other kinds stay.
        if (look(descriptor_, name, found) && (S_ISREG(found.st_mode) || S_ISLNK(found.st_mode)))
            unlinkat(descriptor_, name.c_str(), 0);
    }
}

// A path by name rather than by descriptor, for the speech tool and for playback.
std::string Folder::fileFor(int n) const { return std::string(SPEECH_FOLDER) + "/" + nameFor(n); }

bool Folder::makeWayFor(int n) const {
    const std::string name = nameFor(n);
    struct stat found {};
    // A failed look counts as free only when nothing stands there. Any other error means something
    // stays.
    if (!look(descriptor_, name, found)) return errno == ENOENT;
    // A regular file is left in place, for the speech tool to write over.
    if (S_ISREG(found.st_mode)) return true;
    // AT_REMOVEDIR removes a folder only when it is empty.
    return unlinkat(descriptor_, name.c_str(), S_ISDIR(found.st_mode) ? AT_REMOVEDIR : 0) == 0;
}

std::uintmax_t Folder::bytesHeld() const {
    std::uintmax_t bytes = 0;
    for (const std::string& name : namesIn(descriptor_)) {
        struct stat found {};
        if (look(descriptor_, name, found) && S_ISREG(found.st_mode)) bytes += static_cast<std::uintmax_t>(found.st_size);
    }
    return bytes;
}

void Folder::remove(int n) const { unlinkat(descriptor_, nameFor(n).c_str(), 0); }

}  // namespace speechfolder

/*
 * Reads the whole file into memory, then tries the copy names in turn, creating each only if it is
 * absent, so no earlier copy is overwritten. A failed write or close removes the half-made copy.
 */
#include "shell/menus/DamagedCopy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iostream>
#include <iterator>

namespace {

// Creates the file only when it does not exist yet; -1 with errno EEXIST
// when it does.
int createNew(const std::string& name) { return open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666); }

// Loops over short writes and retries after EINTR; returns true only once every byte is written
// and fsync has succeeded.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return fsync(fd) == 0;
}

}  // namespace

std::string keepDamagedCopy(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file sets failbit as well, so only a failure without eof, such as a
    // file that cannot be opened, counts as a read error.
    if (!in.eof() && in.fail()) {
        std::cout << "Could not read " << fileName << " to keep a copy of it" << std::endl;
        return std::string();
    }
    const std::string base = fileName + ".damaged";
    for (int n = 0; n < 10000; ++n) {
        const std::string name = n == 0 ? base : base + "." + std::to_string(n);
        const int fd = createNew(name);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            break;
        }
        const bool ok = writeAll(fd, bytes);
        if (close(fd) == 0 && ok) {
            std::cout << fileName << " was damaged; its old content is kept in " << name << std::endl;
            return name;
        }
        unlink(name.c_str());
        break;
    }
    std::cout << "Could not keep a copy of the damaged " << fileName << std::endl;
    return std::string();
}

/*
 * Admits only regular files, checked by stat before opening and by fstat on the descriptor after.
 * The other two functions rest on openRegularFile, and readRegularFile turns allocation failures
 * into reasons.
 */
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

void setWhy(std::string* why, const std::string& text) {
    if (why) *why = text;
}

const char* kindOf(mode_t mode) {
    // Only a folder has a system message of its own. Every other kind gets the fixed text.
    return S_ISDIR(mode) ? std::strerror(EISDIR) : "Not a regular file";
}

}  // namespace

int openRegularFile(const std::string& name, std::string* why) {
    // Look first, so that a device or a FIFO is never opened at all.
    struct stat st;
    if (::stat(name.c_str(), &st) != 0) {
        setWhy(why, std::strerror(errno));
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        setWhy(why, kindOf(st.st_mode));
        return -1;
    }
    // The name may have been replaced since: non-blocking, then checked again
    // on what was really opened.
    int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        setWhy(why, std::strerror(errno));
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        setWhy(why, kindOf(st.st_mode));
        ::close(fd);
        return -1;
    }
    int flags = ::fcntl(fd, F_GETFL);
    // Blocking is restored so that later reads wait normally.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool isReadableRegularFile(const std::string& name) {
    int fd = openRegularFile(name);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool readRegularFile(const std::string& name, std::string& out, std::string* why) {
    out.clear();
    int fd = openRegularFile(name, why);
    if (fd < 0) return false;
    bool ok = true;
    try {
        struct stat st;
        // The size only reserves memory. The loop reads until end of file, so a file that changes
        // size is still read whole.
        if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
        char chunk[65536];
        for (;;) {
            ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got == 0) break;
            if (got < 0) {
                if (errno == EINTR) continue;
                setWhy(why, std::strerror(errno));
                ok = false;
                break;
            }
            out.append(chunk, static_cast<size_t>(got));
        }
    } catch (const std::bad_alloc&) {
        setWhy(why, std::strerror(ENOMEM));
        ok = false;
    } catch (const std::length_error&) {
        setWhy(why, std::strerror(EFBIG));
        ok = false;
    }
    ::close(fd);
    // Swapping with an empty string frees the memory, which clear would keep.
    if (!ok) std::string().swap(out);
    return ok;
}

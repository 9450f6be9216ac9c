#include "core/SafeWrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

mode_t currentUmask() {
    mode_t m = umask(0);
    umask(m);
    return m;
}

const char kTempInfix[] = ".tmp";
const size_t kTempRandomChars = 6;  // mkstemp's XXXXXX

// The file a chain of symbolic links ends at (the name itself when it is no
// link), so that a linked file is rewritten where it lives and the link
// stays. A relative link is read from the link's own folder. False for a
// chain that loops or cannot be read.
bool followLinks(const std::string& target, std::string& resolved) {
    std::string path = target;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            resolved = path;
            return true;
        }
        char buf[PATH_MAX];
        ssize_t n = readlink(path.c_str(), buf, sizeof buf);
        if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return false;
        std::string dest(buf, static_cast<size_t>(n));
        size_t slash = path.rfind('/');
        if (dest[0] != '/' && slash != std::string::npos) dest = path.substr(0, slash + 1) + dest;
        path = dest;
    }
    return false;
}

bool isTempName(const std::string& entry, const std::string& base) {
    const std::string prefix = base + kTempInfix;
    if (entry.size() != prefix.size() + kTempRandomChars || entry.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < entry.size(); ++i) {
        char c = entry[i];
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) return false;
    }
    return true;
}

// Removes the temporary files that earlier writes of target left behind when
// they were killed before their rename.
void removeLeftovers(const std::string& target) {
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> doomed;
    while (dirent* e = readdir(dir)) {
        if (isTempName(e->d_name, base)) doomed.push_back(folder + "/" + e->d_name);
    }
    closedir(dir);
    for (const std::string& path : doomed) {
        struct stat st;
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(path.c_str());
    }
}

}  // namespace

bool safeWriteFile(const std::string& name, const std::function<void(std::ostream&)>& writeTo) {
    std::string target;
    if (!followLinks(name, target)) return false;
    std::string templ = target + kTempInfix + std::string(kTempRandomChars, 'X');
    std::vector<char> buffer(templ.begin(), templ.end());
    buffer.push_back('\0');
    int fd = mkstemp(buffer.data());
    if (fd < 0) return false;
    std::string tempName(buffer.data());

    // Keep the target's permissions, or give a new file the usual ones.
    struct stat st;
    mode_t mode = (stat(target.c_str(), &st) == 0) ? (st.st_mode & 07777) : (0666 & ~currentUmask());
    fchmod(fd, mode);
    close(fd);

    bool ok = false;
    try {
        std::ofstream out(tempName, std::ios::binary | std::ios::trunc);
        if (out) {
            writeTo(out);
            out.flush();
            ok = static_cast<bool>(out);
            out.close();
            ok = ok && !out.fail();
        }
    } catch (...) {
        std::remove(tempName.c_str());
        throw;
    }
    if (ok) {
        int sfd = open(tempName.c_str(), O_RDONLY);
        if (sfd >= 0) {
            if (fsync(sfd) != 0) ok = false;
            close(sfd);
        } else {
            ok = false;
        }
    }
    if (ok && std::rename(tempName.c_str(), target.c_str()) == 0) {
        removeLeftovers(target);
        return true;
    }
    std::remove(tempName.c_str());
    return false;
}

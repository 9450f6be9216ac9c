#include "core/SafeWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

mode_t currentUmask() {
    mode_t m = umask(0);
    umask(m);
    return m;
}

}  // namespace

bool safeWriteFile(const std::string& target, const std::function<void(std::ostream&)>& writeTo) {
    std::string templ = target + ".tmpXXXXXX";
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) return false;
    std::string tempName(name.data());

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
    if (ok && std::rename(tempName.c_str(), target.c_str()) == 0) return true;
    std::remove(tempName.c_str());
    return false;
}

#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

// Runs a body in a child process under a limit: files that may not grow
// past a size, to see what a write does when the disk fills, or an address
// space that may not grow much, to see that a reader keeps its memory in
// proportion to its file.
namespace testsupport {

struct ChildEnd {
    bool signalled = false;
    // The signal that ended the child, 0 when it exited.
    int signal = 0;
    int code = -1;
    std::string out;
};

// Runs prepare, then body, in a child; answers the child's end (status or
// signal) and what it printed. The child exits 0 when body answers true, 3
// when it answers false. signalled tells whether the child ended by
// expectedSignal.
template <class Prepare, class Body>
ChildEnd runInChild(int expectedSignal, Prepare prepare, Body body) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    std::cout.flush();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        prepare();
        const bool ok = body();
        std::cout.flush();
        _exit(ok ? 0 : 3);
    }
    close(fds[1]);
    ChildEnd end;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) end.out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    end.signalled = end.signal != 0 && end.signal == expectedSignal;
    if (WIFEXITED(status)) end.code = WEXITSTATUS(status);
    return end;
}

// Runs body in a child whose files may not grow past limit bytes.
// signalled: the child ended by SIGXFSZ.
template <class Body>
ChildEnd runLimited(rlim_t limit, bool ignoreSignal, Body body) {
    return runInChild(
        SIGXFSZ,
        [&] {
            if (ignoreSignal) signal(SIGXFSZ, SIG_IGN);
            rlimit r{limit, limit};
            setrlimit(RLIMIT_FSIZE, &r);
        },
        body);
}

// The process's address space in bytes (VmSize), 0 when unknown.
inline size_t addressSpaceBytes() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    size_t kb = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmSize:", 7) == 0) kb = static_cast<size_t>(std::strtoull(line + 7, nullptr, 10));
    std::fclose(status);
    return kb * 1024;
}

// Runs body in a child whose address space may grow by at most headroom
// bytes (RLIMIT_AS, as "ulimit -v" sets it): an allocation past that fails.
template <class Body>
ChildEnd runWithinAddressSpace(size_t headroom, Body body) {
    return runInChild(
        0,
        [&] {
            const rlim_t limit = static_cast<rlim_t>(addressSpaceBytes() + headroom);
            rlimit r{limit, limit};
            setrlimit(RLIMIT_AS, &r);
        },
        body);
}

}  // namespace testsupport

#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <iostream>
#include <string>

// Runs a body in a child process whose files may not grow past a size, to
// see what a write does when the disk fills.
namespace testsupport {

struct ChildEnd {
    bool signalled = false;
    int code = -1;
    std::string out;
};

// Runs body in a child whose files may not grow past limit bytes; answers
// the child's end (status or signal) and what it printed. The child exits
// 0 when body answers true, 3 when it answers false.
template <class Body>
ChildEnd runLimited(rlim_t limit, bool ignoreSignal, Body body) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    std::cout.flush();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        if (ignoreSignal) signal(SIGXFSZ, SIG_IGN);
        rlimit r{limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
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
    end.signalled = WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
    if (WIFEXITED(status)) end.code = WEXITSTATUS(status);
    return end;
}

}  // namespace testsupport

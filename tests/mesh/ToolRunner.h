#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace meshfixtures {

// Runs obj2meshbin as the build made it; its exit status, -1 when it did not run.
inline int runTool(const std::vector<std::string>& args) {
    std::string tool = OBJ2MESHBIN_PATH;
    std::vector<std::string> copies = args;
    std::vector<char*> argv{tool.data()};
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace meshfixtures

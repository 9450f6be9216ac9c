/*
 * Runs a program as a child process through posix_spawn, with its standard output written to a
 * file in a temporary folder and its working directory set to dir. It then waits for the child and
 * returns its exit status, captured output and run time. listFolder gives a folder's entry names
 * in sorted order, so tests can compare a folder's contents exactly.
 */
#include "tests/speech/RunProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "tests/support/TestSupport.h"

extern char** environ;

namespace speechtest {

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& dir) {
    testsupport::TempDir capture;
    std::string outFile = capture.file("stdout.txt");

    std::vector<char*> argv;
    // args[0] becomes the child's argv[0], kept apart from the program path.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in order in the child, so this open happens before the chdir below.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());

    auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // Uses posix_spawn rather than posix_spawnp, so program is started as given, with no search
    // along PATH and no shell.
    int err = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) throw std::runtime_error("could not start " + program);

    int wstatus = 0;
    // Retries when a signal interrupts the wait; any other failure throws.
    while (waitpid(pid, &wstatus, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    ProgramResult result;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    result.output = testsupport::readFile(outFile);
    return result;
}

std::vector<std::string> listFolder(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace speechtest

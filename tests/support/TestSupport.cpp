/*
 * File, folder and process helpers for the tests: temporary folders removed on destruction, a
 * scoped change of working folder, whole-file reads and writes, and running a program with its
 * output captured in files.
 */
#include "tests/support/TestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace testsupport {

std::string dataPath(const std::string& relative) {
    std::string base = VORANTIS_TEST_DATA_DIR;
    // An empty relative path answers the data folder itself, with no trailing slash.
    return relative.empty() ? base : base + "/" + relative;
}

TempDir::TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "vorantis-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable, NUL-terminated copy
    // of the text.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

ScopedWorkingDir::ScopedWorkingDir(const std::string& dir) {
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(dir);
}

ScopedWorkingDir::~ScopedWorkingDir() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

ProgramRun runInFolder(const std::vector<std::string>& args, const std::string& dir) {
    TempDir capture;
    const std::string outFile = capture.file("stdout");
    const std::string errFile = capture.file("stderr");
    // argv needs mutable char pointers, so the words are copied and pointed into; words must
    // outlive the spawn.
    std::vector<std::string> words = args;
    std::vector<char*> argv;
    for (std::string& a : words) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child changes to dir before it starts, which leaves the test's own working folder alone.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ProgramRun run;
    if (spawned != 0) return run;
    int status = 0;
    // A wait interrupted by a signal is retried; any other failure returns run as first made.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return run;
    }
    // A program ended by a signal counts as -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(outFile);
    run.err = readFile(errFile);
    return run;
}

}  // namespace testsupport

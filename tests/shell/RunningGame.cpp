/*
 * Starts a game process with posix_spawn, with its output and errors going to files in its folder,
 * and follows it through non-blocking waitpid polls. hasExited is the one place that reaps the
 * child and records its exit status or ending signal. waitForExit and waitForOutput poll it with
 * short sleeps, and signal and the destructor do nothing to a process already reaped.
 */
#include "tests/shell/RunningGame.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "tests/support/TestSupport.h"

extern char** environ;

namespace shelltest {

using Clock = std::chrono::steady_clock;

RunningGame::RunningGame(const std::vector<std::string>& args, const std::string& dir)
    : out_(dir + "/stdout.txt"), err_(dir + "/stderr.txt") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncating means output from an earlier run in the same folder does not match.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child starts in dir, so relative file names the game opens resolve there.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    std::vector<char*> argv;
    // posix_spawn takes char*; the pointers stay valid because args outlives the call.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The stop signals as a program started from a terminal has them, however
    // the tests were started (a background job of a script ignores SIGINT).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stopSignals, signal);
    posix_spawnattr_setsigdefault(&attributes, &stopSignals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    // On failure pid_ is -1, so started() is false and signal, hasExited and the destructor do
    // nothing.
    if (posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), environ) != 0) pid_ = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

RunningGame::~RunningGame() {
    if (pid_ > 0 && !exited_) {
        // Kill and then reap, so the child does not outlive the test as an unreaped process.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void RunningGame::signal(int number) const {
    if (pid_ > 0 && !exited_) kill(pid_, number);
}

bool RunningGame::hasExited() {
    int status = 0;
    // Reaps at most once; after exited_ is set, the pid is never waited on again.
    if (!exited_ && pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        if (WIFEXITED(status)) status_ = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) killedBy_ = WTERMSIG(status);
    }
    return exited_;
}

int RunningGame::waitForExit(std::chrono::milliseconds limit) {
    const Clock::time_point end = Clock::now() + limit;
    while (!hasExited() && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // status_ stays -1 when a signal ended the game, so that case also returns -1.
    return exited_ ? status_ : -1;
}

bool RunningGame::waitForOutput(const std::string& text, std::chrono::milliseconds limit) {
    const Clock::time_point end = Clock::now() + limit;
    for (;;) {
        // The whole file is read again on each poll. Text already written is found even if the
        // game has since ended.
        if (output().find(text) != std::string::npos) return true;
        if (hasExited() || Clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string RunningGame::output() const { return testsupport::readFile(out_); }

std::string RunningGame::errors() const { return testsupport::readFile(err_); }

}  // namespace shelltest

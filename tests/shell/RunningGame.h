#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// A game program running in a folder, its standard output and error in
// files there; killed at the end of scope if it is still running.
namespace shelltest {

class RunningGame {
public:
    // args[0] is the program's path.
    RunningGame(const std::vector<std::string>& args, const std::string& dir);
    ~RunningGame();
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Sends the signal to the game.
    void signal(int number) const;
    // Whether it has ended, by an exit or a signal.
    bool hasExited();
    // The exit status once the game has exited within the time; -1 when it
    // did not end within it or was ended by a signal (killedBy).
    int waitForExit(std::chrono::milliseconds limit);
    // The signal that ended the game; 0 when none did.
    int killedBy() const { return killedBy_; }
    // Waits until its standard output holds the text; false when it does not
    // within the time or the game has ended.
    bool waitForOutput(const std::string& text, std::chrono::milliseconds limit);
    std::string output() const;
    std::string errors() const;

private:
    std::string out_, err_;
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = -1;
    int killedBy_ = 0;
};

}  // namespace shelltest

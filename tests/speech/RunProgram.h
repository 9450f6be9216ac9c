#pragma once

#include <string>
#include <vector>

namespace speechtest {

struct ProgramResult {
    int status = -1;         // exit status, -1 when it did not exit normally
    std::string output;      // everything written to standard output
    double seconds = 0.0;    // how long it ran
};

// Runs a program in the given folder with the argument vector (no shell),
// standard output captured, and waits for it.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& dir);

// Names of the entries of a folder, sorted.
std::vector<std::string> listFolder(const std::string& dir);

}  // namespace speechtest

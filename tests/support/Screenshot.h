#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the tests that check a saved screenshot have in common.
namespace testsupport {

// A saved picture, rows top down, 3 bytes a pixel.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// Reads a PNG as RGB; false when it cannot.
bool readScreenshot(const std::string& path, Screenshot& shot);

// Runs a program (args[0] is its path) with its standard output in the file
// log and its standard error passed on to the caller's. Answers its exit
// status, or -1 when it could not start or did not exit; what it printed
// goes to output.
int runProgram(const std::vector<std::string>& args, const std::string& log, std::string& output);

}  // namespace testsupport

#pragma once

#include <string>
#include <vector>

// Starts a program and waits until it has ended. path names the program file
// itself (relative to the working directory or absolute; the search path is
// not used). args is the whole argument vector, the program's own name first;
// no shell is involved, so every argument reaches the program exactly as
// given, blanks, quotes and all. Returns the program's exit status, or -1 when
// it could not be started or did not end normally.
int runProgramAndWait(const std::string& path, const std::vector<std::string>& args);

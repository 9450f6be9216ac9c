#pragma once

#include <string>
#include <vector>

namespace testsupport {

// Folder of the committed test fixtures.
std::string dataPath(const std::string& relative = "");

// A fresh temporary folder, removed with everything in it at the end of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Makes a folder the working directory for the scope.
class ScopedWorkingDir {
public:
    explicit ScopedWorkingDir(const std::string& dir);
    ~ScopedWorkingDir();
    ScopedWorkingDir(const ScopedWorkingDir&) = delete;
    ScopedWorkingDir& operator=(const ScopedWorkingDir&) = delete;

private:
    std::string previous_;
};

void writeFile(const std::string& path, const std::string& content);
std::string readFile(const std::string& path);

// What a program run by runInFolder left behind.
struct ProgramRun {
    int status = -1;  // exit status; -1 when it could not start or did not exit
    std::string out;  // its standard output
    std::string err;  // its standard error
};

// Runs a program (args[0] is its path; no shell, no search path) in the
// folder as its working directory and waits for it to end.
ProgramRun runInFolder(const std::vector<std::string>& args, const std::string& dir);

}  // namespace testsupport

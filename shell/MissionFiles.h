#pragma once

#include <string>

// A mission file name up to its first '.' (the whole name without one); the
// files of a mission are named by it.
std::string missionBaseName(const std::string& missionFile);
// The mission's briefing file: its base name followed by ".briefing.xml".
std::string briefingFileName(const std::string& missionFile);

#pragma once

#include <ostream>
#include <string>

namespace missiontest {

// Reads a mission file and prints its mission line, navigation points (each
// with its ship records, wave by wave) and objectives. A file that cannot be
// read is reported as the game's top level reports it; the answer is then 1,
// else 0.
int dumpMission(const std::string& fileName, std::ostream& out);

}  // namespace missiontest

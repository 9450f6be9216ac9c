/*
 * Derives a mission's other file names from its own file name.
 */
#include "shell/MissionFiles.h"

// With no '.', find gives npos and the whole name stays; "a.b.xml" gives "a".
std::string missionBaseName(const std::string& missionFile) { return missionFile.substr(0, missionFile.find('.')); }

std::string briefingFileName(const std::string& missionFile) { return missionBaseName(missionFile) + ".briefing.xml"; }

#pragma once

#include <string>

namespace cutscenetest {

// Fills a working folder with links to every file of the demo data and a
// "music.xml" that names a piece for every event.
void linkDemoData(const std::string& dir);

}  // namespace cutscenetest

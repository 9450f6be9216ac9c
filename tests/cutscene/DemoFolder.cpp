#include "tests/cutscene/DemoFolder.h"

#include <filesystem>

#include "tests/support/TestSupport.h"

namespace cutscenetest {

void linkDemoData(const std::string& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(VORANTIS_DATA_DIR))
        std::filesystem::create_symlink(entry.path(), dir + "/" + entry.path().filename().string());
    // Its own music list in place of the link: writing through the link
    // would rewrite the demo's file.
    std::filesystem::remove(dir + "/music.xml");
    testsupport::writeFile(dir + "/music.xml",
                           "<?xml version=\"1.0\"?>\n"
                           "<music briefing=\"briefing.mp3\" takeoff=\"takeoff.mp3\" landing=\"landing.mp3\" "
                           "combat1=\"combat1.mp3\" combat2=\"combat2.mp3\" noenemies=\"calm.mp3\" "
                           "death=\"death.mp3\" eject=\"eject.mp3\" killed_an_enemy=\"killed.mp3\" "
                           "wingman_died=\"wingman.mp3\" missionend_good=\"good.mp3\" "
                           "missionend_bad=\"bad.mp3\"/>\n");
}

}  // namespace cutscenetest

#pragma once

#include <string>

#include "tests/support/TestSupport.h"

// A temporary folder holding a copy of the demo data, where the game's test
// programs run.
namespace shelltest {

class GameFolder {
public:
    // The demo data with its settings replaced: that resolution, sound and
    // music switched as given, reflections off.
    explicit GameFolder(const std::string& resolution = "640x480:16", bool sound = false);

    const std::string& path() const { return dir_.path(); }
    std::string file(const std::string& name) const { return dir_.file(name); }
    void write(const std::string& name, const std::string& text) const;

    // The smoke mission: "smoke.mission.xml", one navigation point holding
    // only the player, in "smoke.sector.xml", whose background "blue.png" is
    // flat blue, with no stars; "music.xml" names pieces that play silence.
    void addSmokeMission() const;

private:
    testsupport::TempDir dir_;
};

}  // namespace shelltest

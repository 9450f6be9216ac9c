#pragma once

#include <string>

// What mission scripts change on the mission screen itself: its sky and
// the end of the mission. The mission screen installs itself while it
// exists.
class MissionScreenControl {
public:
    // The mission ends with that status once the present frame is done.
    virtual void setMissionOver(int status) = 0;
    // The sky from another sector file.
    virtual void changeSector(const std::string& sectorFile) = 0;

    // The installed screen, null while there is none.
    static MissionScreenControl* get();
    // Not owned; null: none.
    static void install(MissionScreenControl* screen);

protected:
    ~MissionScreenControl() = default;
};

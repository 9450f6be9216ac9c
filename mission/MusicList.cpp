/*
 * Links music.xml attribute names to MusicList fields through a table of member pointers.
 */
#include "mission/MusicList.h"

namespace {

struct Field {
    const char* attribute;
    std::string MusicList::*member;
};

constexpr Field kFields[] = {
    {"briefing", &MusicList::briefing},
    {"combat1", &MusicList::combat1},
    {"combat2", &MusicList::combat2},
    {"death", &MusicList::death},
    {"eject", &MusicList::eject},
    {"killed_an_enemy", &MusicList::killedAnEnemy},
    {"landing", &MusicList::landing},
    {"missionend_bad", &MusicList::missionEndBad},
    {"missionend_good", &MusicList::missionEndGood},
    {"noenemies", &MusicList::noEnemies},
    {"takeoff", &MusicList::takeoff},
    {"wingman_died", &MusicList::wingmanDied},
};

}  // namespace

// Uses an exact, case-sensitive linear search; the returned pointer points into this object.
std::string* MusicList::byName(const std::string& name) {
    for (const Field& field : kFields)
        if (name == field.attribute) return &(this->*field.member);
    return nullptr;
}

#pragma once

#include <string>

// The file names of the twelve pieces of mission music, as "music.xml" names
// them; a piece the file leaves out has the empty name (silence).
struct MusicList {
    std::string briefing;
    std::string combat1;
    std::string combat2;
    std::string death;
    std::string eject;
    std::string killedAnEnemy;
    std::string landing;
    std::string missionEndBad;
    std::string missionEndGood;
    std::string noEnemies;
    std::string takeoff;
    std::string wingmanDied;

    // The field that "music.xml" sets under that attribute name (briefing,
    // combat1, ..., killed_an_enemy, ..., wingman_died), or null.
    std::string* byName(const std::string& name);
};

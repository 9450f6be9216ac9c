#pragma once

#include <string>

// The menu's music names from "gameflow.xml".
class GameFlowMusic {
public:
    virtual ~GameFlowMusic() = default;

    std::string debriefingGoodMusic;
    std::string debriefingBadMusic;
    std::string backgroundSound;
    std::string defaultMusic;
};

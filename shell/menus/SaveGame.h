#pragma once

#include <string>
#include <vector>

#include "core/Variable.h"

// One saved game: where the player stands in a campaign.
class SaveGame {
public:
    virtual ~SaveGame() = default;

    std::string name;
    std::string campaign;
    std::string mission;
    std::string callsign;
    int playerKills = 0;
    std::vector<Variable> variables;
};

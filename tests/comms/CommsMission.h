#pragma once

// The fixture mission of the wingman-order tests, on the demo ships: the
// player "p" (comms "hero"), wingmen "vega" (comms "wing") and "rook"
// (comms "mute": no "yes" or "no" lines), and, as asked, an enemy "krag"
// (comms "foe"), a neutral capital ship "hulk" (comms "trader") and the
// landing carrier "base" (comms "base"). Vega and Rook fly a kestrel of
// 100 hit points ("hundred.ship.xml").

#include <string>

namespace commstest {

struct MissionShips {
    bool enemy = true;
    bool neutral = true;
    bool carrier = true;
    bool player = true;
};

// Writes the comms files and "hundred.ship.xml" into the working folder
// (which holds the demo set). Every line has the given sound file, none
// by default; its caption is its key followed by " 1".
void writeMissionComms(const std::string& sound = "");
// The mission file's text.
std::string ordersMission(const MissionShips& ships = {});

}  // namespace commstest

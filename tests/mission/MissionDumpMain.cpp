// Prints a mission file as the game reads it, or the error the game would
// stop with.
//   mission_dump FILE

#include <iostream>

#include "tests/mission/MissionDump.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: mission_dump FILE" << std::endl;
        return 2;
    }
    return missiontest::dumpMission(argv[1], std::cout);
}

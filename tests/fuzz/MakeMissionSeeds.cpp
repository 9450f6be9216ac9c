// Writes the mission-file fuzzing seeds: the reader's fixture table, one
// file each.
//   mission_file_seeds OUTDIR

#include <fstream>
#include <iostream>
#include <string>

#include "tests/mission/MissionFixtures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: mission_file_seeds OUTDIR" << std::endl;
        return 2;
    }
    int n = 0;
    for (const missiontest::MissionFixture& f : missiontest::missionFixtures()) {
        std::ofstream out(std::string(argv[1]) + "/fixture" + std::to_string(n++) + ".mission.xml", std::ios::binary);
        out << f.xml;
        if (!out) return 1;
    }
    return 0;
}

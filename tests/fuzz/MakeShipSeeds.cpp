// Writes the ship-file fuzzing seeds: the malformed-file table of the
// reader's tests, one file each, beside the game's own ship files.
//   ship_file_seeds OUTDIR

#include <fstream>
#include <iostream>
#include <string>

#include "tests/shipfiles/MalformedShips.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: ship_file_seeds OUTDIR" << std::endl;
        return 2;
    }
    int n = 0;
    for (const shipfiletest::Malformed& c : shipfiletest::malformedCases()) {
        std::ofstream out(std::string(argv[1]) + "/malformed" + std::to_string(n++) + ".ship.xml", std::ios::binary);
        out << "<?xml version=\"1.0\"?>\n<shipfile name=\"Seed\" mass=\"1\" hitpoints=\"1\">\n" << c.body << "</shipfile>\n";
        if (!out) return 1;
    }
    return 0;
}

// Reads a campaign the way the menu does, for the tests that need the real
// end of the process.
//   campaign_probe FILE name|first
// Prints the campaign's name or its first mission on standard output.

#include <iostream>
#include <string>

#include "mission/Campaign.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: campaign_probe FILE name|first" << std::endl;
        return 2;
    }
    Campaign campaign(argv[1]);
    const std::string what = argv[2];
    std::cout << (what == "name" ? campaign.getName() : campaign.getFirstMission()) << std::endl;
    return 0;
}

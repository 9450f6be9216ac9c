// Runs the game's start-up work alone: in a folder without "constants.xml"
// it must print the missing-file line and end with status 1.
#include <iostream>

#include "shell/Startup.h"

int main() {
    runStartup();
    std::cout << "Start-up complete" << std::endl;
    return 0;
}

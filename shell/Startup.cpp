#include "shell/Startup.h"

#include <cstdlib>
#include <iostream>

#include "audio/TextToSpeech.h"
#include "core/Constants.h"
#include "core/Exceptions.h"
#include "core/Vec3.h"
#include "world/ship/Formation.h"

void runStartup() {
    buildSqrtTables();
    try {
        loadGlobalConstants("constants.xml");
    } catch (const FileNotFoundException& e) {
        e.print(std::cout);
        std::exit(1);
    }
    FormationList::instance();
    TextToSpeech::instance();
}

/*
 * Builds the square-root tables first, then loads constants.xml; a missing file prints its message
 * and ends the process with status 1.
 */
#include "core/Startup.h"

#include <cstdlib>
#include <iostream>

#include "core/Constants.h"
#include "core/Exceptions.h"
#include "core/Vec3.h"

void runStartup() {
    buildSqrtTables();
    try {
        loadGlobalConstants("constants.xml");
    } catch (const FileNotFoundException& e) {
        e.print(std::cout);
        std::exit(1);
    }
}

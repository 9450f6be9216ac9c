/*
 * Runs the start-up steps in order inside one try block, so a failure in any step skips the steps
 * after it.
 */
#include "shell/Startup.h"

#include <iostream>

#include "audio/TextToSpeech.h"
#include "core/Constants.h"
#include "core/Exceptions.h"
#include "core/Vec3.h"
#include "platform/StopSignals.h"
#include "world/ship/Formation.h"

void runStartup() {
    try {
        buildSqrtTables();
        loadGlobalConstants("constants.xml");
        FormationList::instance();
        TextToSpeech::instance();
    } catch (const FileNotFoundException& e) {
        e.print(std::cout);
        // Flushed so the printed line is out before the process ends.
        std::cout.flush();
        exitProcess(1);
    } catch (const OutOfBoundsException& e) {
        printOutOfBounds(std::cout, e);
        std::cout.flush();
        exitProcess(1);
    }
}

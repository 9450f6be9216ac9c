#include "shell/GameMain.h"

#include <iostream>

#include "audio/SoundFactory.h"
#include "core/Exceptions.h"
#include "core/Settings.h"
#include "graphics/GlCapabilitiesReader.h"
#include "input/JoystickManager.h"
#include "mission/CommsManager.h"
#include "platform/FloatingPoint.h"
#include "platform/StopSignals.h"
#include "shell/EventDispatch.h"
#include "shell/GameEnd.h"
#include "shell/GameWindow.h"
#include "shell/GraphicsReport.h"
#include "shell/ScreenFactory.h"
#include "shell/Startup.h"
#include "shell/dialogs/Panel.h"

#include <GL/freeglut.h>

namespace {

void startSoundSystem() { SoundFactory::getInstance(); }

// However the game ends in order (GameEnd.h): the desktop back, the
// menus' shared picture (while its GL context is there), the window and the
// audio service gone. The status is the first ask's: a stop signal noted
// before an error at the start answers its own.
int finish(int status) {
    gameend::request(status);
    status = gameend::status();
    std::cout.flush();
    Panel::releaseShared();
    GameWindow::current().close();
    SoundFactory::destroyInstance();
    return status;
}

}  // namespace

int gameMain(int argc, char** argv) {
    // Before anything that starts other services (SDL's joystick, say): a
    // stop signal is noted from here on, and read at the next event.
    catchStopSignals();
    setSinglePrecisionFpu();
    runStartup();
    std::cout << "Vorantis 1.6" << std::endl;
    try {
        GameWindow& window = GameWindow::current();
        window.open(argc, argv);
        window.setMode(DisplayMode(640, 480, 16));
        loadGlCapabilities();
        reportGraphicsCapabilities();
        probeJoystick();
        startSoundSystem();
        // Ships built from mission records get their radio voices from here.
        CommsManager::setInstance(&CommsManager::game());
        if (!installedScreenFactory()) {
            std::cout << "No screens are installed" << std::endl;
            return finish(1);
        }
        window.registerCallbacks();
        glutReportErrors();
        // A stop signal during the start ends the game before the loop.
        if (!gameend::ending()) glutMainLoop();
        rethrowPendingEventException();
    } catch (const FileNotFoundException& e) {
        e.print(std::cout);
        return finish(1);
    } catch (const OutOfBoundsException& e) {
        printOutOfBounds(std::cout, e);
        return finish(1);
    }
    return finish(gameend::status());
}

#pragma once

#include <memory>
#include <string>

#include "shell/GlutHandler.h"
#include "shell/MenuScreen.h"
#include "shell/MissionScreen.h"

// Makes the game's screens for the game flow manager: the splash screen,
// the menu screen, the mission screen and the movie rooms. The game installs
// its factory before the first event; tests install fakes.
class ScreenFactory {
public:
    ScreenFactory() = default;
    ScreenFactory(const ScreenFactory&) = delete;
    ScreenFactory& operator=(const ScreenFactory&) = delete;
    virtual ~ScreenFactory() = default;

    virtual std::unique_ptr<GlutHandler> makeSplash() = 0;
    // The menu screen reads its data files at once.
    virtual std::unique_ptr<MenuScreen> makeMenu() = 0;
    // The mission screen; the game's own GameEngine unless overridden.
    virtual std::unique_ptr<MissionScreen> makeMissionScreen();
    // A full-screen movie with its sound track; it calls
    // GameFlowManager::advance when it ends.
    virtual std::unique_ptr<GlutHandler> makeMovieRoom(const std::string& movieFile, const std::string& soundFile) = 0;
};

// The factory the game flow manager uses; null until one is installed. The
// installer keeps it alive.
ScreenFactory* installedScreenFactory();
void installScreenFactory(ScreenFactory* factory);

#pragma once

#include "shell/ScreenFactory.h"

// The game's own screens for the game flow manager: the splash screen, the
// menu rooms of "gameflow.xml" and the movie rooms; the mission screen is
// the base's.
class GameScreens : public ScreenFactory {
public:
    std::unique_ptr<GlutHandler> makeSplash() override;
    std::unique_ptr<MenuScreen> makeMenu() override;
    std::unique_ptr<GlutHandler> makeMovieRoom(const std::string& movieFile, const std::string& soundFile) override;
};

/*
 * Each factory method builds a new screen and hands ownership to the caller. The menu is a
 * GameFlow, whose constructor reads "gameflow.xml".
 */
#include "shell/menus/GameScreens.h"

#include "shell/menus/GameFlow.h"
#include "shell/menus/MovieRoom.h"
#include "shell/menus/SplashScreen.h"

std::unique_ptr<GlutHandler> GameScreens::makeSplash() { return std::make_unique<SplashScreen>(); }

std::unique_ptr<MenuScreen> GameScreens::makeMenu() { return std::make_unique<GameFlow>(); }

std::unique_ptr<GlutHandler> GameScreens::makeMovieRoom(const std::string& movieFile, const std::string& soundFile) {
    return std::make_unique<MovieRoom>(movieFile, soundFile);
}

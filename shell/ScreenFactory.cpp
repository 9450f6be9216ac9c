/*
 * Keeps the pointer to the installed screen factory and supplies the default mission screen, a
 * fresh GameEngine on each call.
 */
#include "shell/ScreenFactory.h"

#include "shell/GameEngine.h"

namespace {
// Not owned; stays null until installScreenFactory is called.
ScreenFactory* installed = nullptr;
}

std::unique_ptr<MissionScreen> ScreenFactory::makeMissionScreen() { return std::make_unique<GameEngine>(); }

ScreenFactory* installedScreenFactory() { return installed; }

void installScreenFactory(ScreenFactory* factory) { installed = factory; }

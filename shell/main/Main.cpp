/*
 * Installs the game's screens as the screen factory, then runs gameMain.
 */
#include "shell/GameMain.h"
#include "shell/ScreenFactory.h"
#include "shell/menus/GameScreens.h"

int main(int argc, char** argv) {
    GameScreens screens;
    installScreenFactory(&screens);
    return gameMain(argc, argv);
}

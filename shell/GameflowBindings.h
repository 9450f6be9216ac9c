#pragma once

// The host functions of game-flow scripts ("Gameflow_addMovie",
// "Gameflow_setStartingRoom", "Gameflow_setBackgroundSound",
// "Gameflow_setNextMission"): the hooks' only way to act on the game. They
// reach the game flow manager and its menu screen; with a menu screen other
// than the game's rooms, the two menu functions change nothing.
//
// The menu rooms (GameFlow) add them to the game-flow table
// (gameflowHostFunctions) when they are made, before the manager runs any
// hook; mission and briefing scripts never get them. Adding them again
// changes nothing.
void addGameflowFunctions();

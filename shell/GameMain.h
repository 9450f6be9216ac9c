#pragma once

// The game's start path, all of main: start-up work, title line, window in
// the menus' mode, start-up report (graphics, joystick), audio service, then
// the toolkit's main loop with the installed screens (ScreenFactory.h).
// Answers the process's exit status: 0 when the game was left, 1 after a
// missing or broken data file or an overflowing table (each reported on one
// line), and 1 when no screens are installed.
int gameMain(int argc, char** argv);

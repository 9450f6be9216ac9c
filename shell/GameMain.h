#pragma once

// The game's start path, all of main: start-up work, title line, window in
// the menus' mode, start-up report (graphics, joystick), audio service, then
// the toolkit's main loop with the installed screens (ScreenFactory.h).
// Answers the process's exit status (GameEnd.h): 0 when the game was left
// or its window closed, 128 + the signal's number after a stop signal
// (SIGINT, SIGTERM, SIGHUP), 1 after a missing or broken data file or an
// overflowing table (each reported on one line), and 1 when no screens are
// installed.
int gameMain(int argc, char** argv);

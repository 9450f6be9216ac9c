#pragma once

// The signals that ask the game to stop: SIGINT (Ctrl+C in its terminal),
// SIGTERM (kill, a desktop's logout, the system's shut-down) and SIGHUP (its
// terminal closed). A signal handler may do next to nothing, so the first
// such signal is only noted; the game's main loop reads the note and ends
// the game as closing its window does. A second one, while the first is
// noted, ends the process at once (endProcessNow, with the ending helper's
// work where there is a helper), with the status 128 plus its number, as a
// game that will not stop must still be stoppable.

// Installs the handler for the three signals (replacing what was there).
void catchStopSignals() noexcept;
// The number of the first stop signal noted; 0 while none was.
int noticedStopSignal() noexcept;
// The exit status of a process ended by a stop signal: 128 + its number.
constexpr int stopSignalStatus(int signal) { return 128 + signal; }

#pragma once

// The signals that ask the game to stop: SIGINT (Ctrl+C in its terminal),
// SIGTERM (kill, a desktop's logout, the system's shut-down) and SIGHUP (its
// terminal closed). A signal handler may do next to nothing, so the first
// such signal is only noted; the game's main loop reads the note and ends
// the game as closing its window does. One ask often comes as two signals
// (a closed terminal's SIGHUP from the kernel and from the shell, timeout's
// SIGTERM to the game and then to its group), so another one within
// STOP_SIGNAL_REPEAT_MS of the first is the same ask. One that comes later
// ends the process at once (endProcessNow, with the ending helper's work
// where there is a helper), with the status 128 plus its number, as a game
// that will not stop must still be stoppable.

#include <cstdint>

// How long after the first stop signal another one is the same ask.
constexpr uint32_t STOP_SIGNAL_REPEAT_MS = 1000;

// Installs the handler for each of the three signals that is not ignored: a
// signal the game was started to ignore (nohup, a background job of a
// script) stays ignored for the whole run.
void catchStopSignals() noexcept;
// The number of the first stop signal noted; 0 while none was.
int noticedStopSignal() noexcept;
// The exit status of a process ended by a stop signal: 128 + its number.
constexpr int stopSignalStatus(int signal) { return 128 + signal; }
// The status any end of the process answers: once a stop signal was noted,
// its own (the first ask counts, whatever ends the game after it); else
// the one given. Only reads an atomic: a signal handler may ask.
int statusAfterStopSignals(int status) noexcept;
// Ends the process as std::exit does (what was registered to run at the
// end, buffered output written), with the status statusAfterStopSignals
// answers.
[[noreturn]] void exitProcess(int status);

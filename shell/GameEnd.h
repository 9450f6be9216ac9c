#pragma once

// How the game ends, decided in one place. Closing the game's window,
// leaving it from the menus ("Leave Vorantis"), a stop signal from the
// terminal or the system (platform/StopSignals.h) and a data error that
// reaches the start path all end it in the same order: the event at hand
// is done, no screen receives another event, the desktop is put back and
// the toolkit's main loop returns (GameWindow::leaveMainLoop; a closed
// window makes the toolkit return by itself); then the start path (gameMain)
// lets go of the menus' shared picture, the window and the audio service
// and answers the status (a stop signal noted before an error at the start
// still counts first). Where the game must end at once, from a signal
// handler (a script's backstop, a second stop signal a second or more after
// the first), the ending helper puts the desktop back instead
// (DesktopRescue.h).
namespace gameend {

// Asks the game to end with the exit status: 0 when the player leaves, 1
// after a data error. The first ask counts.
void request(int status);
// Whether the game is ending, a stop signal noted since counting as an ask
// with the status 128 + its number. The first time it is, the main loop is
// asked to return. The event dispatch asks before and after each event, so
// the game ends within a frame of the ask, wherever it is.
bool ending();
// The status the game ends with: the ask's; 0 when none came (the window
// was closed).
int status();
// Forgets the ask, so that events are handled afresh (tests).
void reset();

}  // namespace gameend

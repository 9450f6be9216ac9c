#pragma once

// What a normal exit puts back on the desktop (GlutGameWindow::restoreDesktop:
// the screen mode the toolkit's game mode changed, the key auto-repeat) is
// put back also when the game must end at once from a signal handler (a
// script's backstop, platform/EndingHelper.h), which cannot call the
// toolkit: the ending helper does it on a display connection of its own,
// opened with the window, from what was recorded before the game changed
// anything. The toolkit's game mode switches modes through the XFree86
// video mode extension; the desktop's mode is recorded through it before
// the first switch and switched back to through it.
namespace desktoprescue {

// With the game's window: the helper's display connection, whether the
// key auto-repeat is to be turned on again, and the ending helper started.
// Once per process; nothing without a display.
void prepare(bool turnRepeatOnAgain);
// Before the toolkit enters game mode: the desktop's mode, recorded the
// first time (the game leaves game mode before each switch).
void noteDesktopMode();
// Whether the game's own mode is on the screen now.
void setGameModeOn(bool on);

}  // namespace desktoprescue

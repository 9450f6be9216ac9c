#pragma once

// Ending the process at once from a signal handler (the script budget's
// backstop), which may do next to nothing (write, _exit): it cannot call
// the window toolkit, so what a normal exit puts back (the desktop's screen
// mode, which the toolkit's game mode changed) would stay as the game left
// it. A helper thread, started while the game can still do anything, takes
// the end over: the handler wakes it, the helper does its work on
// connections of its own (never the toolkit's, which the stopped thread may
// be using) and ends the process; the handler waits for it a little, then
// ends the process itself.

#include <cstdint>

// Milliseconds the handler waits for the helper's work.
constexpr uint32_t ENDING_HELPER_WAIT_MS = 1000;

using EndingWork = void (*)(void* context);

// Starts the helper, once per process: from then on endProcessNow hands the
// end to it, which runs work(context) and then ends the process. False when
// a helper runs already or no thread could be started.
bool startEndingHelper(EndingWork work, void* context) noexcept;

// Ends the process with the status, from a signal handler too: first the
// helper's work, when there is a helper, for at most ENDING_HELPER_WAIT_MS.
// Only async-signal-safe calls.
[[noreturn]] void endProcessNow(int status) noexcept;

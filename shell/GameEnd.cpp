/*
 * Records how the game ends: the first status asked for, or a noticed stop signal's status,
 * whichever the game's thread sees first, and whether the main loop was already asked to return.
 * Every entry point checks for a stop signal first.
 */
#include "shell/GameEnd.h"

#include <optional>

#include "platform/StopSignals.h"
#include "shell/GameWindow.h"

namespace gameend {

namespace {

// An empty status means no end was asked for; loopLeft makes sure leaveMainLoop is called only
// once.
struct Ending {
    std::optional<int> status;
    bool loopLeft = false;
};

Ending& state() {
    static Ending kept;
    return kept;
}

// A stop signal is an ask like any other, read on the game's thread.
Ending& asked() {
    Ending& end = state();
    if (!end.status) {
        if (const int signal = noticedStopSignal()) end.status = stopSignalStatus(signal);
    }
    return end;
}

}  // namespace

void request(int status) {
    Ending& end = asked();
    if (!end.status) end.status = status;
}

bool ending() {
    Ending& end = asked();
    if (!end.status) return false;
    if (!end.loopLeft) {
        end.loopLeft = true;
        GameWindow::current().leaveMainLoop();
    }
    return true;
}

int status() { return asked().status.value_or(0); }

void reset() { state() = Ending(); }

}  // namespace gameend

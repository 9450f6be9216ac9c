// Runs a mission script the way the game does, for the tests that need the
// real end of the process.
//   script_probe [budget:MS] FILE OP...
// OP: run | call:NAME | callstr:NAME:ARG. After each OP the probe prints
// "after OP" on standard output, so the output shows how far play went.
// budget:MS gives the script a time budget of MS milliseconds in place of
// the game's.
// Each OP's time, from its start to its return or to the end of the game it
// brought about, goes to "op-times" in the working folder, a line
// "OP MS" each: what a test times, without the process's start and end.
// Each OP's start goes to "op-starts" before it runs, a line "OP NS" each,
// NS the monotonic clock's nanoseconds, which every process on the machine
// shares: for an end that runs no code of the probe's (the backstop's).

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "mission/script/Script.h"
#include "mission/script/ScriptBudget.h"
#include "tests/script/TestHostFunctions.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string currentOp;
Clock::time_point opStart;

void noteOpTime() {
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - opStart);
    std::ofstream("op-times", std::ios::app) << currentOp << ' ' << took.count() << '\n';
}

// The script ends the game: the time of the operation that did it, then
// the end the game would have.
void endGame(int status) {
    noteOpTime();
    std::exit(status);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]).rfind("budget:", 0) == 0) {
        ScriptBudget::setLimits(static_cast<uint32_t>(std::stoul(std::string(argv[1]).substr(7))), SCRIPT_MEMORY_BUDGET);
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::cerr << "usage: script_probe [budget:MS] FILE OP..." << std::endl;
        return 2;
    }
    scripttest::addTestHostFunctions();
    Script::setExitHook(endGame);
    Script script(Script::MISSION, argv[1], nullptr, false);
    for (int i = 2; i < argc; ++i) {
        const std::string op = argv[i];
        currentOp = op;
        opStart = Clock::now();
        std::ofstream("op-starts", std::ios::app)
            << op << ' ' << std::chrono::duration_cast<std::chrono::nanoseconds>(opStart.time_since_epoch()).count()
            << std::endl;
        if (op == "run") {
            script.run();
        } else if (op.rfind("call:", 0) == 0) {
            script.call(op.substr(5));
        } else if (op.rfind("callstr:", 0) == 0) {
            const std::string rest = op.substr(8);
            const size_t colon = rest.find(':');
            script.callWithString(rest.substr(0, colon), colon == std::string::npos ? "" : rest.substr(colon + 1));
        } else {
            std::cerr << "unknown operation " << op << std::endl;
            return 2;
        }
        noteOpTime();
        std::cout << "after " << op << std::endl;
    }
    return 0;
}

// Runs a mission script the way the game does, for the tests that need the
// real end of the process.
//   script_probe [budget:MS] FILE OP...
// OP: run | call:NAME | callstr:NAME:ARG. After each OP the probe prints
// "after OP" on standard output, so the output shows how far play went.
// budget:MS gives the script a time budget of MS milliseconds in place of
// the game's.

#include <iostream>
#include <string>

#include "mission/script/Script.h"
#include "mission/script/ScriptBudget.h"
#include "tests/script/TestHostFunctions.h"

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
    Script script(Script::MISSION, argv[1], nullptr, false);
    for (int i = 2; i < argc; ++i) {
        const std::string op = argv[i];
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
        std::cout << "after " << op << std::endl;
    }
    return 0;
}

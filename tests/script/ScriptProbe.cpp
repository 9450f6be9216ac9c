// Runs a mission script the way the game does, for the tests that need the
// real end of the process.
//   script_probe FILE OP...
// OP: run | call:NAME | callstr:NAME:ARG. After each OP the probe prints
// "after OP" on standard output, so the output shows how far play went.

#include <iostream>
#include <string>

#include "mission/script/Script.h"
#include "tests/script/TestHostFunctions.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: script_probe FILE OP..." << std::endl;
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

/*
 * Passes the arguments after the program name, the system speech engine, a real thread sleep and
 * std::cout to narrato::run.
 */
#include <iostream>
#include <thread>

#include "speechtool/Narrato.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto engine = createSystemSpeechEngine();
    return narrato::run(args, *engine, [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); },
                        std::cout);
}

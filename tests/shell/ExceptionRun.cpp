// The game's start path with a splash screen that throws a data exception
// from its key handler in the real main loop (argument: file, mesh, data,
// bounds). Every event that arrives after the throw is printed as
// "later <event>"; none may.
#include <chrono>
#include <iostream>
#include <string>

#include "core/Exceptions.h"
#include "shell/GameWindow.h"
#include "tests/shell/TestGame.h"

namespace {

[[noreturn]] void throwKind(const std::string& kind) {
    if (kind == "mesh") throw MeshFormatException("hull.mesh.bin", 12, "vertex count");
    if (kind == "data") throw DataFileException("gameflow.xml", "no room");
    if (kind == "bounds") throw OutOfBoundsException("hotspots");
    throw FileNotFoundException("rooms.xml");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc > 1 ? argv[1] : "file";
    bool thrown = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    shelltest::ProgramScreens screens([&](shelltest::ScriptedSplash& splash) {
        if (thrown) {
            std::cout << "later idle" << std::endl;
        } else if (++splash.frame == 20) {
            // Both keys are typed at once; only the first may arrive.
            shelltest::typeKeys("ab");
        } else if (std::chrono::steady_clock::now() > giveUp) {
            std::cout << "no key arrived" << std::endl;
            GameWindow::current().leaveMainLoop();
        }
    });
    screens.onSplashMade = [&](shelltest::ScriptedSplash& splash) {
        splash.onKeyboard = [&](unsigned char key, bool pressed) {
            if (thrown) {
                std::cout << "later keyboard " << key << (pressed ? " pressed" : " released") << std::endl;
                return;
            }
            thrown = true;
            std::cout << "keyboard " << key << std::endl;
            throwKind(kind);
        };
        splash.onOther = [&](const char* operation) {
            if (thrown) std::cout << "later " << operation << std::endl;
        };
    };
    installScreenFactory(&screens);
    return shelltest::runGame(argv[0]);
}

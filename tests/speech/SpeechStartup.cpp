// The game's start as far as speech goes: the speech client is touched
// before the title line, so its probe and report come first.
#include <iostream>

#include "audio/TextToSpeech.h"

int main() {
    TextToSpeech::instance();
    std::cout << "Vorantis 1.6" << std::endl;
    return 0;
}

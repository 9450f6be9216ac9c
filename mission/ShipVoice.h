#pragma once

#include <string>

// A ship's radio voice as the ship uses it: the lines it says when the ship
// dies, ejects or is fired on by the player, and the side it speaks for.
// The comms code makes the voices and owns them.
class ShipVoice {
public:
    virtual ~ShipVoice() = default;

    // Queue a random line of the voice's list on the radio.
    virtual void sayDead() = 0;
    virtual void sayEject() = 0;
    // The friendly-fire warning and the traitor line.
    virtual void sayWatchIt() = 0;
    virtual void sayTraitor() = 0;

    virtual void setSide(int side) = 0;
    virtual std::string getName() = 0;
};

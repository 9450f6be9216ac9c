#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/NameTable.h"
#include "mission/ShipVoice.h"
#include "world/ship/RadioVoice.h"

class ship;

// Makes the radio voices of a mission from comms files (the comm name
// followed by ".comms.xml") and keeps them: the voice of every craft built
// from a mission record and the wingman and landing voices a ship takes when
// its side or role changes. A replaced voice stays kept, since a queued line
// may still be playing. clear (at every mission end) frees them all once.
//
// The first voice made from a file through createShipVoice is that file's
// prototype; later ship voices from the same file copy its three base lists
// and share their sounds. Every create operation reads the file again and
// throws FileNotFoundException (the file name with ".comms.xml") when it is
// missing.
class CommsManager : public RadioVoices {
public:
    CommsManager();
    CommsManager(const CommsManager&) = delete;
    CommsManager& operator=(const CommsManager&) = delete;
    // Frees every voice kept; a manager destroyed while it is the one in
    // use stops being it.
    virtual ~CommsManager();

    // The manager in use, null while none is set up: the game installs its
    // own at start, tests install theirs.
    static CommsManager* getInstance();
    // Makes this manager the one in use (null: none), also as the voices
    // ships take.
    static void setInstance(CommsManager* manager);
    // The game's manager, built on first use and never destroyed, so no
    // sound is freed after the audio service at exit.
    static CommsManager& game();

    // The player's voice, named by the running mission's player comm name,
    // side 1, no ship.
    ShipVoice* createPlayerVoice(const std::string& commName) override;
    // A neutral or enemy ship's voice; an empty pilot name is shown as
    // "Friendly vessel" (side 1), "Neutral vessel" (side 0) or "Enemy
    // vessel". The file's first such voice is a status voice for sides 1
    // and 0; later ones are plain copies of it.
    ShipVoice* createShipVoice(const std::string& commName, const std::string& pilot, int side,
                               ship* s) override;
    // A wingman voice (side 1) under the pilot's name as given, empty too.
    ShipVoice* createWingmanVoice(const std::string& commName, const std::string& pilot,
                                  ship* s) override;
    // A landing-control voice (side 1) under the pilot's name as given.
    ShipVoice* createLandingVoice(const std::string& commName, const std::string& pilot,
                                  ship* s) override;

    // Empties the comm queue first (it is lent the voices' sounds), then
    // frees every voice kept and forgets the prototypes. Freeing a sound
    // stops what it still plays.
    virtual void clear();

    // Voices kept until the next clear.
    int getVoiceCount() const { return static_cast<int>(voices_.size()); }

private:
    ShipVoice* keep(std::unique_ptr<ShipVoice> voice);
    void releaseVoices();

    std::vector<std::unique_ptr<ShipVoice>> voices_;
    // Comms file base name to its prototype voice (not owned: voices_ has it).
    NameTable prototypes_;
};

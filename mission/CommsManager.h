#pragma once

#include <string>

class ShipVoice;
class ship;

// The radio-voice manager as ships and the ship factory use it: it makes the
// voice of every craft built from a mission record and the wingman and
// landing-control voices a ship takes when its role changes. The manager
// keeps every voice it makes and deletes them when a mission ends.
class CommsManager {
public:
    CommsManager(const CommsManager&) = delete;
    CommsManager& operator=(const CommsManager&) = delete;
    // A manager destroyed while it is the one in use stops being it.
    virtual ~CommsManager();

    // The manager in use, null while none is set up.
    static CommsManager* getInstance();
    // Makes this manager the one in use (null: none).
    static void setInstance(CommsManager* manager);

    // The player's voice from the comms file commName + ".comms.xml".
    virtual ShipVoice* createPlayerVoice(const std::string& commName) = 0;
    // A plain voice for a ship of that side; an empty pilot name is shown
    // as the side's vessel.
    virtual ShipVoice* createShipVoice(const std::string& commName, const std::string& pilot, int side,
                                       ship* s) = 0;
    // A wingman voice (side 1) from the comms file commName + ".comms.xml",
    // shown under the pilot's name, for that ship.
    virtual ShipVoice* createWingmanVoice(const std::string& commName, const std::string& pilot,
                                          ship* s) = 0;
    // A landing-control voice (side 1) from the same files, for that ship.
    virtual ShipVoice* createLandingVoice(const std::string& commName, const std::string& pilot,
                                          ship* s) = 0;

protected:
    CommsManager() = default;
};

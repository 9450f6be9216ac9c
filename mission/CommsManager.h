#pragma once

#include <string>

class ShipVoice;
class ship;

// The radio voices of a mission, made from ".comms.xml" files and kept
// until the mission is cleared. The ship factory asks it for the voice of
// every craft made from a mission record.
class CommsManager {
public:
    virtual ~CommsManager() = default;

    // The running manager; null while none is installed (no voices then).
    static CommsManager* getInstance();
    // Makes this manager the running one (null: none). The caller keeps it.
    static void install(CommsManager* manager);

    virtual ShipVoice* createPlayerVoice(const std::string& comm) = 0;
    virtual ShipVoice* createShipVoice(const std::string& comm, const std::string& pilot, int side,
                                       ship* craft) = 0;
    virtual ShipVoice* createWingmanVoice(const std::string& comm, const std::string& pilot,
                                          ship* craft) = 0;
    virtual ShipVoice* createLandingVoice(const std::string& comm, const std::string& pilot,
                                          ship* craft) = 0;
};

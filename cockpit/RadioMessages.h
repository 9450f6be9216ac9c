#pragma once

#include <string>

class Movie;
class ship;

// What the cockpit shows of the radio message at the front of the mission's
// comm queue: who speaks and the caption, the speaker's video while it plays,
// the side and the ship that sent it. The comm queue installs itself as the
// source; without a source there is no message.
class RadioMessages {
public:
    // Empty texts, null or false while there is no message.
    virtual std::string getSpeaker() = 0;
    virtual std::string getCaption() = 0;
    virtual Movie* getVideo() = 0;
    virtual bool isFriendly() = 0;
    virtual bool isNeutral() = 0;
    virtual ship* getShip() = 0;

    // The installed source, else one without messages; never null.
    static RadioMessages* get();
    // Not owned; null: none.
    static void install(RadioMessages* source);

protected:
    ~RadioMessages() = default;
};

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/NameTable.h"

class BriefingNav;
class BriefingShip;
class Music;

// The briefing's registry: its ships and navigation points by script id, the
// briefing clock and the voice the briefing script plays. The objects belong
// to the briefing map; the registry only finds them, so the map empties it
// (clear) before it deletes them. The voice belongs to the registry.
class Briefing {
public:
    // The one registry, made on first use and never deleted (no stream is
    // released after the audio service at exit).
    static Briefing* getInstance();
    virtual ~Briefing();
    Briefing(const Briefing&) = delete;
    Briefing& operator=(const Briefing&) = delete;

    // Append; two objects may share an id, the first one added is found.
    // Throws OutOfBoundsException("NameTable") once a table is full.
    void addShip(const std::string& scriptId, BriefingShip* ship);
    void addNav(const std::string& scriptId, BriefingNav* nav);
    // The first entry with that id; null when there is none.
    BriefingShip* getShip(const std::string& scriptId) const;
    BriefingNav* getNav(const std::string& scriptId) const;
    int getShipCount() const { return ships_.getCount(); }
    int getNavCount() const { return navs_.getCount(); }

    // The briefing clock starts at the frame clock's now; a voice is stopped
    // and deleted.
    void start();
    // Frame-clock milliseconds since start.
    uint32_t getElapsedTime() const;
    // The voice stops and goes; the file becomes the new voice, streamed
    // once (a name that is neither MP3 nor WAV is silent).
    void playSound(const std::string& fileName);
    // The voice now playing or played last; null when none.
    Music* getVoice() const { return voice_.get(); }
    // Empties both tables; deletes nothing.
    void clear();

private:
    Briefing();
    void dropVoice();

    NameTable ships_;
    NameTable navs_;
    uint32_t startTime_ = 0;
    std::unique_ptr<Music> voice_;
};

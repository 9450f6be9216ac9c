#pragma once

#include <memory>
#include <string>
#include <vector>

#include "world/ship/RadioVoice.h"

class CommEntry;
class Movie;
class Sound;
class ship;

// One recorded line: the caption shown while it plays, its sound (a silent
// two-second TimedSound when there is no usable sound file) and its video
// from the movie cache, or none. The sound is shared by every voice copied
// from the same prototype and freed with the last of them.
struct VoiceLine {
    std::string caption;
    std::shared_ptr<Sound> sound;
    Movie* video = nullptr;
};

using VoiceLines = std::vector<VoiceLine>;

// A ship's radio voice: the lines of one comms file sorted into lists by
// key. Saying something picks one line of a list at random and queues it on
// the radio with the voice's name, side and ship.
//
// This base kind holds the "insult", "dead" and "eject" lists. Every other
// request is silent here and spoken only by the kind that holds its list
// (mission/VoiceKinds.h), so callers never need to know the kind. The
// comms manager makes the voices and owns them; a voice never touches its
// ship.
class ShipVoice : public RadioVoice {
public:
    // A voice without lines (test voices build on it).
    ShipVoice() = default;
    // Fills the three lists from the comms file's entries.
    ShipVoice(const std::vector<CommEntry>& entries, std::string name, int side, ship* speaker);
    // The prototype's three base lists, sharing their sounds and videos,
    // with a name, side and ship of its own. Lists of derived kinds are not
    // copied.
    ShipVoice(const ShipVoice& prototype, std::string name, int side, ship* speaker);
    ShipVoice(const ShipVoice&) = delete;
    ShipVoice& operator=(const ShipVoice&) = delete;
    virtual ~ShipVoice();

    void sayDead() override;
    void sayInsult() override;
    void sayEject() override;

    // Status and friendly-fire lines.
    void sayStatusGood() override {}
    void sayStatusBad() override {}
    void sayStatusMedium() override {}
    void sayWatchIt() override {}
    void sayTraitor() override {}
    // A wingman's answers.
    void sayYes() override {}
    void sayNo() override {}
    // The player's orders and requests.
    void sayBreakAndAttack() override {}
    void sayFormUp() override {}
    void sayAskStatus() override {}
    void sayRequestLand() override {}
    void sayAttackMyTarget() override {}
    void sayHelp() override {}
    // The landing ship's answer: "landing_bad" once the mission has failed.
    void sayLanding() override {}

    void setSide(int side) override { side_ = side; }
    std::string getName() override { return name_; }
    int getSide() const { return side_; }
    ship* getShip() const { return ship_; }

    // A silent two-second line for an empty or unreadable name (and while
    // sound is switched off, when a real sample would never play), else
    // the file's sample at the comm volume.
    static std::shared_ptr<Sound> makeSound(const std::string& fileName);
    // The movie cache's movie of a readable file; none for a missing file
    // or one that holds no usable video.
    static Movie* makeVideo(const std::string& fileName);
    // Appends a line for every entry of exactly that key, in file order.
    static void loadLines(VoiceLines& lines, const std::vector<CommEntry>& entries, const std::string& key);

    const VoiceLines& getInsultLines() const { return insult_; }
    const VoiceLines& getDeadLines() const { return dead_; }
    const VoiceLines& getEjectLines() const { return eject_; }

protected:
    // Queues one line of the list picked by the game's generator; an empty
    // list says nothing.
    void sayRandom(const VoiceLines& lines);

private:
    VoiceLines insult_;
    VoiceLines dead_;
    VoiceLines eject_;
    std::string name_;
    int side_ = 1;
    ship* ship_ = nullptr;
};

#pragma once

#include <string>

class ship;

// A ship's voice on the radio: everything it can say, its name and the side
// it speaks for. Ships hold one and speak through it when they are hit,
// destroyed or eject; the player's orders speak through the same voices.
// The mission's radio voices implement it (ShipVoice and its kinds); a
// request a kind holds no lines for says nothing.
class RadioVoice {
public:
    RadioVoice() = default;
    RadioVoice(const RadioVoice&) = delete;
    RadioVoice& operator=(const RadioVoice&) = delete;
    virtual ~RadioVoice() = default;

    virtual void sayDead() = 0;
    virtual void sayInsult() = 0;
    virtual void sayEject() = 0;

    // Status and friendly-fire lines.
    virtual void sayStatusGood() = 0;
    virtual void sayStatusBad() = 0;
    virtual void sayStatusMedium() = 0;
    virtual void sayWatchIt() = 0;
    virtual void sayTraitor() = 0;
    // A wingman's answers.
    virtual void sayYes() = 0;
    virtual void sayNo() = 0;
    // The player's orders and requests.
    virtual void sayBreakAndAttack() = 0;
    virtual void sayFormUp() = 0;
    virtual void sayAskStatus() = 0;
    virtual void sayRequestLand() = 0;
    virtual void sayAttackMyTarget() = 0;
    virtual void sayHelp() = 0;
    // The landing ship's answer.
    virtual void sayLanding() = 0;

    virtual void setSide(int side) = 0;
    virtual std::string getName() = 0;
};

// Where ships get new voices: the player's, a ship's from its mission
// record, and the wingman or landing-control voice a ship takes when its
// side or role changes. The mission's comms manager is the one in use
// during a mission; without one, ships stay silent.
class RadioVoices {
public:
    RadioVoices() = default;
    RadioVoices(const RadioVoices&) = delete;
    RadioVoices& operator=(const RadioVoices&) = delete;
    virtual ~RadioVoices() = default;

    virtual RadioVoice* createPlayerVoice(const std::string& commName) = 0;
    virtual RadioVoice* createShipVoice(const std::string& commName, const std::string& pilot, int side,
                                        ship* s) = 0;
    virtual RadioVoice* createWingmanVoice(const std::string& commName, const std::string& pilot, ship* s) = 0;
    virtual RadioVoice* createLandingVoice(const std::string& commName, const std::string& pilot, ship* s) = 0;

    // The voices in use, null while none are set up.
    static RadioVoices* installed();
    // Null: none. The installer keeps them alive while installed.
    static void install(RadioVoices* voices);
};

#pragma once

#include "mission/ShipVoice.h"

// The voice kinds beside the base ShipVoice. Each speaks the requests of
// the lists it holds; every other request stays silent (the base's).

// The first friendly or neutral ship that uses a comms file: the base lists
// and the status and friendly-fire lines.
class StatusVoice : public ShipVoice {
public:
    StatusVoice(const std::vector<CommEntry>& entries, std::string name, int side, ship* speaker);

    void sayStatusGood() override;
    void sayStatusBad() override;
    void sayStatusMedium() override;
    void sayWatchIt() override;
    void sayTraitor() override;

private:
    VoiceLines statusGood_;
    VoiceLines statusBad_;
    VoiceLines statusMedium_;
    VoiceLines watchIt_;
    VoiceLines traitor_;
};

// A wingman (always side 1): the status voice's lists and the answers to
// orders.
class WingmanVoice : public StatusVoice {
public:
    WingmanVoice(const std::vector<CommEntry>& entries, std::string name, ship* speaker);

    void sayYes() override;
    void sayNo() override;

private:
    VoiceLines yes_;
    VoiceLines no_;
};

// The player's voice (no ship): the base lists and the orders and requests.
class PlayerComms : public ShipVoice {
public:
    PlayerComms(const std::vector<CommEntry>& entries, std::string name, int side);

    void sayBreakAndAttack() override;
    void sayFormUp() override;
    void sayAskStatus() override;
    void sayRequestLand() override;
    void sayAttackMyTarget() override;
    void sayHelp() override;

private:
    VoiceLines breakAndAttack_;
    VoiceLines formUp_;
    VoiceLines askStatus_;
    VoiceLines requestLand_;
    VoiceLines attackMyTarget_;
    VoiceLines help_;
};

// The friendly ship the player may land on: the base lists and its answers
// to a landing request.
class LandingComms : public ShipVoice {
public:
    LandingComms(const std::vector<CommEntry>& entries, std::string name, int side, ship* speaker);

    // "landing_bad" once the running mission has failed, else "landing".
    void sayLanding() override;

private:
    VoiceLines landing_;
    VoiceLines landingBad_;
};

/*
 * Each voice kind loads its extra lists after the base constructor has filled the insult, dead and
 * eject lists from the same entries, and overrides only the requests those lists answer, through
 * the base's random pick. WingmanVoice builds on StatusVoice, so a wingman holds both sets of
 * lists; PlayerComms and LandingComms build straight on ShipVoice.
 */
#include "mission/VoiceKinds.h"

#include "world/Mission.h"

StatusVoice::StatusVoice(const std::vector<CommEntry>& entries, std::string name, int side, ship* speaker)
    : ShipVoice(entries, std::move(name), side, speaker) {
    loadLines(statusBad_, entries, "statusbad");
    loadLines(statusGood_, entries, "statusgood");
    loadLines(statusMedium_, entries, "statusmedium");
    loadLines(watchIt_, entries, "watchit");
    loadLines(traitor_, entries, "traitor");
}

void StatusVoice::sayStatusGood() { sayRandom(statusGood_); }
void StatusVoice::sayStatusBad() { sayRandom(statusBad_); }
void StatusVoice::sayStatusMedium() { sayRandom(statusMedium_); }
void StatusVoice::sayWatchIt() { sayRandom(watchIt_); }
void StatusVoice::sayTraitor() { sayRandom(traitor_); }

WingmanVoice::WingmanVoice(const std::vector<CommEntry>& entries, std::string name, ship* speaker)
    : StatusVoice(entries, std::move(name), 1, speaker) {
    loadLines(yes_, entries, "yes");
    loadLines(no_, entries, "no");
}

void WingmanVoice::sayYes() { sayRandom(yes_); }
void WingmanVoice::sayNo() { sayRandom(no_); }

PlayerComms::PlayerComms(const std::vector<CommEntry>& entries, std::string name, int side)
    : ShipVoice(entries, std::move(name), side, nullptr) {
    loadLines(askStatus_, entries, "askstatus");
    loadLines(attackMyTarget_, entries, "attackmytarget");
    loadLines(breakAndAttack_, entries, "breakandattack");
    loadLines(formUp_, entries, "formup");
    loadLines(help_, entries, "help");
    loadLines(requestLand_, entries, "requestland");
}

void PlayerComms::sayBreakAndAttack() { sayRandom(breakAndAttack_); }
void PlayerComms::sayFormUp() { sayRandom(formUp_); }
void PlayerComms::sayAskStatus() { sayRandom(askStatus_); }
void PlayerComms::sayRequestLand() { sayRandom(requestLand_); }
void PlayerComms::sayAttackMyTarget() { sayRandom(attackMyTarget_); }
void PlayerComms::sayHelp() { sayRandom(help_); }

LandingComms::LandingComms(const std::vector<CommEntry>& entries, std::string name, int side, ship* speaker)
    : ShipVoice(entries, std::move(name), side, speaker) {
    loadLines(landing_, entries, "landing");
    loadLines(landingBad_, entries, "landing_bad");
}

void LandingComms::sayLanding() {
    Mission* mission = Mission::getInstance();
    // Without a running mission the normal landing lines play; a failed mission switches to the
    // landing_bad list, which stays silent if the file has none.
    sayRandom(mission && mission->isFailed() ? landingBad_ : landing_);
}

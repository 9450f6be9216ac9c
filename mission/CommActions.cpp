#include "mission/CommActions.h"

#include "mission/RunningMission.h"
#include "mission/ShipVoice.h"
#include "world/World.h"
#include "world/ship/Ship.h"

namespace {

using Line = void (ShipVoice::*)();

void say(ShipVoice* voice, Line line) {
    if (voice) (voice->*line)();
}

void say(ship* s, Line line) { say(s->getCommVoice(), line); }

// The target when it is a ship, else null.
ship* targetShip(ship* s) {
    Targetable* target = s->getTarget();
    if (!target || !target->isKind(0x10)) return nullptr;
    return static_cast<ship*>(target);
}

}  // namespace

CommActions::~CommActions() = default;

void CommActions::refresh() {
    wingmen_.clear();
    mission_ = RunningMission::current();
    player_ = mission_ ? mission_->getPlayer() : nullptr;
    if (!player_) {
        mission_ = nullptr;
        playerVoice_ = nullptr;
        enemiesAlive_ = false;
        return;
    }
    playerVoice_ = player_->getCommVoice();
    enemiesAlive_ = mission_->areEnemiesAlive();
    mission_->collectWingmen(wingmen_);
}

bool CommActions::canOrderAttack() const { return player_ && !wingmen_.empty() && enemiesAlive_; }

void CommActions::breakAndAttack() {
    if (!canOrderAttack()) return;
    player_->setAIMode(0);
    say(playerVoice_, &ShipVoice::sayBreakAndAttack);
    for (ship* wingman : wingmen_) {
        wingman->targetNearestEnemy();
        wingman->setAIMode(0);
        say(wingman, &ShipVoice::sayYes);
    }
}

void CommActions::formUp() {
    if (!player_) return;
    say(playerVoice_, &ShipVoice::sayFormUp);
    player_->setAIMode(1);
    for (ship* wingman : wingmen_) {
        wingman->setAIMode(1);
        say(wingman, &ShipVoice::sayYes);
    }
}

void CommActions::attackMyTarget() {
    if (!canOrderAttack()) return;
    player_->setAIMode(0);
    ship* target = targetShip(player_);
    if (!target) return;
    say(playerVoice_, &ShipVoice::sayAttackMyTarget);
    if (target->getIff() == -1) {
        for (ship* wingman : wingmen_) {
            wingman->setTarget(target);
            wingman->setAIMode(0);
            say(wingman, &ShipVoice::sayYes);
        }
    } else {
        for (ship* wingman : wingmen_) say(wingman, &ShipVoice::sayNo);
    }
}

void CommActions::help() {
    if (!canOrderAttack()) return;
    say(playerVoice_, &ShipVoice::sayHelp);
    for (ship* wingman : wingmen_) {
        wingman->setTarget(World::instance()->findAttacker(wingman, player_));
        say(wingman, &ShipVoice::sayYes);
    }
}

void CommActions::askTargetStatus() {
    if (!player_) return;
    ship* target = targetShip(player_);
    if (!target) return;
    say(playerVoice_, &ShipVoice::sayAskStatus);
    reportStatus(target);
}

void CommActions::askWingmenStatus() {
    if (!player_ || wingmen_.empty()) return;
    say(playerVoice_, &ShipVoice::sayAskStatus);
    for (ship* wingman : wingmen_) reportStatus(wingman);
}

void CommActions::reportStatus(ship* s) {
    if (s->isKind(0x20)) {
        say(s, &ShipVoice::sayStatusGood);
    } else if (s->getDamage() >= 0.5f) {
        say(s, &ShipVoice::sayStatusBad);
    } else if (s->getArmor().isAnyBelow(0.75f)) {
        say(s, &ShipVoice::sayStatusMedium);
    } else {
        say(s, &ShipVoice::sayStatusGood);
    }
}

void CommActions::taunt() {
    if (!player_) return;
    ship* target = targetShip(player_);
    if (!target || target->getIff() != -1) return;
    say(playerVoice_, &ShipVoice::sayInsult);
    say(target, &ShipVoice::sayInsult);
}

void CommActions::requestLanding() {
    if (!player_ || !mission_->isComplete()) return;
    say(playerVoice_, &ShipVoice::sayRequestLand);
    if (ship* landing = mission_->getLandingShip()) say(landing, &ShipVoice::sayLanding);
}

/*
 * Carries out the comm-menu actions on the ships of the running mission. refresh caches the
 * mission, the player, the player's voice, the enemy flag and the wingman list, and each action
 * reads only that cache, so orders go to the ships seen at the last refresh. Every spoken line
 * goes through a RadioVoice member-function pointer, and the player's line is said before the
 * answers.
 */
#include "mission/CommActions.h"

#include "mission/RunningMission.h"
#include "mission/ShipVoice.h"
#include "world/World.h"
#include "world/ship/Ship.h"

namespace {

using Line = void (RadioVoice::*)();

// A null voice is skipped, so a ship without a comm voice still takes its orders.
void say(RadioVoice* voice, Line line) {
    if (voice) (voice->*line)();
}

// Needs a non-null ship; every caller passes the player, a wingman or a target already checked.
void say(ship* s, Line line) { say(s->getCommVoice(), line); }

// The target when it is a ship, else null.
ship* targetShip(ship* s) {
    Targetable* target = s->getTarget();
    // The kind check keeps the static_cast below from being applied to a target of another type.
    if (!target || !target->isKind(0x10)) return nullptr;
    return static_cast<ship*>(target);
}

}  // namespace

CommActions::~CommActions() = default;

void CommActions::refresh() {
    // Cleared first, so no wingman from an earlier mission survives a refresh that finds no
    // player.
    wingmen_.clear();
    mission_ = RunningMission::current();
    player_ = mission_ ? mission_->getPlayer() : nullptr;
    if (!player_) {
        // Nulling the mission here lets the actions guard on player_ alone; requestLanding relies
        // on this before it dereferences mission_.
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
    say(playerVoice_, &RadioVoice::sayBreakAndAttack);
    for (ship* wingman : wingmen_) {
        wingman->targetNearestEnemy();
        wingman->setAIMode(0);
        say(wingman, &RadioVoice::sayYes);
    }
}

void CommActions::formUp() {
    if (!player_) return;
    say(playerVoice_, &RadioVoice::sayFormUp);
    player_->setAIMode(1);
    for (ship* wingman : wingmen_) {
        wingman->setAIMode(1);
        say(wingman, &RadioVoice::sayYes);
    }
}

void CommActions::attackMyTarget() {
    if (!canOrderAttack()) return;
    player_->setAIMode(0);
    ship* target = targetShip(player_);
    if (!target) return;
    say(playerVoice_, &RadioVoice::sayAttackMyTarget);
    // Only a target with IFF -1 is taken over by the wingmen; for any other target each wingman
    // says no, and their targets and AI modes stay as they were.
    if (target->getIff() == -1) {
        for (ship* wingman : wingmen_) {
            wingman->setTarget(target);
            wingman->setAIMode(0);
            say(wingman, &RadioVoice::sayYes);
        }
    } else {
        for (ship* wingman : wingmen_) say(wingman, &RadioVoice::sayNo);
    }
}

void CommActions::help() {
    if (!canOrderAttack()) return;
    say(playerVoice_, &RadioVoice::sayHelp);
    for (ship* wingman : wingmen_) {
        wingman->setTarget(World::instance()->findAttacker(wingman, player_));
        say(wingman, &RadioVoice::sayYes);
    }
}

void CommActions::askTargetStatus() {
    if (!player_) return;
    ship* target = targetShip(player_);
    if (!target) return;
    say(playerVoice_, &RadioVoice::sayAskStatus);
    reportStatus(target);
}

void CommActions::askWingmenStatus() {
    if (!player_ || wingmen_.empty()) return;
    say(playerVoice_, &RadioVoice::sayAskStatus);
    for (ship* wingman : wingmen_) reportStatus(wingman);
}

void CommActions::reportStatus(ship* s) {
    // The kind check comes first, so such a ship reports good whatever its damage or armor.
    if (s->isKind(0x20)) {
        say(s, &RadioVoice::sayStatusGood);
    } else if (s->getDamage() >= 0.5f) {
        say(s, &RadioVoice::sayStatusBad);
    } else if (s->getArmor().isAnyBelow(0.75f)) {
        say(s, &RadioVoice::sayStatusMedium);
    } else {
        say(s, &RadioVoice::sayStatusGood);
    }
}

void CommActions::taunt() {
    if (!player_) return;
    ship* target = targetShip(player_);
    // Needs a ship target with IFF -1; for anything else nobody speaks, not even the player.
    if (!target || target->getIff() != -1) return;
    say(playerVoice_, &RadioVoice::sayInsult);
    say(target, &RadioVoice::sayInsult);
}

void CommActions::requestLanding() {
    if (!player_ || !mission_->isComplete()) return;
    say(playerVoice_, &RadioVoice::sayRequestLand);
    if (ship* landing = mission_->getLandingShip()) say(landing, &RadioVoice::sayLanding);
}

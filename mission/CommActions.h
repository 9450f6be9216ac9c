#pragma once

#include <vector>

#include "mission/CommActionsView.h"

class RunningMission;
class RadioVoice;
class ship;

// Carries out what the player chooses in the comm menu: orders to the
// wingmen, status requests, a taunt and the request to land. Each action
// changes the AI of the ships involved and has the voices speak through the
// comm queue: the player's line first, then the answers in wingman order.
//
// refresh reads the running mission, its player, the player's voice and the
// wingmen again; the caller refreshes before every action. Without a mission
// or a player every action does nothing; a ship without a voice obeys
// silently, and a voice without the list asked for says nothing.
class CommActions : public CommActionsView {
public:
    CommActions() = default;
    ~CommActions() override;

    void refresh() override;

    // The target (an enemy ship) is insulted and insults back.
    void taunt() override;
    // Once the mission is complete the landing ship answers.
    void requestLanding() override;
    // The targeted ship reports its status.
    void askTargetStatus() override;
    // Player and wingmen go into formation (AI mode 1), also with no
    // wingmen and no enemies.
    void formUp() override;
    // With wingmen and live enemies: everybody attacks (AI mode 0), each
    // wingman its nearest enemy.
    void breakAndAttack() override;
    // With wingmen and live enemies: the player attacks (AI mode 0, also
    // without a target ship); the wingmen take an enemy target as theirs
    // and refuse any other.
    void attackMyTarget() override;
    // Every wingman reports its status.
    void askWingmenStatus() override;
    // With wingmen and live enemies: each wingman targets whoever attacks
    // the player (else the nearest hostile ship); AI modes stay.
    void help() override;

    // The ship's answer to a status request: a capital ship is always
    // fine; otherwise half its hull gone is bad, an armor facing below
    // three quarters medium, else good.
    static void reportStatus(ship* s);

    ship* getPlayer() const { return player_; }
    const std::vector<ship*>& getWingmen() const { return wingmen_; }
    bool areEnemiesAlive() const { return enemiesAlive_; }

private:
    // The wingman orders that need someone to order and something to fight.
    bool canOrderAttack() const;

    ship* player_ = nullptr;
    std::vector<ship*> wingmen_;
    RadioVoice* playerVoice_ = nullptr;
    bool enemiesAlive_ = false;
    RunningMission* mission_ = nullptr;
};

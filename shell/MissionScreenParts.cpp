/*
 * Provides the default take-off and comm actions, plus a switch that lets another set of parts
 * stand in for them. missionScreenParts answers the installed set when there is one, else a
 * function-local default made on first use.
 */
#include "shell/MissionScreenParts.h"

#include "cockpit/cutscenes/TakeOffCutScene.h"
#include "core/Exceptions.h"
#include "mission/CommActions.h"

namespace {

// Not owned; null means the default parts answer.
MissionScreenParts* installed = nullptr;

MissionScreenParts& ownParts() {
    static MissionScreenParts parts;
    return parts;
}

}  // namespace

// Returns a newly allocated scene; nothing here keeps a pointer to it.
CutScene* MissionScreenParts::makeTakeOff(ship* player) {
    auto* scene = new TakeOffCutScene();
    scene->setShip(player);
    return scene;
}

// One for the screen's whole life; it reads the mission afresh on refresh.
CommActionsView& MissionScreenParts::commActions() {
    static CommActions actions;
    return actions;
}

MissionScreenParts& missionScreenParts() { return installed ? *installed : ownParts(); }

void installMissionScreenParts(MissionScreenParts* parts) { installed = parts; }

#include "shell/MissionScreenParts.h"

#include "cockpit/cutscenes/TakeOffCutScene.h"
#include "core/Exceptions.h"

namespace {

MissionScreenParts* installed = nullptr;

MissionScreenParts& ownParts() {
    static MissionScreenParts parts;
    return parts;
}

}  // namespace

CutScene* MissionScreenParts::makeTakeOff(ship* player) {
    auto* scene = new TakeOffCutScene();
    scene->setShip(player);
    return scene;
}

MissionScreenParts& missionScreenParts() { return installed ? *installed : ownParts(); }

void installMissionScreenParts(MissionScreenParts* parts) { installed = parts; }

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

std::unique_ptr<BriefingMapView> MissionScreenParts::makeBriefingMap(const std::string& briefingFile) {
    throw FileNotFoundException(briefingFile);
}

CutScene* MissionScreenParts::makeTakeOff(ship* player) {
    auto* scene = new TakeOffCutScene();
    scene->setShip(player);
    return scene;
}

MissionScreenParts& missionScreenParts() { return installed ? *installed : ownParts(); }

void installMissionScreenParts(MissionScreenParts* parts) { installed = parts; }

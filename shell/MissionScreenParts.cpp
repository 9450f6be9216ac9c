#include "shell/MissionScreenParts.h"

#include "core/Exceptions.h"

namespace {

MissionScreenParts* installed = nullptr;

MissionScreenParts& ownParts() {
    static MissionScreenParts parts;
    return parts;
}

}  // namespace

std::unique_ptr<CockpitDisplay> MissionScreenParts::makeCockpit(ship*) { return nullptr; }

CutScene* MissionScreenParts::makeTakeOff(ship*) { return nullptr; }

MissionScreenParts& missionScreenParts() { return installed ? *installed : ownParts(); }

void installMissionScreenParts(MissionScreenParts* parts) { installed = parts; }

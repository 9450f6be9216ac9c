#include "shell/MissionScreenParts.h"

#include "cockpit/cutscenes/TakeOffCutScene.h"
#include "core/Exceptions.h"

namespace {

MissionScreenParts* installed = nullptr;

// Until the wingmen have voices no order reaches anybody.
class SilentCommActions : public CommActionsView {
public:
    void refresh() override {}
    void taunt() override {}
    void requestLanding() override {}
    void askTargetStatus() override {}
    void formUp() override {}
    void breakAndAttack() override {}
    void attackMyTarget() override {}
    void askWingmenStatus() override {}
    void help() override {}
};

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

CommActionsView& MissionScreenParts::commActions() {
    static SilentCommActions silent;
    return silent;
}

MissionScreenParts& missionScreenParts() { return installed ? *installed : ownParts(); }

void installMissionScreenParts(MissionScreenParts* parts) { installed = parts; }

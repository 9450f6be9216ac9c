/*
 * Helpers for cut-scene tests: one starts a mission the way a campaign does, after writing empty
 * game-flow hooks beside it; the other names the kind of the current cut scene.
 */
#include "tests/cutscene/ScreenPlay.h"

#include "cockpit/cutscenes/CutScene.h"
#include "shell/GameFlowManager.h"
#include "tests/shell/GameFolder.h"
#include "tests/shell/ShellFakes.h"

namespace screenplay {

void startCampaignMission(const shelltest::GameFolder& folder, GameFlowManager& manager,
                          shelltest::FakeScreens& screens, const std::string& missionFile) {
    // The base is the text before the first dot: "travel.mission.xml" gives "travel".
    const std::string base = missionFile.substr(0, missionFile.find('.'));
    folder.write(base + ".gameflow.lua",
                 "function beforeBriefing() end\n"
                 "function beforeMission() end\n"
                 "function afterMission() end\n");
    screens.menu->missionBase = base;
    manager.startMission(missionFile, "");
}

std::string currentSceneName() {
    CutScene* scene = CutScene::getCurrent();
    if (!scene) return "none";
    // Kinds are tried in kKindNames order, and the first one the scene matches is returned.
    for (const char* name : CutScene::kKindNames)
        if (scene->isA(name)) return name;
    return "scripted";
}

}  // namespace screenplay

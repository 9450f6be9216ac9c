#pragma once

#include <string>

class GameFlowManager;

namespace shelltest {
class FakeScreens;
class GameFolder;
}  // namespace shelltest

// What the tests of the mission screen's cut scenes and the travel scenario
// share.
namespace screenplay {

// Starts the mission as a campaign does, its flow's hooks run (from an
// empty "<base>.gameflow.lua" written beside it): it opens with its take-off
// and its end status reaches the menu unchanged.
void startCampaignMission(const shelltest::GameFolder& folder, GameFlowManager& manager,
                          shelltest::FakeScreens& screens, const std::string& missionFile);

// The kind of the current cut scene, "scripted" for another scene, "none"
// without one.
std::string currentSceneName();

}  // namespace screenplay

#include "shell/dialogs/DialogFactory.h"

// Each dialog comes here as it joins the game.
SettingsDialog* DialogFactory::makeSettings() { return nullptr; }
CampaignChooserDialog* DialogFactory::makeCampaignChooser() { return nullptr; }
LoadGameDialog* DialogFactory::makeLoadPanel() { return nullptr; }
SaveGameDialog* DialogFactory::makeSavePanel() { return nullptr; }
DebriefingDialog* DialogFactory::makeDebriefing() { return nullptr; }
MessageDialog* DialogFactory::makeMessageViewer() { return nullptr; }
ShipViewerDialog* DialogFactory::makeShipViewer() { return nullptr; }
SimulatorDialog* DialogFactory::makeSimulator() { return nullptr; }
KillBoardDialog* DialogFactory::makeKillBoard() { return nullptr; }
CallsignDialog* DialogFactory::makeCallsignLogin() { return nullptr; }

namespace {

DialogFactory* installed = nullptr;

}  // namespace

DialogFactory& dialogFactory() {
    static DialogFactory* game = new DialogFactory();
    return installed ? *installed : *game;
}

void setDialogFactory(DialogFactory* factory) { installed = factory; }

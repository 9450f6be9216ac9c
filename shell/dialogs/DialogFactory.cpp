/*
 * Supplies default factory methods, each returning a new concrete dialog as its interface type.
 * dialogFactory answers an installed override, or else one default factory.
 */
#include "shell/dialogs/DialogFactory.h"

#include "shell/dialogs/CallsignLogin.h"
#include "shell/dialogs/CampaignChooser.h"
#include "shell/dialogs/DebriefingScreen.h"
#include "shell/dialogs/KillBoard.h"
#include "shell/dialogs/LoadGamePanel.h"
#include "shell/dialogs/MessageViewer.h"
#include "shell/dialogs/SaveGamePanel.h"
#include "shell/dialogs/SettingsPanel.h"
#include "shell/dialogs/ShipViewer.h"
#include "shell/dialogs/SimulatorScreen.h"

SettingsDialog* DialogFactory::makeSettings() { return new SettingsPanel(); }
CampaignChooserDialog* DialogFactory::makeCampaignChooser() { return new CampaignChooser(); }
LoadGameDialog* DialogFactory::makeLoadPanel() { return new LoadGamePanel(); }
SaveGameDialog* DialogFactory::makeSavePanel() { return new SaveGamePanel(); }
DebriefingDialog* DialogFactory::makeDebriefing() { return new DebriefingScreen(); }
MessageDialog* DialogFactory::makeMessageViewer() { return new MessageViewer(); }
ShipViewerDialog* DialogFactory::makeShipViewer() { return new ShipViewer(); }
SimulatorDialog* DialogFactory::makeSimulator() { return new SimulatorScreen(); }
KillBoardDialog* DialogFactory::makeKillBoard() { return new KillBoard(); }
CallsignDialog* DialogFactory::makeCallsignLogin() { return new CallsignLogin(); }

namespace {

// Not owned; setDialogFactory(nullptr) falls back to the default.
DialogFactory* installed = nullptr;

}  // namespace

DialogFactory& dialogFactory() {
    // Made once on first use and never deleted, so it lasts until the process ends.
    static DialogFactory* game = new DialogFactory();
    // Checked on every call, so an installation applies to the next dialog made.
    return installed ? *installed : *game;
}

void setDialogFactory(DialogFactory* factory) { installed = factory; }

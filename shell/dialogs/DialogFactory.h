#pragma once

#include "shell/dialogs/MenuDialogs.h"

// Makes the menu screen's dialogs; the caller owns them. Tests install a
// factory of their own; a dialog such a factory answers null for is left
// out, and the command that opens it does nothing.
class DialogFactory {
public:
    virtual ~DialogFactory() = default;
    virtual SettingsDialog* makeSettings();
    virtual CampaignChooserDialog* makeCampaignChooser();
    virtual LoadGameDialog* makeLoadPanel();
    virtual SaveGameDialog* makeSavePanel();
    virtual DebriefingDialog* makeDebriefing();
    virtual MessageDialog* makeMessageViewer();
    virtual ShipViewerDialog* makeShipViewer();
    virtual SimulatorDialog* makeSimulator();
    virtual KillBoardDialog* makeKillBoard();
    virtual CallsignDialog* makeCallsignLogin();
};

// The factory in use: the game's own unless a test has installed another.
DialogFactory& dialogFactory();
// Test hook: nullptr restores the game's own. The caller keeps ownership.
void setDialogFactory(DialogFactory* factory);

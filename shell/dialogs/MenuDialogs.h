#pragma once

#include <string>
#include <vector>

#include "shell/menus/SaveGame.h"
#include "shell/dialogs/OverlayScreen.h"

class MissionStats;

// What the menu screen asks of each of its ten dialogs beside drawing and
// input. A dialog class implements its role; a class that also derives from
// another dialog base (TextScreen, Panel) shares the one OverlayScreen,
// which every base therefore inherits virtually.

class SettingsDialog : public virtual OverlayScreen {};

class CampaignChooserDialog : public virtual OverlayScreen {
public:
    // A campaign was chosen before the dialog closed.
    virtual bool isDone() = 0;
    virtual std::string getChosenFile() = 0;
};

class LoadGameDialog : public virtual OverlayScreen {
public:
    // Reads the save games again.
    virtual void fillList() = 0;
    virtual bool isDone() = 0;
    virtual SaveGame getSelection() = 0;
};

class SaveGameDialog : public virtual OverlayScreen {
public:
    virtual void setCurrentGame(const SaveGame& game) = 0;
    virtual void refresh() = 0;
};

class DebriefingDialog : public virtual OverlayScreen {
public:
    // Takes the statistics over.
    virtual void setStats(int status, MissionStats* stats) = 0;
};

class MessageDialog : public virtual OverlayScreen {
public:
    // Shows the messages of that file.
    virtual void open(const std::string& fileName) = 0;
};

class ShipViewerDialog : public virtual OverlayScreen {
public:
    // Every ship, for browsing.
    virtual void reset() = 0;
    // Only these ship files, to choose from.
    virtual void setChoices(const std::vector<std::string>& shipFiles) = 0;
    virtual bool isChosen() = 0;
    virtual std::string getSelectedFile() = 0;
};

class SimulatorDialog : public virtual OverlayScreen {
public:
    virtual void reset() = 0;
    virtual bool isChosen() = 0;
    virtual std::string getMissionFile() = 0;
    virtual std::vector<std::string> getShipChoices() = 0;
};

class KillBoardDialog : public virtual OverlayScreen {
public:
    virtual void load(const std::string& missionFile, const std::string& callsign, int playerKills) = 0;
};

class CallsignDialog : public virtual OverlayScreen {
public:
    virtual void clear() = 0;
    virtual void setPromptText(const std::string& text) = 0;
    virtual std::string getCallsign() = 0;
};

#pragma once

#include <string>
#include <vector>

#include "shell/dialogs/MenuDialogs.h"
#include "shell/dialogs/Panel.h"

// Lists the campaigns of the working directory by name; a press on a name
// puts it in the status line and "OK" accepts it. The list is read once,
// when the chooser is made.
class CampaignChooser : public Panel, public CampaignChooserDialog {
public:
    CampaignChooser();

    // The ".campaign.xml" files of the working directory, sorted by file
    // name, and their campaign names.
    void scanCampaigns();

    bool isDone() override { return chosen_; }
    std::string getChosenFile() override { return chosenFile_; }

    void onBack() override;
    // With a name in the status line: the last campaign of that name.
    void onButton() override;
    void onLine(int index) override;

    const std::vector<std::string>& getFiles() const { return files_; }
    const std::vector<std::string>& getNames() const { return names_; }

private:
    std::vector<std::string> files_;
    std::vector<std::string> names_;
    std::string chosenFile_;
    bool chosen_ = false;
};

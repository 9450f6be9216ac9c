#pragma once

#include <memory>

#include "shell/dialogs/MenuDialogs.h"
#include "shell/dialogs/Panel.h"

class SaveGameReader;

// Lists the saves of "savegames.xml" (the first 17); a press on a line
// selects that save and "Load" accepts it.
class LoadGamePanel : public Panel, public LoadGameDialog {
public:
    static constexpr int kMaxLines = 17;

    LoadGamePanel();
    ~LoadGamePanel() override;

    // Reads the file again and rebuilds the list; nothing is accepted.
    void fillList() override;
    bool isDone() override { return done_; }
    // A copy of the save selected last.
    SaveGame getSelection() override;

    void onBack() override;
    void onButton() override;
    void onLine(int index) override;

private:
    std::unique_ptr<SaveGameReader> reader_;
    bool done_ = false;
    int selected_ = 0;
};

#pragma once

#include <memory>
#include <string>

#include "shell/menus/SaveGame.h"
#include "shell/dialogs/MenuDialogs.h"
#include "shell/dialogs/Panel.h"

class SaveGameReader;
class Variable;
class XmlWriter;

// Lists the saves of "savegames.xml" and a free slot; a press on a line
// picks that slot and starts the name from its text, keys edit the name and
// "Save" writes the current game into the slot (replacing that save, or
// appending it at the free slot).
//
// The list shows the first 16 saves and one line more: the free slot "---"
// while there are fewer than 16, a blank line for the free slot at exactly
// 16, and the 17th save's name when there are more.
class SaveGamePanel : public Panel, public SaveGameDialog {
public:
    static constexpr const char* kFileName = "savegames.xml";
    static constexpr int kMaxLines = 17;

    SaveGamePanel();
    ~SaveGamePanel() override;

    void setCurrentGame(const SaveGame& game) override { current_ = game; }
    // Reads the file again and rebuilds the list.
    void refresh() override;

    // Typing edits the name while a slot is picked; never closes the panel.
    bool keyboard(unsigned char key, int x, int y) override;
    void onBack() override;
    // Writes the game when a slot is picked and a name typed, and closes;
    // when the file could not be written the panel stays open and its
    // title says that the game was not saved.
    void onButton() override;
    void onLine(int index) override;

    // Writes the file: every save read, with the current game named by the
    // status line in the picked slot. Written to a temporary file that
    // replaces the old one only when complete; a file the last refresh could
    // not read to its end is first kept as a damaged copy. False, with one
    // line naming the file, when nothing was written.
    bool writeFile();
    static void writeVar(XmlWriter& writer, const Variable& variable);

    bool isSlotChosen() const { return slotChosen_; }
    int getSlot() const { return slot_; }
    const SaveGame& getCurrentGame() const { return current_; }

private:
    std::unique_ptr<SaveGameReader> reader_;
    bool slotChosen_ = false;
    int slot_ = 0;
    SaveGame current_;
};

/*
 * Lists the saved games from SaveGamePanel's file, capped at kMaxLines lines. A line press puts
 * the save's name in the status line and remembers its index, and Load ends the panel when a name
 * is there.
 */
#include "shell/dialogs/LoadGamePanel.h"

#include "shell/menus/SaveGameReader.h"
#include "shell/dialogs/SaveGamePanel.h"

LoadGamePanel::LoadGamePanel() {
    setTitle("Load a game");
    setButtonText("Load");
    fillList();
}

LoadGamePanel::~LoadGamePanel() = default;

void LoadGamePanel::fillList() {
    done_ = false;
    // The old reader is released before the new one reads the file.
    reader_.reset();
    reader_ = std::make_unique<SaveGameReader>(SaveGamePanel::kFileName);
    const int n = reader_->getCount();
    // Shows the smaller of the save count and kMaxLines.
    const int lines = n < kMaxLines + 1 ? n : kMaxLines;
    setLineCount(lines);
    for (int i = 0; i < lines; ++i) setLine(reader_->getSave(i).name, i);
}

SaveGame LoadGamePanel::getSelection() {
    // An unset or out-of-range selection yields a default SaveGame.
    if (!reader_ || selected_ < 0 || selected_ >= reader_->getCount()) return SaveGame();
    return reader_->getSave(selected_);
}

void LoadGamePanel::onLine(int index) {
    Panel::onLine(index);
    if (reader_ && index < reader_->getCount()) {
        setStatus(reader_->getSave(index).name);
        selected_ = index;
    }
}

void LoadGamePanel::onButton() {
    Panel::onButton();
    // The panel is done only when a line was chosen; the status line is cleared either way.
    if (!getStatus().empty()) done_ = true;
    setStatus("");
}

void LoadGamePanel::onBack() {
    Panel::onBack();
    setStatus("");
    done_ = false;
}

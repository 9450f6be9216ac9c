/*
 * Shows the saves of the file as slots, lets the player pick one and type a name into the status
 * line, and rewrites the whole file with the current game in that slot. refresh rereads the file
 * into reader_ and drops the pick; onLine sets the slot and seeds the name; keyboard edits the
 * name. onButton writes through writeFile, which uses the saves read by the last refresh, not the
 * file as it stands then.
 */
#include "shell/dialogs/SaveGamePanel.h"

#include <algorithm>
#include <iostream>

#include "core/ByteEscape.h"
#include "core/SafeWrite.h"
#include "core/XmlWriter.h"
#include "shell/menus/DamagedCopy.h"
#include "shell/menus/SaveGameReader.h"

namespace {

const char* const kSlotTitle = "Choose a save game slot";
const char* const kNameTitle = "Choose a save game name or choose another slot";
const char* const kFreeSlot = "---";
const char* const kNotSavedTitle = "The game could not be saved";

}  // namespace

SaveGamePanel::SaveGamePanel() {
    setTitle(kSlotTitle);
    setButtonText("Save");
    refresh();
}

SaveGamePanel::~SaveGamePanel() = default;

void SaveGamePanel::refresh() {
    slotChosen_ = false;
    reader_.reset();
    reader_ = std::make_unique<SaveGameReader>(kFileName);
    const int n = reader_->getCount();
    // Three saves give four lines, the last being "---"; sixteen or more saves give the full 17.
    const int lines = std::min(n + 1, kMaxLines);
    setLineCount(lines);
    for (int i = 0; i < lines - 1; ++i) setLine(reader_->getSave(i).name, i);
    if (lines != kMaxLines) setLine(kFreeSlot, lines - 1);
    // The last line names the save it would replace; only the free slot
    // after exactly 16 saves is blank.
    else if (n > kMaxLines - 1) setLine(reader_->getSave(kMaxLines - 1).name, kMaxLines - 1);
    setTitle(kSlotTitle);
}

void SaveGamePanel::onLine(int index) {
    Panel::onLine(index);
    const int n = reader_ ? reader_->getCount() : 0;
    // The name starts as the line's text: a save's name, or "---" for the free slot.
    if (index < std::min(n + 1, kMaxLines)) setStatus(getLine(index));
    slot_ = index;
    slotChosen_ = true;
    setTitle(kNameTitle);
}

bool SaveGamePanel::keyboard(unsigned char key, int, int) {
    if (!slotChosen_) return false;
    std::string name = getStatus();
    // Key 8 is backspace; other keys outside printable ASCII leave the name as it was.
    if (key == 8) {
        if (!name.empty()) name.pop_back();
    } else if (isTypableKey(key)) {
        name += static_cast<char>(key);
    }
    setStatus(name);
    return false;
}

void SaveGamePanel::onButton() {
    Panel::onButton();
    // A save without a name could never be picked from the load panel.
    if (slotChosen_ && !getStatus().empty() && !writeFile()) {
        // The player is told that nothing was saved; the slot and the name
        // stay, to try again or go back.
        setTitle(kNotSavedTitle);
        stayOpen();
        return;
    }
    // Also reached when no slot is picked or the name is empty: nothing is written, yet the press
    // still closes the panel.
    setStatus("");
    slotChosen_ = false;
}

void SaveGamePanel::onBack() {
    Panel::onBack();
    setStatus("");
    slotChosen_ = false;
}

void SaveGamePanel::writeVar(XmlWriter& writer, const Variable& variable) {
    // Bytes that XML cannot carry as they are go out in the byte escape,
    // and the element says so; other variables are written as they always
    // were.
    const bool escape = needsByteEscape(variable.getName()) || needsByteEscape(variable.getValue());
    writer.startElement("var", true);
    writer.attribute("name", escape ? escapeBytes(variable.getName()) : variable.getName());
    writer.attribute("value", escape ? escapeBytes(variable.getValue()) : variable.getValue());
    // Types other than these three get no type attribute.
    switch (variable.getType()) {
    case Variable::STRING: writer.attribute("type", "string"); break;
    case Variable::BOOLEAN: writer.attribute("type", "boolean"); break;
    case Variable::NUMBER: writer.attribute("type", "number"); break;
    default: break;
    }
    if (escape) writer.attribute("escaped", "true");
    writer.endEmptyElement();
}

bool SaveGamePanel::writeFile() {
    if (!reader_) return false;
    // A file not read to its end is copied aside first; if no copy could be made, nothing is
    // written.
    if (!reader_->isComplete() && keepDamagedCopy(kFileName).empty()) {
        std::cout << "Could not write " << kFileName << ", the old saves are kept" << std::endl;
        return false;
    }
    const std::vector<SaveGame>& saves = reader_->getSaves();
    const int n = static_cast<int>(saves.size());
    // The slot is clamped to 0..n, and slot n appends. With 3 saves, slot 3 writes 4 entries,
    // while slot 1 replaces the second save with the current game.
    const int slot = std::max(0, std::min(slot_, n));
    const int count = slot == n ? n + 1 : n;
    const std::string typed = getStatus();
    const bool ok = safeWriteFile(kFileName, [&](std::ostream& out) {
        XmlWriter w(out);
        w.writeHeader("savegames");
        w.startElement("savegames", true);
        w.attribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
        w.attribute("xsi:noNamespaceSchemaLocation", "savegames.xsd");
        w.closeStartTag();
        for (int i = 0; i < count; ++i) {
            // The picked slot takes the current game's fields but the typed name; saves beyond the
            // 17 listed lines are written back unchanged.
            const SaveGame& save = i == slot ? current_ : saves[static_cast<size_t>(i)];
            w.startElement("save", true);
            w.attribute("name", i == slot ? typed : save.name);
            w.attribute("mission", save.mission);
            w.attribute("campaign", save.campaign);
            w.attribute("callsign", save.callsign);
            w.intAttribute("playerkills", save.playerKills);
            w.closeStartTag();
            for (const Variable& variable : save.variables) writeVar(w, variable);
            w.endElement("save");
        }
        w.endElement("savegames");
    });
    if (!ok) std::cout << "Could not write " << kFileName << ", the old saves are kept" << std::endl;
    return ok;
}

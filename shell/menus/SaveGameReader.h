#pragma once

#include <string>
#include <vector>

#include "core/Sax.h"
#include "shell/menus/SaveGame.h"

// Reads the save games of "savegames.xml" in file order. A save element
// that lacks one of its attributes takes the value of the save before it;
// its variables are its own.
//
// A file that breaks off keeps the saves completed before the fault; the
// reader then prints one line naming the file and isComplete() is false, so
// that the save panel keeps a copy before writing the file again.
class SaveGameReader : public SAX::HandlerBase {
public:
    // Throws FileNotFoundException with the name when the file is missing.
    explicit SaveGameReader(const std::string& fileName);

    int getCount() const { return static_cast<int>(saves_.size()); }
    // index in 0 .. getCount() - 1.
    const SaveGame& getSave(int index) const { return saves_[static_cast<size_t>(index)]; }
    const std::vector<SaveGame>& getSaves() const { return saves_; }
    const std::string& getFileName() const { return fileName_; }
    bool isComplete() const { return complete_; }

    void startElement(const std::string& name, SAX::AttributeList* attributes) override;
    void endElement(const std::string& name) override;

private:
    std::string fileName_;
    std::vector<SaveGame> saves_;
    SaveGame current_;
    bool complete_ = false;
};

#pragma once

#include <string>

#include "core/Sax.h"
#include "mission/MusicList.h"

// Reads the names of the mission music from "music.xml": every "music"
// element, wherever it stands, sets the pieces its attributes name; a later
// element overwrites an earlier one. Everything else is ignored.
class MusicParser : public SAX::HandlerBase {
public:
    // Throws FileNotFoundException when the file is missing.
    explicit MusicParser(const char* fileName = "music.xml");

    MusicList getMusicList() const { return list_; }

    void startElement(const std::string& name, SAX::AttributeList* attributes) override;

private:
    MusicList list_;
};

#pragma once

#include <string>
#include <vector>

#include "core/Sax.h"

// One line of a comms file: which list it joins (key), the text shown while
// it plays, its WAV file and the video on the comm screen.
class CommEntry {
public:
    CommEntry() = default;
    CommEntry(const CommEntry&) = default;
    CommEntry& operator=(const CommEntry&) = default;
    virtual ~CommEntry() = default;

    std::string video;
    std::string sound;
    std::string caption;
    std::string key;
};

// Reads a ".comms.xml" file: every "comm" element becomes one entry at its
// end tag, in document order. A "comm" starts with the default video that
// the last "defaultvideo" attribute of a "comms" element before it named
// (none before any) and takes its own "video" attribute instead when it
// has one. Other elements, attributes
// and text are ignored; a syntax error ends the reading and keeps what was
// read before it.
class CommsFile : public SAX::HandlerBase {
public:
    // Throws FileNotFoundException with the name when the file is missing.
    explicit CommsFile(const std::string& fileName);

    const std::vector<CommEntry>& getEntries() const { return entries_; }

    void startElement(const std::string& name, SAX::AttributeList* attributes) override;
    void endElement(const std::string& name) override;

private:
    std::string defaultVideo_;
    CommEntry current_;
    std::vector<CommEntry> entries_;
};

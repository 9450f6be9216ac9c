#pragma once

#include <string>
#include <vector>

#include "core/Sax.h"

// One pilot of the kill board.
class KillRecord {
public:
    KillRecord(const std::string& callsign, int kills, bool alive) : alive_(alive), callsign_(callsign), kills_(kills) {}
    virtual ~KillRecord() = default;
    KillRecord(const KillRecord&) = default;
    KillRecord& operator=(const KillRecord&) = default;

    const std::string& getCallsign() const { return callsign_; }
    int getKills() const { return kills_; }
    bool isAlive() const { return alive_; }
    // More kills come first.
    bool operator<(const KillRecord& other) const { return kills_ > other.kills_; }

private:
    bool alive_;
    std::string callsign_;
    int kills_;
};

// Reads a mission's kill-board file, "<mission base>.killboard.xml": one
// "kill" element per pilot with callsign, kills and alive ("true" exactly
// means alive). An attribute a kill lacks keeps the value of the kill
// before it, except alive, which is true again for every kill; a first kill
// without kills has 0. A missing file gives no pilots and no error.
class KillBoardXmlHandler : public SAX::HandlerBase {
public:
    explicit KillBoardXmlHandler(const std::string& fileName);

    const std::vector<KillRecord>& getKills() const { return kills_; }
    std::vector<KillRecord> takeKills() { return std::move(kills_); }

    void startElement(const std::string& name, SAX::AttributeList* attributes) override;
    void endElement(const std::string& name) override;

private:
    std::string callsign_;
    int killCount_ = 0;
    bool alive_ = true;
    std::vector<KillRecord> kills_;
};

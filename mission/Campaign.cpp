/*
 * Loads a campaign file through a SAX handler and keeps its mission entries for lookups by file
 * name. The handler collects the campaign's name and player name and builds one MissionEntry per
 * mission element. The Campaign constructor then moves those entries out and answers successor
 * questions with a linear search.
 */
#include "mission/Campaign.h"

#include <iostream>

#include "platform/StopSignals.h"

CampaignXmlHandler::CampaignXmlHandler(const std::string& fileName) {
    // Checked first, so a missing file throws before the parser is involved.
    checkFileExists(fileName.c_str());
    parseXmlFile(fileName.c_str(), this);
}

void CampaignXmlHandler::startElement(const std::string& name, SAX::AttributeList* attributes) {
    SAX::AttributeListImpl none;
    // A null attribute list is read as an empty one, so such an element simply sets nothing.
    SAX::AttributeList& a = attributes ? *attributes : none;
    if (name == "campaign") {
        for (int i = 0; i < a.getLength(); ++i) {
            const std::string& n = a.getName(i);
            if (n == "name") name_ = a.getValue(i);
            else if (n == "playername") playerName_ = a.getValue(i);
        }
    } else if (name == "mission") {
        // A second mission start tag before the end tag replaces, and frees, the entry still being
        // read.
        current_ = std::make_unique<MissionEntry>();
        for (int i = 0; i < a.getLength(); ++i) {
            const std::string& n = a.getName(i);
            if (n == "file") current_->file = a.getValue(i);
            else if (n == "win") current_->win = a.getValue(i);
            else if (n == "lose") current_->lose = a.getValue(i);
            else if (n == "prelaunch") current_->prelaunch = a.getValue(i);
        }
    }
}

void CampaignXmlHandler::endElement(const std::string& name) {
    // Moving leaves current_ null, so a stray second end tag adds nothing.
    if (name == "mission" && current_) missions_.push_back(std::move(current_));
}

Campaign::Campaign(const std::string& fileName) : fileName_(fileName) {
    CampaignXmlHandler reader(fileName);
    // getMissions moves the list out, so it can be taken only once; the reader ends with this
    // constructor.
    missions_ = reader.getMissions();
    name_ = reader.getName();
    playerName_ = reader.getPlayerName();
}

std::string Campaign::getFirstMission() const {
    if (missions_.empty()) {
        // The campaign chooser lists such a file by name; playing it is a
        // data error, and the game says so with a failing status.
        std::cout << "Invalid campaign file" << std::endl;
        exitProcess(1);
    }
    return missions_.front()->file;
}

const MissionEntry* Campaign::find(const std::string& missionFile) const {
    // Linear in the number of missions, stopping at the first entry whose file equals the name.
    for (const auto& entry : missions_)
        if (entry->file == missionFile) return entry.get();
    return nullptr;
}

std::string Campaign::getWinMission(const std::string& missionFile) const {
    const MissionEntry* entry = find(missionFile);
    return entry ? entry->win : std::string();
}

std::string Campaign::getLoseMission(const std::string& missionFile) const {
    const MissionEntry* entry = find(missionFile);
    return entry ? entry->lose : std::string();
}

std::string Campaign::getPrelaunch(const std::string& missionFile) const {
    const MissionEntry* entry = find(missionFile);
    return entry ? entry->prelaunch : std::string();
}

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Sax.h"

// One mission of a campaign: its file and the files that follow a win and a
// loss, and how the menu launches it ("none": without game-flow hooks and
// without the take-off).
class MissionEntry {
public:
    virtual ~MissionEntry() = default;

    std::string win;
    std::string lose;
    std::string file;
    std::string prelaunch;
};

// Reads a ".campaign.xml" file: the campaign's name and player name and its
// missions in file order. A "mission" element joins the list at its end tag;
// the declared number of missions is not used.
class CampaignXmlHandler : public SAX::HandlerBase {
public:
    // Throws FileNotFoundException when the file cannot be opened.
    explicit CampaignXmlHandler(const std::string& fileName);

    // Hands the entries read over to the caller.
    std::vector<std::unique_ptr<MissionEntry>> getMissions() { return std::move(missions_); }
    std::string getName() const { return name_; }
    std::string getPlayerName() const { return playerName_; }

    void startElement(const std::string& name, SAX::AttributeList* attributes) override;
    void endElement(const std::string& name) override;

private:
    std::string name_;
    std::string playerName_;
    std::vector<std::unique_ptr<MissionEntry>> missions_;
    // The entry of the "mission" element being read; freed here when the
    // file ends inside it.
    std::unique_ptr<MissionEntry> current_;
};

// A named chain of missions. Successors are looked up by the exact file name
// of a mission (case matters); the first entry of that name wins, and a name
// the campaign does not hold has empty successors.
class Campaign {
public:
    explicit Campaign(const std::string& fileName);
    virtual ~Campaign() = default;
    Campaign(const Campaign&) = delete;
    Campaign& operator=(const Campaign&) = delete;

    // The first entry's file. A campaign without missions cannot be played:
    // prints "Invalid campaign file" and ends the program with status 1.
    std::string getFirstMission() const;
    std::string getWinMission(const std::string& missionFile) const;
    std::string getLoseMission(const std::string& missionFile) const;
    std::string getPrelaunch(const std::string& missionFile) const;

    std::string getName() const { return name_; }
    std::string getFileName() const { return fileName_; }
    std::string getPlayerName() const { return playerName_; }
    int getMissionCount() const { return static_cast<int>(missions_.size()); }

private:
    const MissionEntry* find(const std::string& missionFile) const;

    std::vector<std::unique_ptr<MissionEntry>> missions_;
    std::string name_;
    std::string fileName_;
    std::string playerName_;
};

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Sax.h"
#include "core/Vec3.h"
#include "mission/briefing/BriefingNav.h"

class BriefingShip;

// Reads a ".briefing.xml" file: the player's model ("briefing"
// playership), the navigation points ("navpoint" with their messages) and
// the ship models at them or flying with the player ("ship"). Values carry
// over from element to element (point, radius, model, alignment, capital
// ship and autopilot flags); each object is built at its end tag from what
// was read last, and registers itself with the Briefing.
//
// Everything built is held here until the caller takes it. A throw while
// reading (a missing model, a full registry) deletes what was built and
// empties the registry before it leaves, so no id names a deleted object.
class BriefingXmlHandler : public SAX::HandlerBase {
public:
    // Throws FileNotFoundException when the file is missing, and what
    // reading it throws. noSpeech: the messages are not spoken into files.
    BriefingXmlHandler(const std::string& fileName, bool noSpeech);
    ~BriefingXmlHandler() override;
    BriefingXmlHandler(const BriefingXmlHandler&) = delete;
    BriefingXmlHandler& operator=(const BriefingXmlHandler&) = delete;

    // The player's model; null when the file names none. It is also one of
    // the ships.
    BriefingShip* getPlayerShip() const { return player_; }
    // Hand the objects over: the navigation points in file order, every ship
    // in order of creation (the player's first when there is one). The
    // autopilot ships are some of those ships.
    std::vector<std::unique_ptr<BriefingNav>> getNavs();
    std::vector<std::unique_ptr<BriefingShip>> getShips();
    const std::vector<BriefingShip*>& getAutopilotShips() const { return autopilotShips_; }

    void startElement(const std::string& name, SAX::AttributeList* attributes) override;
    void endElement(const std::string& name) override;
    void characters(const std::string& text) override;

private:
    BriefingShip* addShip(const std::string& model, bool enemy, const Vec3& offset);

    std::string text_;
    std::string atMessage_;
    std::string leavingMessage_;
    std::string shipModel_;
    std::string shipScriptId_;
    std::string navName_;
    std::string navScriptId_;
    bool enemy_ = false;
    bool capitalShip_ = false;
    bool autopilot_ = false;
    Vec3 point_;
    float radius_ = 0.0f;
    // The ships of the navigation point read last; none before the first.
    BriefingShipList currentShips_;
    std::vector<BriefingShip*> autopilotShips_;
    std::vector<std::unique_ptr<BriefingShip>> ships_;
    std::vector<std::unique_ptr<BriefingNav>> navs_;
    BriefingShip* player_ = nullptr;
    float scale_ = 1.0f;
    int lastAutopilotNav_ = -1;
    bool noSpeech_;
};

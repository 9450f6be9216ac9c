/*
 * A SAX handler that turns a briefing XML file into navigation points and ship models while the
 * parser reads it. startElement only stores attribute values in members that carry over between
 * elements. endElement builds each object from whatever those members hold, so a ship takes the
 * position of the last point element read. The built objects stay owned in ships_ and navs_ until
 * getNavs and getShips move them out. A failed parse empties both lists and the Briefing registry
 * before it rethrows.
 */
#include "mission/briefing/BriefingXmlHandler.h"

#include "mission/briefing/Briefing.h"
#include "mission/briefing/BriefingShip.h"

BriefingXmlHandler::BriefingXmlHandler(const std::string& fileName, bool noSpeech) : noSpeech_(noSpeech) {
    checkFileExists(fileName.c_str());
    try {
        parseXmlFile(fileName.c_str(), this);
    } catch (...) {
        // The registry must not name what is about to be deleted.
        Briefing::getInstance()->clear();
        // The owning vectors are emptied only after the registry is cleared. player_ and
        // autopilotShips_ point into ships_, so they are reset as well.
        navs_.clear();
        ships_.clear();
        autopilotShips_.clear();
        player_ = nullptr;
        throw;
    }
}

BriefingXmlHandler::~BriefingXmlHandler() = default;

// Moves the vector out, so the handler no longer owns the navs; call it once.
std::vector<std::unique_ptr<BriefingNav>> BriefingXmlHandler::getNavs() { return std::move(navs_); }

std::vector<std::unique_ptr<BriefingShip>> BriefingXmlHandler::getShips() { return std::move(ships_); }

BriefingShip* BriefingXmlHandler::addShip(const std::string& model, bool enemy, const Vec3& offset) {
    // The list gets its slot first, so a ship that is built is always held.
    ships_.emplace_back();
    try {
        // The capital-ship flag, the autopilot nav and the script id come from members rather than
        // parameters, so they must already hold this ship's values.
        ships_.back() = std::make_unique<BriefingShip>(model, enemy, capitalShip_, offset, lastAutopilotNav_,
                                                       shipScriptId_);
    } catch (...) {
        ships_.pop_back();
        throw;
    }
    return ships_.back().get();
}

void BriefingXmlHandler::startElement(const std::string& name, SAX::AttributeList* attributes) {
    const int count = attributes ? attributes->getLength() : 0;
    if (name == "briefing") {
        for (int i = 0; i < count; ++i) {
            if (attributes->getName(i) == "playership") {
                // Each playership attribute adds a ship at offset zero; player_ ends up pointing
                // at the last one.
                player_ = addShip(attributes->getValue(i), false, Vec3());
            }
        }
    } else if (name == "point") {
        for (int i = 0; i < count; ++i) {
            const std::string& a = attributes->getName(i);
            const float value = xmlFloat(attributes->getValue(i));
            if (a == "x") point_.x = value;
            else if (a == "y") point_.y = value;
            else if (a == "z") point_.z = value;
        }
    } else if (name == "navpoint") {
        for (int i = 0; i < count; ++i) {
            const std::string& a = attributes->getName(i);
            const std::string& value = attributes->getValue(i);
            if (a == "radius") radius_ = xmlFloat(value);
            else if (a == "name") navName_ = value;
            else if (a == "scriptid") navScriptId_ = value;
        }
        // Each navpoint gets a fresh shared list. Ships whose end tags come after this start tag
        // join it, and the nav built at this navpoint's end tag shares the same list.
        currentShips_ = std::make_shared<std::vector<BriefingShip*>>();
    } else if (name == "ship") {
        // Reset for each ship, so a ship without lastautopilotnav gets -1 rather than the previous
        // ship's value.
        lastAutopilotNav_ = -1;
        for (int i = 0; i < count; ++i) {
            const std::string& a = attributes->getName(i);
            const std::string& value = attributes->getValue(i);
            if (a == "name") shipModel_ = value;
            else if (a == "autopilot") autopilot_ = value == "true";
            else if (a == "alignment") enemy_ = value == "enemy";
            else if (a == "capship") capitalShip_ = value == "true";
            else if (a == "scale") scale_ = xmlFloat(value);
            else if (a == "lastautopilotnav") lastAutopilotNav_ = xmlInt(value);
            else if (a == "scriptid") shipScriptId_ = value;
        }
    }
}

void BriefingXmlHandler::endElement(const std::string& name) {
    if (name == "navpoint") {
        const int index = static_cast<int>(navs_.size());
        navs_.emplace_back();
        try {
            navs_.back() = std::make_unique<BriefingNav>(index, point_, radius_, currentShips_, atMessage_,
                                                         leavingMessage_, navName_, navScriptId_, noSpeech_);
        } catch (...) {
            navs_.pop_back();
            throw;
        }
        // Messages, name and script ids are cleared so the next point does not inherit them;
        // point_ and radius_ are not cleared and carry over.
        atMessage_.clear();
        leavingMessage_.clear();
        navName_.clear();
        navScriptId_.clear();
        shipScriptId_.clear();
    } else if (name == "ship") {
        BriefingShip* s = addShip(shipModel_, enemy_, point_);
        if (autopilot_) {
            autopilotShips_.push_back(s);
        } else if (currentShips_) {
            currentShips_->push_back(s);
        }
        // Scale is applied only when it differs from 1, and it is reset afterwards so it does not
        // carry over to the next ship.
        if (scale_ != 1.0f) {
            s->setScale(scale_, scale_, scale_);
            scale_ = 1.0f;
        }
        shipScriptId_.clear();
    } else if (name == "atmessage") {
        atMessage_ = text_;
        text_.clear();
    } else if (name == "leavingmessage") {
        leavingMessage_ = text_;
        text_.clear();
    }
}

void BriefingXmlHandler::characters(const std::string& text) {
    // Whitespace-only chunks, such as the indentation between tags, are dropped. Every other chunk
    // is appended after a newline: the chunks "Go" and "now" give "\nGo\nnow".
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return;
    text_ += '\n';
    text_ += text;
}

/*
 * Reads a head-up display layout file into a HudLayout through a SAX handler, and lets tests
 * install a reader of their own. HudLayoutReader::installed returns the installed reader, or else
 * a static FileReader that runs HudXmlHandler over the file and takes its layout. The handler owns
 * the layout until getLayout hands it out. The hud element fills the image names. Each color
 * element sets one running colour that the next matching end tag copies into a field.
 */
#include "world/ship/HudLayout.h"

namespace {

class FileReader : public HudLayoutReader {
public:
    HudLayout* read(const std::string& fileName) override {
        // The handler is destroyed on return, but getLayout has marked the layout handed out, so
        // the layout survives.
        HudXmlHandler handler(fileName);
        return handler.getLayout();
    }
};

HudLayoutReader*& current() {
    // A function-local static is initialised on first use, so install works even before any other
    // static of this file exists.
    static HudLayoutReader* reader = nullptr;
    return reader;
}

}  // namespace

void HudLayoutReader::install(HudLayoutReader* reader) { current() = reader; }

HudLayoutReader* HudLayoutReader::installed() {
    static FileReader files;
    return current() ? current() : &files;
}

HudXmlHandler::HudXmlHandler(const std::string& fileName) : layout_(new HudLayout) {
    // If the file check or the parse throws, the constructor never completes and the destructor
    // never runs, so the layout is freed here before rethrowing.
    try {
        checkFileExists(fileName.c_str());
        parseXmlFile(fileName.c_str(), this);
    } catch (...) {
        delete layout_;
        throw;
    }
}

HudXmlHandler::~HudXmlHandler() {
    // A layout nobody asked for would be lost otherwise.
    if (!handedOut_) delete layout_;
}

HudLayout* HudXmlHandler::getLayout() {
    handedOut_ = true;
    return layout_;
}

void HudXmlHandler::startElement(const std::string& name, SAX::AttributeList* attributes) {
    if (name == "hud") {
        for (int i = 0; i < attributes->getLength(); ++i) {
            const std::string& key = attributes->getName(i);
            const std::string& value = attributes->getValue(i);
            if (key == "autopilot") layout_->autopilot = value;
            else if (key == "lock") layout_->lock = value;
            else if (key == "oval") layout_->oval = value;
            else if (key == "eject") layout_->eject = value;
            else if (key == "leftdecoration") layout_->leftdecoration = value;
            else if (key == "rightdecoration") layout_->rightdecoration = value;
            else if (key == "energy") layout_->energy = value;
            else if (key == "fuel") layout_->fuel = value;
        }
    } else if (name == "color") {
        for (int i = 0; i < attributes->getLength(); ++i) {
            const std::string& key = attributes->getName(i);
            const float value = xmlFloat(attributes->getValue(i));
            if (key == "r") current_.r = value;
            else if (key == "g") current_.g = value;
            else if (key == "b") current_.b = value;
        }
    }
}

void HudXmlHandler::endElement(const std::string& name) {
    // The energy end tag sets only energyColor; the hud element's energy attribute fills the
    // separate image name. current_ persists, so a radar element with no color inside gets the
    // colour last set.
    if (name == "text") layout_->textColor = current_;
    else if (name == "radar") layout_->radarColor = current_;
    else if (name == "energy") layout_->energyColor = current_;
    else if (name == "armor") layout_->armorColor = current_;
    else if (name == "shield") layout_->shieldColor = current_;
}

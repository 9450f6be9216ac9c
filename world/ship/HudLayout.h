#pragma once

#include <string>

#include "core/Color.h"
#include "core/Sax.h"

// The images and colours of one head-up display layout file. Image fields
// are file names; colours keep alpha 1 with the alpha flag off.
class HudLayout {
public:
    virtual ~HudLayout() = default;

    std::string autopilot;
    std::string lock;
    std::string oval;
    std::string eject;
    std::string leftdecoration;
    std::string rightdecoration;
    Color textColor{0.0f, 0.0f, 0.0f};
    Color radarColor{0.0f, 0.0f, 0.0f};
    Color energyColor{0.0f, 0.0f, 0.0f};
    Color armorColor{0.0f, 0.0f, 0.0f};
    Color shieldColor{0.0f, 0.0f, 0.0f};
    std::string energy;
    std::string fuel;
};

// Reads a layout file ("default.hud.xml" and the like) into a new layout.
// One current colour is set by "color" elements and copied into the field
// named by the end tags of "text", "radar", "energy", "armor" and "shield".
class HudXmlHandler : public SAX::HandlerBase {
public:
    // Throws FileNotFoundException(fileName) when the file is missing.
    explicit HudXmlHandler(const std::string& fileName);
    ~HudXmlHandler() override;
    HudXmlHandler(const HudXmlHandler&) = delete;
    HudXmlHandler& operator=(const HudXmlHandler&) = delete;

    // The layout read; the caller owns it from then on.
    HudLayout* getLayout();

    void startDocument() override {}
    void endDocument() override {}
    void startElement(const std::string& name, SAX::AttributeList* attributes) override;
    void endElement(const std::string& name) override;
    void characters(const std::string&) override {}

private:
    HudLayout* layout_;
    bool handedOut_ = false;
    Color current_{0.0f, 0.0f, 0.0f};
};

// Turns a head-up display file into a layout: HudXmlHandler, unless a test
// installed a reader of its own.
class HudLayoutReader {
public:
    virtual ~HudLayoutReader() = default;

    // A new layout of the file, owned by the caller; a missing file throws
    // FileNotFoundException with the name.
    virtual HudLayout* read(const std::string& fileName) = 0;

    // Not owned; null puts the file reader back.
    static void install(HudLayoutReader* reader);
    // The installed reader, else the one that reads the file; never null.
    static HudLayoutReader* installed();
};

/*
 * Collects saves from a SAX parse of the save file. Each save element's attributes fill one shared
 * SaveGame, var elements add variables to it, and the save's end element copies it into the list.
 * A fault stops the parse but keeps the saves finished before it.
 */
#include "shell/menus/SaveGameReader.h"

#include <iostream>

#include "core/ByteEscape.h"

SaveGameReader::SaveGameReader(const std::string& fileName) : fileName_(fileName) {
    checkFileExists(fileName.c_str());
    // The parse result becomes the completeness flag; every save that ended before a fault is
    // already stored.
    complete_ = parseXmlFile(fileName.c_str(), this);
    if (!complete_)
        std::cout << fileName << " is damaged: only the first " << saves_.size() << " saves could be read"
                  << std::endl;
}

void SaveGameReader::startElement(const std::string& name, SAX::AttributeList* attributes) {
    // A missing attribute list counts as empty, so the loops below do nothing.
    const int count = attributes ? attributes->getLength() : 0;
    if (name == "save") {
        for (int i = 0; i < count; ++i) {
            const std::string attribute = attributes->getName(i);
            const std::string value = attributes->getValue(i);
            if (attribute == "name") current_.name = value;
            else if (attribute == "campaign") current_.campaign = value;
            else if (attribute == "mission") current_.mission = value;
            else if (attribute == "callsign") current_.callsign = value;
            else if (attribute == "playerkills") current_.playerKills = xmlInt(value);
        }
    } else if (name == "var") {
        Variable variable;
        bool escaped = false;
        for (int i = 0; i < count; ++i) {
            const std::string attribute = attributes->getName(i);
            const std::string value = attributes->getValue(i);
            if (attribute == "name") variable.setName(value);
            else if (attribute == "value") variable.setValue(value);
            else if (attribute == "type")
                variable.setType(value == "number" ? Variable::NUMBER
                                                   : value == "boolean" ? Variable::BOOLEAN : Variable::STRING);
            else if (attribute == "escaped") escaped = xmlBool(value);
        }
        // Only a variable written with the byte escape is unescaped: older
        // files read as they always did.
        if (escaped) {
            variable.setName(unescapeBytes(variable.getName()));
            variable.setValue(unescapeBytes(variable.getValue()));
        }
        // Added to the save in progress: a var before the first save's end joins that save, and
        // one after the last save's end is never stored.
        current_.variables.push_back(variable);
    }
    // The root's "numsaves" is a count of old files; nothing uses it.
}

void SaveGameReader::endElement(const std::string& name) {
    if (name != "save") return;
    saves_.push_back(current_);
    current_.variables.clear();
}

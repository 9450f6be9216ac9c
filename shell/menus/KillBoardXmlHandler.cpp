/*
 * Builds kill records from a SAX parse: startElement copies a kill's attributes into member
 * fields, and endElement turns those fields into one record, so the values carry from one kill to
 * the next.
 */
#include "shell/menus/KillBoardXmlHandler.h"

KillBoardXmlHandler::KillBoardXmlHandler(const std::string& fileName) {
    if (!fileExists(fileName.c_str())) return;
    parseXmlFile(fileName.c_str(), this);
}

void KillBoardXmlHandler::startElement(const std::string& name, SAX::AttributeList* attributes) {
    // Elements other than kill are ignored; a kill with no attribute list still gets a record when
    // it ends.
    if (name != "kill" || !attributes) return;
    for (int i = 0; i < attributes->getLength(); ++i) {
        const std::string attribute = attributes->getName(i);
        const std::string value = attributes->getValue(i);
        if (attribute == "callsign") callsign_ = value;
        else if (attribute == "kills") killCount_ = xmlInt(value);
        else if (attribute == "alive") alive_ = value == "true";
    }
}

void KillBoardXmlHandler::endElement(const std::string& name) {
    if (name != "kill") return;
    kills_.emplace_back(callsign_, killCount_, alive_);
    alive_ = true;
}

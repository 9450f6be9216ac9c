/*
 * Checks that the file exists, then parses it with the SAX reader, using this object as the
 * handler that fills the list.
 */
#include "mission/MusicParser.h"

MusicParser::MusicParser(const char* fileName) {
    checkFileExists(fileName);
    parseXmlFile(fileName, this);
}

void MusicParser::startElement(const std::string& name, SAX::AttributeList* attributes) {
    if (name != "music" || !attributes) return;
    for (int i = 0; i < attributes->getLength(); ++i) {
        if (std::string* piece = list_.byName(attributes->getName(i))) *piece = attributes->getValue(i);
    }
}

/*
 * Checks that the file exists, then runs the SAX parse with this object as handler: startElement
 * tracks the default video and fills current_ for each "comm", and endElement appends the finished
 * entry.
 */
#include "mission/CommsFile.h"

CommsFile::CommsFile(const std::string& fileName) {
    checkFileExists(fileName.c_str());
    parseXmlFile(fileName.c_str(), this);
}

void CommsFile::startElement(const std::string& name, SAX::AttributeList* attributes) {
    // A null attribute list counts as no attributes.
    const int count = attributes ? attributes->getLength() : 0;
    if (name == "comms") {
        for (int i = 0; i < count; ++i)
            if (attributes->getName(i) == "defaultvideo") defaultVideo_ = attributes->getValue(i);
    } else if (name == "comm") {
        // The reset keeps fields of the previous "comm" from carrying over. The default video goes
        // in before the loop, so a "video" attribute replaces it.
        current_ = CommEntry();
        current_.video = defaultVideo_;
        for (int i = 0; i < count; ++i) {
            const std::string& attribute = attributes->getName(i);
            const std::string& value = attributes->getValue(i);
            if (attribute == "key") {
                current_.key = value;
            } else if (attribute == "caption") {
                current_.caption = value;
            } else if (attribute == "sound") {
                current_.sound = value;
            } else if (attribute == "video") {
                current_.video = value;
            }
        }
    }
}

void CommsFile::endElement(const std::string& name) {
    if (name == "comm") entries_.push_back(current_);
}

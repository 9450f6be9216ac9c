/*
 * Loads formation slot offsets from an XML file and keeps them in one process-wide list, numbered
 * in file order. FormationList's constructor runs FormationXmlHandler over the file. The handler's
 * start and end callbacks build each Formation one point at a time. The list then takes the
 * finished vector from the handler by swap and deletes every formation it holds. A bad list index
 * throws, while a bad slot index into a formation gives the zero offset.
 */
#include "world/ship/Formation.h"

#include <cstdio>

#include "core/Exceptions.h"

Vec3 Formation::get(int i) const {
    if (i < 0 || i >= size()) return Vec3(0.0f, 0.0f, 0.0f);
    return slots[static_cast<std::size_t>(i)];
}

FormationList* FormationList::instance() {
    static FormationList* list = new FormationList("formations.xml");
    return list;
}

FormationList::FormationList(const char* fileName) {
    if (!fileExists(fileName)) {
        std::printf("Could not find file %s: no formations\n", fileName);
        std::fflush(stdout);
        return;
    }
    FormationXmlHandler handler(fileName);
    formations = handler.getFormations();
}

FormationList::~FormationList() {
    for (Formation* f : formations) delete f;
}

Formation* FormationList::getFormation(int index) {
    if (index < 0 || index >= getCount()) {
        throw OutOfBoundsException("Formation index out of bounds in your script.");
    }
    return formations[static_cast<std::size_t>(index)];
}

FormationXmlHandler::FormationXmlHandler(const char* fileName) {
    parseXmlFile(fileName, this);
}

FormationXmlHandler::~FormationXmlHandler() {
    // A listed current is also in formations, so deleting it here as well would free it twice.
    if (current && !currentListed) delete current;
    for (Formation* f : formations) delete f;
}

void FormationXmlHandler::startElement(const std::string& name, SAX::AttributeList* attributes) {
    if (name == "point") {
        for (int i = 0; i < attributes->getLength(); ++i) {
            const std::string& attribute = attributes->getName(i);
            float value = xmlFloat(attributes->getValue(i));
            if (attribute == "x") {
                point.x = value;
            } else if (attribute == "y") {
                point.y = value;
            } else if (attribute == "z") {
                point.z = value;
            }
        }
    } else if (name == "formation") {
        // A formation whose end tag never came is dropped when the next one starts.
        if (current && !currentListed) delete current;
        current = new Formation();
        currentListed = false;
    }
}

void FormationXmlHandler::endElement(const std::string& name) {
    if (name == "formation") {
        // A second end tag without a new start adds nothing twice.
        if (current && !currentListed) {
            formations.push_back(current);
            currentListed = true;
        }
    } else if (name == "point") {
        // current stays set after its end tag, so a point between two formations still joins the
        // last one read.
        if (current) current->add(point);
    }
}

std::vector<Formation*> FormationXmlHandler::getFormations() {
    std::vector<Formation*> out;
    // The swap empties the handler's list, so its destructor frees none of the returned
    // formations; a second call returns an empty vector.
    out.swap(formations);
    return out;
}

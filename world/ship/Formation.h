#pragma once

#include <string>
#include <vector>

#include "core/Sax.h"
#include "core/Vec3.h"

// The slot offsets of one formation (right, up and forward components), in
// file order.
class Formation {
public:
    virtual ~Formation() = default;

    // Slot i; a slot past the end (a group larger than the formation) or
    // before the start gives the zero offset.
    Vec3 get(int i) const;
    void add(Vec3 offset) { slots.push_back(offset); }
    int size() const { return static_cast<int>(slots.size()); }

private:
    std::vector<Vec3> slots;
};

// Every formation of "formations.xml", numbered in file order. The list
// owns its formations; the game's list lives as long as the process.
class FormationList {
public:
    // The game's list, read from "formations.xml" in the working directory
    // on first use.
    static FormationList* instance();

    // A list read from the given file (tests, tools). A missing file prints
    // one line and leaves the list empty.
    explicit FormationList(const char* fileName);
    virtual ~FormationList();
    FormationList(const FormationList&) = delete;
    FormationList& operator=(const FormationList&) = delete;

    // Throws OutOfBoundsException("Formation index out of bounds in your
    // script.") unless 0 <= index < getCount().
    Formation* getFormation(int index);
    int getCount() const { return static_cast<int>(formations.size()); }

private:
    std::vector<Formation*> formations;
};

// Reads "formations.xml": a formation element starts a formation and its
// end tag adds it to the list; each point end tag appends the current point
// (x, y, z kept from the previous point where omitted) to the current
// formation. A point before any formation is ignored.
class FormationXmlHandler : public SAX::HandlerBase {
public:
    explicit FormationXmlHandler(const char* fileName);
    ~FormationXmlHandler() override;

    void startElement(const std::string& name, SAX::AttributeList* attributes) override;
    void endElement(const std::string& name) override;

    // The formations read; the caller takes them over.
    std::vector<Formation*> getFormations();

private:
    std::vector<Formation*> formations;
    // The formation being read; owned here until its end tag hands it to
    // the list, which then shares it.
    Formation* current = nullptr;
    bool currentListed = false;
    Vec3 point;
};

#pragma once

#include <map>
#include <string>
#include <vector>

class ship;

// The ships of a mission by script id. Several ships may share an id: a
// lookup answers the earliest of them still registered, and a ship that
// goes takes only its own entry with it. The empty id names no ship. Ships
// are not owned.
class ShipIdTable {
public:
    // Registers the ship under the id; an empty id registers nothing.
    void add(const std::string& id, ship* s);
    // The earliest ship registered under the id, or null.
    ship* find(const std::string& id) const;
    // Takes that ship's own entry under the id, if it has one.
    void remove(const std::string& id, ship* s);
    // Ships registered, all ids together.
    int size() const;

private:
    std::map<std::string, std::vector<ship*>> ships_;
};

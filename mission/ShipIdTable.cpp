/*
 * Maps each id to its ships in registration order; find answers the front of the list and remove
 * erases one matching pointer.
 */
#include "mission/ShipIdTable.h"

#include <algorithm>

void ShipIdTable::add(const std::string& id, ship* s) {
    if (id.empty() || !s) return;
    ships_[id].push_back(s);
}

ship* ShipIdTable::find(const std::string& id) const {
    auto it = ships_.find(id);
    if (it == ships_.end() || it->second.empty()) return nullptr;
    return it->second.front();
}

void ShipIdTable::remove(const std::string& id, ship* s) {
    auto it = ships_.find(id);
    if (it == ships_.end()) return;
    std::vector<ship*>& list = it->second;
    auto entry = std::find(list.begin(), list.end(), s);
    if (entry != list.end()) list.erase(entry);
    // Dropping an emptied list keeps size and the map's keys to ids that still name a ship.
    if (list.empty()) ships_.erase(it);
}

int ShipIdTable::size() const {
    size_t count = 0;
    for (const auto& entry : ships_) count += entry.second.size();
    return static_cast<int>(count);
}

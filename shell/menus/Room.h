#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/menus/Hotspot.h"

// One menu room: a 640 x 480 background picture and its hotspots in
// document order, which it owns.
class Room {
public:
    Room() = default;
    virtual ~Room() = default;
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    const std::string& getBackground() const { return background_; }
    void setBackground(const std::string& fileName) { background_ = fileName; }

    void addHotspot(std::unique_ptr<Hotspot> hotspot) { hotspots_.push_back(std::move(hotspot)); }
    int getHotspotCount() const { return static_cast<int>(hotspots_.size()); }
    Hotspot* getHotspot(int index) const { return hotspots_[static_cast<size_t>(index)].get(); }

private:
    std::vector<std::unique_ptr<Hotspot>> hotspots_;
    std::string background_;
};

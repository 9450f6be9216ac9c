/*
 * Shows the ships listed in "shipviewer.txt", or a given list to choose from, one at a time: the
 * ship turns in the menu canvas beside its name, guns and missiles. Ships are made by the ship
 * factory on first view and cached by file name. The screen is built lazily from draw or idle
 * while no ship is shown.
 */
#include "shell/dialogs/ShipViewer.h"

#include <fstream>

#include "shell/menus/MenuCanvas.h"
#include "world/World.h"
#include "world/ship/Ship.h"
#include "world/ship/ShipFactory.h"

namespace {

constexpr int CAPITAL_SHIP = 0x20;

// One entry per line, the line end (and a carriage return before it) left
// out; the last line's end gives no empty entry.
std::vector<std::string> readShipList(const char* fileName) {
    std::vector<std::string> files;
    std::ifstream in(fileName, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // Carriage-return line ends give the same names; a blank line still gives an empty entry,
        // and a missing file gives no ships.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        files.push_back(line);
    }
    return files;
}

// Whether the factory still holds that craft.
bool factoryHolds(ship* craft) {
    ShipFactory* factory = ShipFactory::instance();
    // The cache can hold pointers to ships the factory has since dropped; only a ship still listed
    // is reused.
    for (int i = 0; i < factory->getCreatedCount(); ++i)
        if (factory->getCreated(i) == craft) return true;
    return false;
}

}  // namespace

ShipViewer::ShipViewer() : allShips_(readShipList("shipviewer.txt")) { list_ = allShips_; }

void ShipViewer::reset() {
    list_ = allShips_;
    index_ = 0;
    forgetShip();
    chooseMode_ = false;
    chosen_ = false;
}

void ShipViewer::setChoices(const std::vector<std::string>& shipFiles) {
    list_ = shipFiles;
    index_ = 0;
    forgetShip();
    chooseMode_ = true;
    chosen_ = false;
}

std::string ShipViewer::getSelectedFile() {
    return list_.empty() ? std::string() : list_[static_cast<size_t>(index_)];
}

ship* ShipViewer::craftOf(const std::string& fileName) {
    auto known = craft_.find(fileName);
    if (known != craft_.end() && factoryHolds(known->second)) return known->second;
    ShipFactory* factory = ShipFactory::instance();
    // When the factory is full, every ship goes through the world's mission clean-up and the cache
    // is emptied with them, so no cached pointer outlives its ship.
    if (!factory->hasRoom()) {
        World::instance()->endMissionCleanUp(nullptr);
        factory->clearShips();
        craft_.clear();
    }
    ship* craft = factory->createShip(fileName);
    craft_[fileName] = craft;
    return craft;
}

void ShipViewer::showShip() {
    clearLines();
    if (list_.empty()) {
        setTitle("No ships");
        ship_ = nullptr;
        return;
    }
    setTitle("Ship " + std::to_string(index_ + 1) + " of " + std::to_string(list_.size()));
    ship_ = craftOf(list_[static_cast<size_t>(index_)]);
    ship_->setSpin(0.0f, 0.0f, kSpin);
    ship_->setAIEnabled(false);
    addLine(ship_->getName(), true);
    if (ship_->isKind(CAPITAL_SHIP)) return;
    if (ship_->getGunTypeCount() != 0) {
        addLine("Guns:", true);
        // Each pass reads the current gun type and then moves the ship on to the next, so the loop
        // walks getGunTypeCount types in turn.
        for (int i = 0; i < ship_->getGunTypeCount(); ++i) {
            addLine("   " + ship_->getGunName(), false);
            ship_->nextGunType();
        }
    }
    if (ship_->getMissileLauncherCount() != 0) {
        addLine("Missiles:", true);
        for (int i = 0; i < ship_->getMissileLauncherCount(); ++i) {
            addLine("   " + std::to_string(ship_->getMissileAmmo()) + " " + ship_->getMissileName(), false);
            ship_->nextMissile();
        }
    }
}

bool ShipViewer::onSelect() {
    TextScreen::onSelect();
    // A choice is recorded only in choose mode with a non-empty list; browsing just returns true.
    if (chooseMode_ && !list_.empty()) chosen_ = true;
    return true;
}

void ShipViewer::onNext() {
    TextScreen::onNext();
    if (list_.empty()) return;
    index_ = (index_ + 1) % static_cast<int>(list_.size());
    showShip();
}

void ShipViewer::onPrevious() {
    TextScreen::onPrevious();
    if (list_.empty()) return;
    // With five ships, previous from the first goes to the fifth.
    index_ = index_ == 0 ? static_cast<int>(list_.size()) - 1 : index_ - 1;
    showShip();
}

void ShipViewer::draw() {
    display();
    if (!ship_) showShip();
    if (!ship_) return;
    const Vec3 at = ship_->getPosition();
    // The camera sits 2.5 radii along negative x from the ship and looks at its position, so its
    // distance scales with the ship's size.
    const Vec3 eye(at.x - 2.5f * ship_->getRadius(), at.y, at.z);
    menuCanvas().drawObject(ship_, eye, at, ship_->getUp());
}

void ShipViewer::idle() {
    if (!ship_) showShip();
    if (!ship_) return;
    ship_->yawNegative();
    ship_->update();
}

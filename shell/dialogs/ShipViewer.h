#pragma once

#include <map>
#include <string>
#include <vector>

#include "shell/dialogs/MenuDialogs.h"
#include "shell/dialogs/TextScreen.h"

class ship;

// One ship at a time, turning over the computer screen with its name, guns
// and missiles. Browsing walks every ship of "shipviewer.txt"; choosing
// walks the ships a simulator mission allows, and select picks one.
//
// The craft come from the ship factory, which owns them. The viewer keeps
// one craft per ship file and shows it again when its file comes round;
// when the factory has no room for another, the viewer empties it first
// (the World lets the craft go) and forgets its craft.
class ShipViewer : public TextScreen, public ShipViewerDialog {
public:
    // Reads "shipviewer.txt", one ship file per line; a missing file gives
    // no ships.
    ShipViewer();

    void reset() override;
    void setChoices(const std::vector<std::string>& shipFiles) override;
    bool isChosen() override { return chosen_; }
    // "" while there is no ship to show.
    std::string getSelectedFile() override;

    // Title, lines and craft for the entry shown.
    void showShip();
    bool onSelect() override;
    void onNext() override;
    void onPrevious() override;

    void draw() override;
    bool mouse(int button, int state, int x, int y) override { return TextScreen::mouse(button, state, x, y); }
    bool keyboard(unsigned char k, int x, int y) override { return TextScreen::keyboard(k, x, y); }
    // Turns the craft at its yaw rate.
    void idle() override;

    // The craft shown; null before the first show and with no ships.
    ship* getShip() const { return ship_; }
    const std::vector<std::string>& getList() const { return list_; }

    // Degrees per second.
    static constexpr float kSpin = 60.0f;

private:
    // The viewer's craft of that file, made when it has none still alive.
    ship* craftOf(const std::string& fileName);
    void forgetShip() { ship_ = nullptr; }

    ship* ship_ = nullptr;
    std::vector<std::string> list_;
    std::vector<std::string> allShips_;
    std::map<std::string, ship*> craft_;
    int index_ = 0;
    bool chooseMode_ = false;
    bool chosen_ = false;
};

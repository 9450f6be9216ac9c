#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Sax.h"
#include "shell/dialogs/MenuDialogs.h"
#include "shell/dialogs/TextScreen.h"
#include "shell/menus/HighScores.h"

// One mission of the simulator: its mission file, the ships the player may
// fly, its description and, once loaded, its high scores.
class SimMission {
public:
    SimMission() = default;
    virtual ~SimMission() = default;

    // Reads "<mission base>.highscores.xml" when it exists, replacing the
    // scores held; a missing file changes nothing.
    void loadHighScores();

    std::string missionFile;
    std::vector<std::string> shipChoices;
    std::vector<std::string> description;
    // Absent until scores were loaded.
    std::unique_ptr<std::vector<HighScore>> scores;
};

// Reads "simulator.xml": "mission" (file, to which ".mission.xml" is added)
// with its "shipchoice" elements (name, to which ".ship.xml" is added) and a
// "description" whose file lines are the description lines (a line that
// begins with a tab is left out). Other elements are ignored wherever they
// stand.
class SimulatorXmlHandler : public SAX::HandlerBase {
public:
    // Throws FileNotFoundException with the name when the file is missing.
    explicit SimulatorXmlHandler(const std::string& fileName);

    // Hands the missions over.
    std::vector<std::unique_ptr<SimMission>> getMissions() { return std::move(missions_); }

    void startElement(const std::string& name, SAX::AttributeList* attributes) override;
    void endElement(const std::string& name) override;
    void characters(const std::string& text) override;

private:
    std::unique_ptr<SimMission> current_ = std::make_unique<SimMission>();
    std::vector<std::unique_ptr<SimMission>> missions_;
    bool inDescription_ = false;
};

// The simulator's missions one at a time, each with its description and
// its ten best scores; select picks the one shown.
class SimulatorScreen : public TextScreen, public SimulatorDialog {
public:
    // Reads "simulator.xml" (FileNotFoundException when it is missing) and
    // every mission's scores.
    SimulatorScreen();

    void reset() override;
    bool isChosen() override { return chosen_; }
    std::string getMissionFile() override;
    std::vector<std::string> getShipChoices() override;

    bool onSelect() override;
    void onNext() override;
    void onPrevious() override;
    // Fills the screen from the mission shown.
    void showMission();

    void draw() override { TextScreen::draw(); }
    bool mouse(int button, int state, int x, int y) override { return TextScreen::mouse(button, state, x, y); }
    bool keyboard(unsigned char k, int x, int y) override { return TextScreen::keyboard(k, x, y); }

    static constexpr int kShownScores = 10;

private:
    std::vector<std::unique_ptr<SimMission>> missions_;
    int index_ = 0;
    bool chosen_ = false;
};

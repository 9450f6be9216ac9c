/*
 * SimulatorXmlHandler turns the SAX events of a mission list into SimMission objects, and
 * SimulatorScreen takes them over, loads each mission's scores and shows one mission at a time
 * through the TextScreen lines. index_ picks the mission shown and wraps at both ends. showMission
 * rebuilds the lines and clears chosen_, so turning a page withdraws an earlier select.
 * getMissionFile and getShipChoices read the mission at index_ and give empty values when there
 * are no missions.
 */
#include "shell/dialogs/SimulatorScreen.h"

#include <algorithm>
#include <cstdio>

void SimMission::loadHighScores() {
    const std::string fileName = highScoreFileOf(missionFile);
    if (!fileExists(fileName.c_str())) return;
    HighScoreXmlHandler reader(fileName);
    // The scores come in as a new vector that replaces any held; when the file is missing, the
    // return above keeps the old ones.
    scores = std::make_unique<std::vector<HighScore>>(reader.getScores());
}

SimulatorXmlHandler::SimulatorXmlHandler(const std::string& fileName) {
    checkFileExists(fileName.c_str());
    parseXmlFile(fileName.c_str(), this);
}

void SimulatorXmlHandler::startElement(const std::string& name, SAX::AttributeList* attributes) {
    const int count = attributes ? attributes->getLength() : 0;
    if (name == "mission") {
        // Anything gathered into current_ since the last closing mission tag, such as a shipchoice
        // outside any mission, is dropped here.
        current_ = std::make_unique<SimMission>();
        for (int i = 0; i < count; ++i)
            if (attributes->getName(i) == "file") current_->missionFile = attributes->getValue(i) + ".mission.xml";
    } else if (name == "shipchoice") {
        for (int i = 0; i < count; ++i)
            if (attributes->getName(i) == "name") current_->shipChoices.push_back(attributes->getValue(i) + ".ship.xml");
    } else if (name == "description") {
        inDescription_ = true;
    }
}

void SimulatorXmlHandler::endElement(const std::string& name) {
    if (name == "mission") {
        // The move leaves current_ empty, so a fresh one is made at once; later shipchoice or text
        // callbacks would otherwise dereference null.
        missions_.push_back(std::move(current_));
        current_ = std::make_unique<SimMission>();
    } else if (name == "description") {
        inDescription_ = false;
    }
}

void SimulatorXmlHandler::characters(const std::string& text) {
    // Each accepted chunk becomes one description line; chunks that start with a tab or newline
    // are the file's indentation and are skipped.
    if (!inDescription_ || text.empty() || text[0] == '\t' || text[0] == '\n') return;
    current_->description.push_back(text);
}

SimulatorScreen::SimulatorScreen() {
    SimulatorXmlHandler reader("simulator.xml");
    missions_ = reader.getMissions();
    for (const auto& mission : missions_) mission->loadHighScores();
    showMission();
}

void SimulatorScreen::reset() {
    chosen_ = false;
    index_ = 0;
    showMission();
}

std::string SimulatorScreen::getMissionFile() {
    return missions_.empty() ? std::string() : missions_[static_cast<size_t>(index_)]->missionFile;
}

std::vector<std::string> SimulatorScreen::getShipChoices() {
    return missions_.empty() ? std::vector<std::string>() : missions_[static_cast<size_t>(index_)]->shipChoices;
}

bool SimulatorScreen::onSelect() {
    TextScreen::onSelect();
    chosen_ = !missions_.empty();
    return true;
}

void SimulatorScreen::onNext() {
    TextScreen::onNext();
    if (missions_.empty()) return;
    // With 3 missions, index 2 goes to 0.
    index_ = (index_ + 1) % static_cast<int>(missions_.size());
    showMission();
}

void SimulatorScreen::onPrevious() {
    TextScreen::onPrevious();
    if (missions_.empty()) return;
    // With 3 missions, index 0 goes to 2.
    index_ = index_ == 0 ? static_cast<int>(missions_.size()) - 1 : index_ - 1;
    showMission();
}

void SimulatorScreen::showMission() {
    chosen_ = false;
    clearLines();
    if (missions_.empty()) {
        setTitle("No simulator missions");
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "Sim Mission %d of %d", index_ + 1, static_cast<int>(missions_.size()));
    setTitle(text);
    SimMission& mission = *missions_[static_cast<size_t>(index_)];
    // Only the first description line is highlighted.
    for (size_t i = 0; i < mission.description.size(); ++i) addLine(mission.description[i], i == 0);
    addLine(" ", false);
    addLine("High Scores", true);
    if (!mission.scores) return;
    // Equal scores keep their file order.
    std::stable_sort(mission.scores->begin(), mission.scores->end());
    // The sort above works in place on each showing, by HighScore's own ordering; 25 scores give
    // 10 lines, 4 scores give 4.
    const size_t shown = std::min(mission.scores->size(), static_cast<size_t>(kShownScores));
    for (size_t i = 0; i < shown; ++i) {
        const HighScore& entry = (*mission.scores)[i];
        addLine(entry.playername + "     " + std::to_string(entry.score), false);
    }
}

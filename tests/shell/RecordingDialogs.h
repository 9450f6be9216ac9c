/*
 * Test doubles for the dialog factory. A single RecordingDialog type implements every dialog role
 * interface, logs each call as "<name>.<call>" into a list shared by all dialogs, and answers
 * queries from public fields a test sets beforehand. RecordingDialogFactory makes these dialogs by
 * role name, keeps the last one made per role so a test can steer or inspect it, and returns null
 * for roles listed in absent. ScopedDialogs installs a factory for the length of a scope.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mission/MissionStats.h"
#include "shell/dialogs/DialogFactory.h"

namespace menutest {

// One double that plays every dialog role, logging "<name>.<call>" and
// closing when told to.
class RecordingDialog : public SettingsDialog,
                        public CampaignChooserDialog,
                        public LoadGameDialog,
                        public SaveGameDialog,
                        public DebriefingDialog,
                        public MessageDialog,
                        public ShipViewerDialog,
                        public SimulatorDialog,
                        public KillBoardDialog,
                        public CallsignDialog {
public:
    // log must outlive the dialog; dialogs from the factory log into the factory's list, so the
    // factory must outlive them.
    RecordingDialog(const std::string& name, std::vector<std::string>* log) : name(name), log_(log) {}

    void draw() override { note("draw"); }
    bool mouse(int button, int state, int x, int y) override {
        // The press state is not logged, so a press and a release give the same entry.
        note("mouse " + std::to_string(button) + " " + std::to_string(x) + "," + std::to_string(y));
        return closeOnMouse;
    }
    bool keyboard(unsigned char key, int, int) override {
        note("key " + std::to_string(key));
        return closeOnKey;
    }
    void idle() override { note("idle"); }

    bool isDone() override { return done; }
    std::string getChosenFile() override { return chosenFile; }
    void fillList() override { note("fillList"); }
    SaveGame getSelection() override { return selection; }
    void setCurrentGame(const SaveGame& game) override {
        note("setCurrentGame");
        current = game;
    }
    void refresh() override { note("refresh"); }
    // Takes ownership of taken; a later call deletes the stats held before.
    void setStats(int status, MissionStats* taken) override {
        note("setStats " + std::to_string(status));
        stats.reset(taken);
    }
    void open(const std::string& fileName) override { note("open " + fileName); }
    void reset() override { note("reset"); }
    void setChoices(const std::vector<std::string>& files) override {
        std::string call = "setChoices";
        // Files are joined with spaces, for example {"a", "b"} logs "setChoices a b".
        for (const auto& f : files) call += " " + f;
        note(call);
    }
    bool isChosen() override { return chosen; }
    std::string getSelectedFile() override { return selectedFile; }
    std::string getMissionFile() override { return missionFile; }
    std::vector<std::string> getShipChoices() override { return shipChoices; }
    void load(const std::string& mission, const std::string& callsign, int kills) override {
        note("load " + mission + " " + callsign + " " + std::to_string(kills));
    }
    void clear() override { note("clear"); }
    void setPromptText(const std::string& text) override { note("prompt " + text); }
    std::string getCallsign() override { return callsign; }

    std::string name;
    bool closeOnMouse = false;
    bool closeOnKey = false;
    SaveGame current;
    // What the roles answer.
    bool done = false;
    bool chosen = false;
    std::string chosenFile;
    SaveGame selection;
    std::string selectedFile;
    std::string missionFile;
    std::vector<std::string> shipChoices;
    std::string callsign;
    // What the debriefing was given (it owns it).
    std::unique_ptr<MissionStats> stats;

private:
    // Each entry is prefixed with the role name, such as "save.draw".
    void note(const std::string& call) { log_->push_back(name + "." + call); }
    std::vector<std::string>* log_;
};

// Makes a RecordingDialog for every role, all logging into one list; the
// roles named in `absent` come back null, as dialogs not yet in the game.
class RecordingDialogFactory : public DialogFactory {
public:
    SettingsDialog* makeSettings() override { return make("settings"); }
    CampaignChooserDialog* makeCampaignChooser() override { return make("campaign"); }
    LoadGameDialog* makeLoadPanel() override { return make("load"); }
    SaveGameDialog* makeSavePanel() override { return make("save"); }
    DebriefingDialog* makeDebriefing() override { return make("debriefing"); }
    MessageDialog* makeMessageViewer() override { return make("messages"); }
    ShipViewerDialog* makeShipViewer() override { return make("shipviewer"); }
    SimulatorDialog* makeSimulator() override { return make("simulator"); }
    KillBoardDialog* makeKillBoard() override { return make("killboard"); }
    CallsignDialog* makeCallsignLogin() override { return make("callsign"); }

    // The last dialog made for a role (owned by the menu).
    std::map<std::string, RecordingDialog*> made;
    // Role names as make receives them, for example "save" or "killboard".
    std::vector<std::string> absent;
    std::vector<std::string> log;

private:
    // An absent role gets null and is neither logged nor entered in made.
    RecordingDialog* make(const std::string& name) {
        for (const auto& a : absent)
            if (a == name) return nullptr;
        auto* dialog = new RecordingDialog(name, &log);
        made[name] = dialog;
        return dialog;
    }
};

// Installs a dialog factory for the scope.
class ScopedDialogs {
public:
    // The destructor installs null, not whatever factory was installed before.
    explicit ScopedDialogs(DialogFactory* factory) { setDialogFactory(factory); }
    ~ScopedDialogs() { setDialogFactory(nullptr); }
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;
};

}  // namespace menutest

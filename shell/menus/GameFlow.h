#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Variable.h"
#include "shell/menus/GameFlowMusic.h"
#include "shell/MenuScreen.h"
#include "shell/menus/Room.h"
#include "shell/menus/SaveGame.h"
#include "shell/dialogs/MenuDialogs.h"

class Campaign;
class Font;
class Hotspot;
class MissionStats;
class Music;
class ScreenImage;

// The menu screen between missions: one room of "gameflow.xml" at a time
// with its hotspots, their mouse-over texts, hover animations and sounds,
// the menu's own cursor and music, and the dialogs that its commands open.
// While a dialog is open it takes every press and key and draws in place
// of the room.
//
// Input arrives in window pixels and is taken into the 640 x 480 menu space
// as the canvas shows it (MenuCanvas::screenSpace; window coordinates,
// origin top left); a press on a bar beside the menu hits nothing. The
// room, texts, animations and cursor are drawn in menu drawing coordinates
// (origin bottom left), where a window y becomes 480 - y.
class GameFlow : public MenuScreen {
public:
    // Reads "gameflow.xml" and builds the rooms, their pictures, the cursor,
    // the menu music (not yet playing) and the dialogs.
    GameFlow();
    ~GameFlow() override;
    GameFlow(const GameFlow&) = delete;
    GameFlow& operator=(const GameFlow&) = delete;

    void motion(int x, int y) override;
    void mouseDown(int button, int state, int x, int y) override;
    void display() override;
    void reshape(int width, int height) override;
    void keyboard(unsigned char key, int x, int y) override;
    void idle() override;

    // Runs one hotspot command (codes of Hotspot::Command); number is the
    // parameter's leading integer, text the parameter.
    void doCommand(int code, int number, const std::string& text);
    // An index that names no room changes nothing.
    void changeRoom(int index);
    // Moves the pointer to the centre of the hotspot after the hovered one
    // (the first when none is hovered).
    void focusNextHotspot();
    // Puts every animation of the current room back on its first frame.
    void closeRoomEffects();
    void drawHotspotText();

    void playBackgroundSound();
    void stopMusic();
    void onMovieDone() override;
    void setBackgroundSound(const std::string& name);
    // Throws OutOfBoundsException("Invalid room index passed to
    // setStartingRoom") for an index that names no room.
    void setStartingRoom(int index);
    void runStartupHook();
    // Ends the game with status 0, as closing its window does (GameEnd.h):
    // once the event at hand is done, no screen receives another.
    void exitGame();

    // The campaign and the hand-off to and from missions.
    void loadCampaign(const std::string& fileName);
    void loadGame(SaveGame save);
    void launchMission();
    // Rebuilds the menu after a mission and moves the campaign on. status:
    // 0 failed, 1 accomplished, 2 aborted, 3 pilot lost, 4 briefing
    // finished. The menu takes stats over (may be null); nextMission is the
    // one a game-flow script chose, or empty.
    void returnFromMission(int status, MissionStats* stats, bool noHooks, std::vector<Variable> savedVars,
                           const std::string& nextMission) override;
    // Hands the simulator run's score, under the call sign, to the mission's
    // high-score file ("<base>.highscores.xml"); stats stay the caller's.
    void saveSimulatorScore(const std::string& missionFile, MissionStats* stats) override;
    // The current mission's file name up to its first '.', leading dots
    // skipped; empty without a current mission.
    std::string getMissionBase() override;
    std::string getCallsign() override { return callsign_; }
    int getPlayerKills() const { return playerKills_; }
    std::vector<Variable>* getSavedVars() override { return &savedVars_; }
    void setSavedVars(const std::vector<Variable>& variables);

    // The state, as the game-flow scripts and the tests see it.
    int getRoomCount() const { return static_cast<int>(rooms_.size()); }
    int getCurrentRoomIndex() const;
    Room* getCurrentRoom() const { return currentRoom_; }
    int getStartingRoom() const { return startingRoom_; }
    Hotspot* getHoveredHotspot() const { return hovered_; }
    int getHoveredIndex() const { return hoveredIndex_; }
    // x in window coordinates, y in drawing coordinates, both menu space.
    int getPointerX() const { return pointerX_; }
    int getPointerY() const { return pointerY_; }
    bool isDialogActive() const { return dialogActive_; }
    OverlayScreen* getOpenDialog() const { return openDialog_; }
    Campaign* getCampaign() const { return campaign_.get(); }
    const std::string& getCurrentMission() const { return currentMission_; }
    const GameFlowMusic& getMusicNames() const { return music_; }
    ScreenImage* getCursor() const { return cursor_.get(); }
    ScreenImage* getCurrentBackground() const { return currentBackground_; }
    ScreenImage* getRoomImage(int index) const { return roomImages_[static_cast<size_t>(index)].get(); }

    // The text a startmission or save hotspot shows while no campaign is loaded.
    static const char* const kNoCampaignText;

private:
    void openDialog(OverlayScreen* dialog);
    void leaveHovered();
    void enterHovered(Hotspot* hotspot, int index);
    // The follow-up of a dialog that has closed.
    void dialogClosed(OverlayScreen* dialog);
    void loadKillBoard();
    // The pictures of the rooms read, the cursor and the hover font.
    void makeRoomPictures();
    // The dialogs that hold a font or pictures: made again after each mission.
    void makeMissionDialogs();
    // Drops the rooms, their pictures and the cursor while a mission runs.
    void leaveRoomsForMission();
    // The dialog is the one that plays this role.
    template <class Role>
    static bool is(OverlayScreen* dialog, const std::unique_ptr<Role>& role);

    int startingRoom_ = 0;
    ScreenImage* currentBackground_ = nullptr;
    std::vector<std::unique_ptr<Room>> rooms_;
    std::vector<std::unique_ptr<ScreenImage>> roomImages_;
    Room* currentRoom_ = nullptr;
    std::unique_ptr<Music> defaultMusic_;
    std::unique_ptr<Music> backgroundSound_;
    std::string backgroundSoundOverride_;
    std::unique_ptr<Music> debriefingMusic_;
    int pointerX_ = 0;
    int pointerY_ = 0;
    OverlayScreen* openDialog_ = nullptr;
    bool dialogActive_ = false;
    std::unique_ptr<SettingsDialog> settings_;
    std::unique_ptr<CampaignChooserDialog> campaignChooser_;
    std::unique_ptr<LoadGameDialog> loadPanel_;
    std::unique_ptr<SaveGameDialog> savePanel_;
    std::unique_ptr<DebriefingDialog> debriefing_;
    std::unique_ptr<MessageDialog> messageViewer_;
    std::unique_ptr<ShipViewerDialog> shipViewer_;
    std::unique_ptr<SimulatorDialog> simulator_;
    std::unique_ptr<KillBoardDialog> killBoard_;
    std::unique_ptr<CallsignDialog> callsignLogin_;
    std::unique_ptr<Campaign> campaign_;
    std::string currentMission_;
    std::unique_ptr<ScreenImage> cursor_;
    int hotX_ = 0;
    int hotY_ = 0;
    Font* mouseOverFont_ = nullptr;
    bool defaultMusicStarted_ = false;
    std::string simulatorMission_;
    std::string simulatorShip_;
    std::string callsign_;
    int playerKills_ = 0;
    std::vector<Variable> savedVars_;
    Hotspot* hovered_ = nullptr;
    int hoveredIndex_ = -1;
    GameFlowMusic music_;
};

/*
 * Runs the main menu: the rooms of "gameflow.xml" with their hotspots, a drawn cursor, music and
 * the dialogs the dialog factory makes. While a dialog is open it takes the input, and when its
 * handler reports it closed, dialogClosed picks the next step: another dialog (campaign chooser to
 * callsign login, simulator to ship viewer) or a mission. launchMission releases rooms, most
 * dialogs, caches and music before handing over to GameFlowManager; returnFromMission makes them
 * again and moves the campaign on. campaign_, currentMission_, callsign_, playerKills_ and
 * savedVars_ hold the game that saving and loading carry.
 */
#include "shell/menus/GameFlow.h"

#include <iostream>

#include "audio/Music.h"
#include "audio/SoundFactory.h"
#include "core/Exceptions.h"
#include "core/IntRange.h"
#include "core/Settings.h"
#include "core/Timer.h"
#include "graphics/Decoration.h"
#include "graphics/Font.h"
#include "graphics/ScreenImage.h"
#include "graphics/TextureFactory.h"
#include "graphics/Thruster.h"
#include "mission/Campaign.h"
#include "mission/MissionStats.h"
#include "shell/GameEnd.h"
#include "shell/GameFlowManager.h"
#include "shell/GameflowBindings.h"
#include "shell/menus/FrameAnimation.h"
#include "shell/menus/GameFlowXmlHandler.h"
#include "shell/menus/HighScores.h"
#include "shell/menus/MenuCanvas.h"
#include "shell/dialogs/DialogFactory.h"
#include "shell/dialogs/Panel.h"
#include "world/World.h"
#include "world/ship/ShipFactory.h"
#include "world/weapons/WeaponsFactory.h"

namespace {

constexpr int kRightButton = 2;
constexpr unsigned char kTab = 9;

}  // namespace

// Shown over the start-mission and save hotspots while no campaign is loaded.
const char* const GameFlow::kNoCampaignText = "Load a game or choose a new campaign";

GameFlow::GameFlow() {
    // The hooks that the game flow manager runs for this menu reach it
    // through these.
    addGameflowFunctions();
    MenuCanvas& canvas = menuCanvas();
    {
        // The reader lives only in this block; the music names, text colour and rooms are taken
        // out of it before it goes.
        GameFlowXmlHandler reader("gameflow.xml");
        music_ = reader.getMusic();
        OverlayScreen::setTextColor(reader.getTextColor());
        rooms_ = reader.getRooms();
    }
    canvas.flatState(false);
    makeRoomPictures();

    // Made here, but played only from the first display.
    defaultMusic_.reset(MusicFactory::getInstance()->getMusic(music_.defaultMusic.c_str(), true));

    DialogFactory& dialogs = dialogFactory();
    settings_.reset(dialogs.makeSettings());
    campaignChooser_.reset(dialogs.makeCampaignChooser());
    loadPanel_.reset(dialogs.makeLoadPanel());
    savePanel_.reset(dialogs.makeSavePanel());
    makeMissionDialogs();

    // Last, so that a construction that fails leaves the system cursor shown.
    canvas.showSystemCursor(false);
}

void GameFlow::makeRoomPictures() {
    MenuCanvas& canvas = menuCanvas();
    // The menu opens in the first room, so gameflow.xml must give at least one room; roomImages_
    // keeps one picture per room at the same index, which changeRoom relies on.
    currentRoom_ = rooms_.front().get();
    roomImages_.clear();
    for (const auto& room : rooms_) roomImages_.emplace_back(canvas.makeImage(room->getBackground()));
    currentBackground_ = roomImages_.front().get();

    cursor_.reset(canvas.makeKeyedImage("cursor.bmp", Color(0, 0, 0)));
    // The cursor's hotspot is its centre: a 32 by 32 image gives 16, 16, which display subtracts
    // when it draws the cursor.
    hotX_ = cursor_->getWidth() / 2;
    hotY_ = cursor_->getHeight() / 2;
    mouseOverFont_ = canvas.smallFont();
}

void GameFlow::makeMissionDialogs() {
    DialogFactory& dialogs = dialogFactory();
    debriefing_.reset(dialogs.makeDebriefing());
    messageViewer_.reset(dialogs.makeMessageViewer());
    shipViewer_.reset(dialogs.makeShipViewer());
    simulator_.reset(dialogs.makeSimulator());
    killBoard_.reset(dialogs.makeKillBoard());
    callsignLogin_.reset(dialogs.makeCallsignLogin());
}

// Shows the system cursor again, which the constructor hid.
GameFlow::~GameFlow() { menuCanvas().showSystemCursor(true); }

// Gives -1 when no room is current, as during a mission.
int GameFlow::getCurrentRoomIndex() const {
    for (size_t i = 0; i < rooms_.size(); ++i)
        if (rooms_[i].get() == currentRoom_) return static_cast<int>(i);
    return -1;
}

// ------------------------------------------------------------------ drawing

void GameFlow::display() {
    if (!defaultMusicStarted_) {
        // The menu music begins with the first frame drawn.
        defaultMusic_->play();
        defaultMusicStarted_ = true;
    }
    MenuCanvas& canvas = menuCanvas();
    canvas.beginFrame();
    // An open dialog replaces the room picture and the hover text.
    if (dialogActive_) {
        openDialog_->draw();
    } else {
        canvas.drawImage(currentBackground_, 0, 0);
        drawHotspotText();
    }
    // Blending is on only for the hotspot animations and the cursor, the keyed images.
    canvas.setBlending(true);
    if (!dialogActive_ && currentRoom_) {
        for (int i = 0; i < currentRoom_->getHotspotCount(); ++i) {
            FrameAnimation* animation = currentRoom_->getHotspot(i)->getAnimation();
            if (animation) animation->draw();
        }
    }
    // The cursor is drawn last, over any dialog.
    canvas.drawImage(cursor_.get(), static_cast<float>(pointerX_ - hotX_), static_cast<float>(pointerY_ - hotY_));
    canvas.setBlending(false);
    canvas.endFrame("GameFlow");
}

void GameFlow::drawHotspotText() {
    if (!hovered_) return;
    std::string text = hovered_->getMouseOverText();
    const int command = hovered_->getCommand();
    // Without a campaign these two commands do nothing, so their hotspots show kNoCampaignText
    // instead.
    if (!campaign_ && (command == Hotspot::START_MISSION || command == Hotspot::SAVE)) text = kNoCampaignText;
    menuCanvas().drawText(mouseOverFont_, 320, 20, text);
}

void GameFlow::reshape(int width, int height) { menuCanvas().reshape(width, height); }

void GameFlow::idle() {
    // The second tick of the frame; the first is the idle callback's.
    Timer::tick();
    // The open dialog gets its own idle step, such as the ship viewer's spin.
    if (dialogActive_) openDialog_->idle();
    display();
}

// -------------------------------------------------------------------- input

void GameFlow::leaveHovered() {
    // Callers make sure hovered_ is set; this only plays the leave animation and sound, and leaves
    // hovered_ for them to change.
    FrameAnimation* animation = hovered_->getAnimation();
    if (animation) {
        animation->playBackward();
        if (hovered_->getSound()) hovered_->getSound()->play();
    }
}

// The hover sound plays only for a hotspot that has an animation.
void GameFlow::enterHovered(Hotspot* hotspot, int index) {
    hovered_ = hotspot;
    hoveredIndex_ = index;
    FrameAnimation* animation = hotspot->getAnimation();
    if (animation) {
        animation->playForward();
        if (hotspot->getSound()) hotspot->getSound()->play();
    }
}

void GameFlow::motion(int x, int y) {
    // A pointer on a bar beside the menu hovers nothing.
    const bool onMenu = menuCanvas().screenSpace().toScreen(x, y, x, y);
    pointerX_ = x;
    pointerY_ = y;
    if (dialogActive_) {
        // Menu drawing counts y from the bottom: y 100 becomes kHeight - 100, the same flip as at
        // the end of the hotspot handling.
        pointerY_ = MenuCanvas::kHeight - y;
        idle();
        return;
    }
    bool inside = false;
    // A hotspot under the pointer other than the hovered one takes the hover, after the old one
    // plays its leave.
    for (int i = 0; currentRoom_ && i < currentRoom_->getHotspotCount(); ++i) {
        Hotspot* hotspot = currentRoom_->getHotspot(i);
        if (!onMenu || !hotspot->contains(x, y)) continue;
        inside = true;
        if (hotspot == hovered_) continue;
        if (hovered_) leaveHovered();
        enterHovered(hotspot, i);
    }
    // Leaving every hotspot clears the hover.
    if (!inside && hovered_) {
        leaveHovered();
        hovered_ = nullptr;
        hoveredIndex_ = -1;
    }
    pointerY_ = MenuCanvas::kHeight - pointerY_;
    idle();
}

void GameFlow::mouseDown(int button, int state, int x, int y) {
    const bool onMenu = menuCanvas().screenSpace().toScreen(x, y, x, y);
    // The frame is drawn before the click is handled.
    display();
    if (button == kRightButton) {
        // Also while a dialog is open: the pointer goes to the room behind it.
        focusNextHotspot();
        return;
    }
    // A click on a bar beside the menu hits nothing, nor reaches a dialog.
    if (!onMenu) return;
    if (dialogActive_) {
        OverlayScreen* dialog = openDialog_;
        // A dialog's mouse handler returns true when the click closed it.
        const bool closed = dialog->mouse(button, state, x, y);
        dialogActive_ = !closed;
        if (closed) {
            // The room's animations are reset before dialogClosed, which may open another dialog
            // or launch a mission.
            closeRoomEffects();
            dialogClosed(dialog);
        }
        return;
    }
    for (int i = 0; currentRoom_ && i < currentRoom_->getHotspotCount(); ++i) {
        Hotspot* hotspot = currentRoom_->getHotspot(i);
        if (!hotspot->contains(x, y)) continue;
        // The hover is dropped before the command runs, since the command may change the room.
        hovered_ = nullptr;
        hoveredIndex_ = -1;
        // A hotspot with its own sound plays it on hover, so the beep is only for the others.
        if (!hotspot->getSound()) SoundFactory::getInstance()->getBeepSound()->play();
        // The command may change the room or end the game: nothing of the
        // hotspot is used after it.
        doCommand(hotspot->getCommand(), hotspot->getParamInt(), hotspot->getParam());
        return;
    }
}

void GameFlow::keyboard(unsigned char key, int x, int y) {
    if (dialogActive_) {
        OverlayScreen* dialog = openDialog_;
        // The coordinates are converted, but unlike a click, a key reaches the dialog even with
        // the pointer off the menu.
        menuCanvas().screenSpace().toScreen(x, y, x, y);
        const bool closed = dialog->keyboard(key, x, y);
        dialogActive_ = !closed;
        // A dialog closed from the keyboard leaves the room's animations as they are.
        if (closed) dialogClosed(dialog);
    } else if (key == kTab) {
        focusNextHotspot();
    }
    display();
}

// ----------------------------------------------------------------- commands

void GameFlow::openDialog(OverlayScreen* dialog) {
    // Only records the dialog; the next display draws it. A dialog already open is replaced
    // without its close step, which lets dialogClosed chain one dialog after another.
    openDialog_ = dialog;
    dialogActive_ = true;
}

void GameFlow::doCommand(int code, int number, const std::string& text) {
    switch (code) {
    case Hotspot::EXIT:
        exitGame();
        break;
    case Hotspot::START_MISSION:
        if (campaign_) launchMission();
        break;
    case Hotspot::SETTINGS:
        if (settings_) openDialog(settings_.get());
        break;
    case Hotspot::CAMPAIGN:
        if (campaignChooser_) openDialog(campaignChooser_.get());
        break;
    case Hotspot::LOAD:
        if (loadPanel_) {
            openDialog(loadPanel_.get());
            // The load panel's list is filled each time the panel opens.
            loadPanel_->fillList();
        }
        break;
    case Hotspot::SAVE:
        if (campaign_ && savePanel_) {
            // The panel gets a snapshot of the current game to write.
            SaveGame game;
            game.campaign = campaign_->getFileName();
            game.mission = currentMission_;
            game.callsign = callsign_;
            game.playerKills = playerKills_;
            game.variables = savedVars_;
            savePanel_->setCurrentGame(game);
            savePanel_->refresh();
            openDialog(savePanel_.get());
        }
        break;
    case Hotspot::EMAIL:
        if (campaign_ && messageViewer_) {
            // The messages file is named after the mission base: "m3.mission.xml" gives
            // "m3.messages.xml".
            messageViewer_->open(getMissionBase() + ".messages.xml");
            openDialog(messageViewer_.get());
        }
        break;
    case Hotspot::SHIP_VIEWER:
        if (shipViewer_) {
            // Opened from a hotspot, the viewer is first reset to browsing.
            shipViewer_->reset();
            openDialog(shipViewer_.get());
        }
        break;
    case Hotspot::SIMULATOR:
        if (simulator_) {
            simulator_->reset();
            openDialog(simulator_.get());
        }
        break;
    case Hotspot::KILL_BOARD:
        if (killBoard_) openDialog(killBoard_.get());
        break;
    case Hotspot::CHANGE_ROOM:
        changeRoom(number);
        break;
    case Hotspot::PLAY_MOVIE:
        // The music stops for the movie; onMovieDone starts it again.
        stopMusic();
        GameFlowManager::instance()->runHookAndAdvance(text);
        break;
    default:
        break;
    }
}

void GameFlow::changeRoom(int index) {
    // The parameter of a changeroom hotspot is the file's text: anything
    // that names no room, a negative number included, is ignored.
    if (index < 0 || index >= getRoomCount()) return;
    currentBackground_ = roomImages_[static_cast<size_t>(index)].get();
    currentRoom_ = rooms_[static_cast<size_t>(index)].get();
    // Entering a room shows every hotspot animation from frame 0.
    closeRoomEffects();
}

void GameFlow::focusNextHotspot() {
    if (!currentRoom_) return;
    const int count = currentRoom_->getHotspotCount();
    if (count == 0) return;
    // Focus cycles: with 3 hotspots, index 2 goes to 0, and with none hovered the first is taken.
    // Only the pointer moves here; the hover follows through motion.
    const int target = hovered_ ? (hoveredIndex_ + 1) % count : 0;
    int cx = 0;
    int cy = 0;
    currentRoom_->getHotspot(target)->getCenter(cx, cy);
    MenuCanvas& canvas = menuCanvas();
    int x = 0;
    int y = 0;
    // The hotspot centre is in menu coordinates and is turned into window coordinates for the
    // warp.
    canvas.screenSpace().toWindow(cx, cy, x, y);
    canvas.warpPointer(x, y);
}

void GameFlow::closeRoomEffects() {
    for (int i = 0; currentRoom_ && i < currentRoom_->getHotspotCount(); ++i) {
        FrameAnimation* animation = currentRoom_->getHotspot(i)->getAnimation();
        if (animation) animation->reset();
    }
}

// -------------------------------------------------------------------- music

void GameFlow::playBackgroundSound() {
    if (!campaign_) return;
    // The old sound is stopped and released before the new one is made.
    if (backgroundSound_) backgroundSound_->stop();
    backgroundSound_.reset();
    // A name set through setBackgroundSound wins over the one from gameflow.xml.
    const std::string& name = backgroundSoundOverride_.empty() ? music_.backgroundSound : backgroundSoundOverride_;
    backgroundSound_.reset(MusicFactory::getInstance()->getMusic(name.c_str(), true));
    backgroundSound_->play();
}

void GameFlow::stopMusic() {
    if (defaultMusic_) defaultMusic_->stop();
    if (backgroundSound_) backgroundSound_->stop();
}

void GameFlow::onMovieDone() {
    if (defaultMusic_) defaultMusic_->play();
    playBackgroundSound();
}

void GameFlow::setBackgroundSound(const std::string& name) { backgroundSoundOverride_ = name; }

void GameFlow::runStartupHook() {
    // The override is cleared first, so an override survives only if the startup hook sets it
    // again.
    backgroundSoundOverride_.clear();
    GameFlowManager::instance()->runHook("startup", 2, nullptr);
}

void GameFlow::setStartingRoom(int index) {
    if (index < 0 || index >= getRoomCount())
        throw OutOfBoundsException("Invalid room index passed to setStartingRoom");
    startingRoom_ = index;
}

void GameFlow::exitGame() { gameend::request(0); }

// ------------------------------------------------------- campaign and games

void GameFlow::loadCampaign(const std::string& fileName) {
    // The old campaign goes before the new one is made; if the new one throws, campaign_ stays
    // empty.
    campaign_.reset();
    campaign_ = std::make_unique<Campaign>(fileName);
    currentMission_ = campaign_->getFirstMission();
    // A fresh campaign starts at its first mission with no variables.
    savedVars_.clear();
}

std::string GameFlow::getMissionBase() {
    // Leading dots are skipped, and the base runs to the next dot: "..m3.mission.xml" gives "m3",
    // "m3" stays "m3", and "..." gives "".
    const size_t start = currentMission_.find_first_not_of('.');
    if (start == std::string::npos) return std::string();
    const size_t end = currentMission_.find('.', start);
    return currentMission_.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void GameFlow::setSavedVars(const std::vector<Variable>& variables) {
    // Assigning the vector to itself is skipped.
    if (&variables == &savedVars_) return;
    savedVars_ = variables;
}

void GameFlow::loadGame(SaveGame save) {
    // loadCampaign sets the first mission and clears the variables; the save's values then replace
    // them, before the startup hook runs.
    loadCampaign(save.campaign);
    currentMission_ = save.mission;
    callsign_ = save.callsign;
    playerKills_ = save.playerKills;
    savedVars_ = save.variables;
    runStartupHook();
    changeRoom(startingRoom_);
    playBackgroundSound();
}

void GameFlow::loadKillBoard() {
    if (killBoard_) killBoard_->load(currentMission_, callsign_, playerKills_);
}

template <class Role>
bool GameFlow::is(OverlayScreen* dialog, const std::unique_ptr<Role>& role) {
    // The cast brings the role pointer to its OverlayScreen base so the two addresses can be
    // compared; a null role never matches.
    return role && dialog == static_cast<OverlayScreen*>(role.get());
}

void GameFlow::dialogClosed(OverlayScreen* dialog) {
    if (is(dialog, campaignChooser_)) {
        // A chooser closed without a choice changes nothing.
        if (!campaignChooser_->isDone()) return;
        loadCampaign(campaignChooser_->getChosenFile());
        // The login opens over the campaign's starting room, with the campaign's player name as
        // its prompt; the lines after this block still run at once.
        if (callsignLogin_) {
            callsignLogin_->clear();
            callsignLogin_->setPromptText(campaign_->getPlayerName());
            openDialog(callsignLogin_.get());
        }
        runStartupHook();
        changeRoom(startingRoom_);
        playBackgroundSound();
    } else if (is(dialog, callsignLogin_)) {
        callsign_ = callsignLogin_->getCallsign();
        // The kill board is read again for the new callsign.
        loadKillBoard();
    } else if (is(dialog, loadPanel_)) {
        if (!loadPanel_->isDone()) return;
        loadGame(loadPanel_->getSelection());
        loadKillBoard();
    } else if (is(dialog, settings_)) {
        // Music turned off in the settings stops the menu music at once.
        if (!Settings::instance()->isMusicOn() && defaultMusic_) defaultMusic_->stop();
    } else if (is(dialog, debriefing_)) {
        if (debriefingMusic_) debriefingMusic_->stop();
        debriefingMusic_.reset();
        if (defaultMusic_) defaultMusic_->play();
    } else if (is(dialog, simulator_)) {
        if (!simulator_->isChosen()) return;
        // The mission is kept until a ship is chosen; the viewer then shows only that mission's
        // ships.
        simulatorMission_ = simulator_->getMissionFile();
        if (shipViewer_) {
            shipViewer_->setChoices(simulator_->getShipChoices());
            openDialog(shipViewer_.get());
        }
    } else if (is(dialog, shipViewer_)) {
        if (!shipViewer_->isChosen()) return;
        simulatorShip_ = shipViewer_->getSelectedFile();
        // The simulator mission replaces the campaign's step and the campaign is dropped, so
        // launchMission takes the simulator branch.
        currentMission_ = simulatorMission_;
        campaign_.reset();
        launchMission();
    }
    // The save panel writes itself; the messages and the kill board need nothing.
}

void GameFlow::launchMission() {
    // The mission screen builds these caches again; the pictures of the
    // dialogs that stay (the panels) go with the textures.
    FontSet::destroy();
    freeAllTextures();
    // The World still lists the ship viewer's craft: it lets them go before
    // the ship factory deletes them.
    World::instance()->endMissionCleanUp(nullptr);
    ShipFactory::instance()->clearShips();
    weaponsfactory::destroy();
    Thruster::releaseTextures();
    DecorationFactory::getInstance()->clear();
    Panel::releaseShared();

    // The rooms and the dialogs that hold a font or pictures are made again
    // after the mission.
    messageViewer_.reset();
    leaveRoomsForMission();
    shipViewer_.reset();
    simulator_.reset();
    killBoard_.reset();
    callsignLogin_.reset();
    debriefing_.reset();
    // No dialog is open while the mission runs.
    openDialog_ = nullptr;
    dialogActive_ = false;

    if (defaultMusic_) defaultMusic_->stop();
    defaultMusic_.reset();
    if (backgroundSound_) backgroundSound_->stop();
    backgroundSound_.reset();
    // Without a campaign, the simulator runs with the chosen ship.
    if (campaign_)
        GameFlowManager::instance()->startMission(currentMission_, campaign_->getPrelaunch(currentMission_));
    else
        GameFlowManager::instance()->startSimulator(currentMission_, simulatorShip_);
}

void GameFlow::leaveRoomsForMission() {
    // The hover and current pointers are cleared before the lists they point into.
    hovered_ = nullptr;
    hoveredIndex_ = -1;
    currentRoom_ = nullptr;
    currentBackground_ = nullptr;
    roomImages_.clear();
    rooms_.clear();
    cursor_.reset();
    mouseOverFont_ = nullptr;
}

void GameFlow::returnFromMission(int status, MissionStats* stats, bool noHooks, std::vector<Variable> savedVars,
                                 const std::string& nextMission) {
    // The menu owns the statistics from here: the debriefing takes them, or
    // they go when this returns.
    std::unique_ptr<MissionStats> owned(stats);
    // A count from a save may already stand at the end of the int range.
    if (owned) playerKills_ = saturatingAdd(playerKills_, owned->getPlayerKills());
    // launchMission released the menu music, so it is made again here, not yet playing.
    defaultMusic_.reset(MusicFactory::getInstance()->getMusic(music_.defaultMusic.c_str(), true));

    // Only the rooms of "gameflow.xml": its music names and text colour stay.
    {
        GameFlowXmlHandler reader("gameflow.xml");
        rooms_ = reader.getRooms();
    }
    hovered_ = nullptr;
    hoveredIndex_ = -1;
    // The menu returns to the first room with a new cursor, and the dialogs are made again.
    makeRoomPictures();
    makeMissionDialogs();

    // The movies the after-mission hook queued play now.
    GameFlowManager::instance()->advance();
    menuCanvas().menuState();

    // Status 0 follows the campaign's lose branch and 1 its win branch; a nextMission given by the
    // mission wins over both.
    if ((status == 0 || status == 1) && campaign_) {
        std::string next = nextMission;
        if (next.empty())
            next = status == 0 ? campaign_->getLoseMission(currentMission_) : campaign_->getWinMission(currentMission_);
        // Without a successor the campaign stays where it was, and so do
        // its variables.
        if (!next.empty()) {
            savedVars_ = std::move(savedVars);
            currentMission_ = next;
        }
    }
    // The board made again above is read for the campaign's step whatever
    // the end: after Esc, a lost pilot or a briefing the step is the one the
    // player left.
    if (campaign_) loadKillBoard();

    if (status == 0 || status == 1) {
        // With noHooks or no debriefing, the menu music plays at once; otherwise the debriefing
        // plays its good or bad music and takes the statistics.
        if (noHooks || !debriefing_) {
            defaultMusic_->play();
        } else {
            const std::string& name = status == 0 ? music_.debriefingBadMusic : music_.debriefingGoodMusic;
            debriefingMusic_.reset(MusicFactory::getInstance()->getMusic(name.c_str(), true));
            debriefingMusic_->play();
            // The debriefing now owns the statistics; in the other branches, owned deletes them on
            // return.
            debriefing_->setStats(status, owned.release());
            openDialog(debriefing_.get());
        }
    } else {
        defaultMusic_->play();
    }

    // As after loading a game: the startup hook, the starting room, then the background sound.
    runStartupHook();
    changeRoom(startingRoom_);
    playBackgroundSound();
    menuCanvas().reportErrors("GameFlow");
}

void GameFlow::saveSimulatorScore(const std::string& missionFile, MissionStats* stats) {
    const std::string fileName = highScoreFileOf(missionFile);
    HighScoreBook* book = highScoreBook();
    // The score goes to the mission's high score file under the current callsign, and only when
    // both a book and statistics exist.
    if (book && stats) book->addScore(fileName, callsign_, stats->getTotalScore());
}

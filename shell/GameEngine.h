#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Variable.h"
#include "shell/MissionScreen.h"

class Cockpit;
class CubeMap;
class CutScene;
class Joystick;
class JoystickAxis;
class LensFlare;
class NavGrid;
class RunningMission;
class Sector;
class StarField;
class Turret;

// The mission screen: shows the briefing map and flies the mission. One
// object lives for the whole run; the game flow manager hands it each
// mission (startMission) and is told the result at the end.
//
// A mission frame is one idle step: the current cut scene or the player's
// controls, then music, radio, the World, sounds, the star field, the
// listener and the script hooks, then the drawing, which ends with the
// buffer swap. End status: 0 failed, 1 accomplished, 2 aborted, 3 pilot
// lost, 4 briefing finished.
class GameEngine : public MissionScreen {
public:
    // Seeds the game's random generator with 0, once for the whole run.
    GameEngine();
    ~GameEngine() override;

    // The one mission screen, null before it is made.
    static GameEngine* instance();

    void startMission(bool briefing, bool skipTakeOff, const std::string& missionFile, std::string callsign,
                      const std::vector<Variable>* savedVars, const std::string& playerShipFile) override;
    // Tears the briefing or mission down, returns the window to the menus'
    // mode and reports to GameFlowManager::missionEnded.
    void endMission(int status);
    // The mission ends with that status once the present frame is done.
    void setMissionOver(int status);
    bool isMissionOver() const { return missionOver_; }
    // The status setMissionOver was given.
    int getEndStatus() const { return endStatus_; }
    // The sky from another sector file.
    void changeSector(const std::string& sectorFile);

    // Keeps the size; a 45 degree perspective from 0.5 to 5000.
    void reshape(int width, int height) override;
    // One frame: the current cut scene or the player's controls, then
    // updateFrame; a mission marked over ends after it. Nothing while paused.
    void idle() override;
    // Star field, camera view, sector, cut scene, World, lens flare,
    // cockpit, briefing labels and text overlay, then the buffer swap.
    void display() override;
    // While paused only 'p' counts; a running cut scene is skipped by any
    // key; without a player ship Esc ends the briefing (2) or the mission
    // (3) and 'r' restarts the briefing; Esc ends the mission (2); 'p'
    // pauses and resumes (not in a turret).
    void keyboard(unsigned char key, int x, int y) override;

    // Sounds and the frame clock stop; resume starts them again and forgets
    // every held key and button.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // Acts on the current cut scene; true when it ended the mission.
    bool handleCutScene(CutScene* scene);
    // Music, radio, World, sounds, star field, listener, scripts, then the
    // frame is drawn.
    void updateFrame();
    // Clears the key flags, the joystick button latches and the mouse buttons.
    void clearControls();

    void createSector(const std::string& sectorFile);
    void deleteSector();
    void bindJoystick();
    void releaseJoystick();
    // The mission begins at its current navigation point, without a
    // take-off.
    void startInSpace();
    // The take-off cut scene; where there is none yet, startInSpace.
    void startWithTakeOff();
    // The mission enters its current navigation point; the cameras follow
    // the player from the cockpit, which flies at full desired speed.
    void enterSpace();
    // The reflection cube map of the sky, seen from the origin; it becomes
    // the current cube map.
    void buildEnvironmentMap();

    RunningMission* getMission() const { return mission_.get(); }
    // The player's display; null until the first frame with a player.
    Cockpit* getCockpit() const { return cockpit_.get(); }
    bool isBriefingShowing() const { return briefingShowing_; }
    // The briefing map while the briefing shows, else null.
    NavGrid* getBriefingMap() const { return briefingMap_.get(); }
    bool isDamageReportVisible() const { return damageReportVisible_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    StarField* getStarField() const { return starField_.get(); }
    Sector* getSector() const { return sector_.get(); }
    CubeMap* getEnvironmentMap() const { return cubeMap_.get(); }
    Joystick* getJoystick() const { return joystick_; }

private:
    void applyRenderingHints();
    void setMissionGlState();
    // Emptied at the end of a mission: what the next one makes again.
    void freeMissionCaches();

    std::unique_ptr<StarField> starField_;
    std::unique_ptr<Cockpit> cockpit_;
    int width_ = 0;
    int height_ = 0;
    // Arrow up, down, left, right, fire (space), roll positive, roll negative.
    bool keyUp_ = false;
    bool keyDown_ = false;
    bool keyLeft_ = false;
    bool keyRight_ = false;
    bool keyFire_ = false;
    bool keyRollPositive_ = false;
    bool keyRollNegative_ = false;
    std::unique_ptr<Sector> sector_;
    std::unique_ptr<RunningMission> mission_;
    bool ordersMenuOpen_ = false;
    // The damage report shows from the first mission on, as a new cockpit's
    // does; 'd' hides it.
    bool damageReportVisible_ = true;
    bool navLabelVisible_ = true;
    Joystick* joystick_ = nullptr;
    Joystick* forceFeedbackJoystick_ = nullptr;
    JoystickAxis* xAxis_ = nullptr;
    JoystickAxis* yAxis_ = nullptr;
    JoystickAxis* rzAxis_ = nullptr;
    JoystickAxis* throttleAxis_ = nullptr;
    bool missileCamera_ = false;
    bool briefingShowing_ = false;
    // Joystick buttons 2 to 5 were down in the last frame.
    bool buttonLatches_[4] = {};
    std::unique_ptr<LensFlare> lensFlare_;
    // The reflection map of this mission, made by its first frame.
    std::unique_ptr<CubeMap> cubeMap_;
    bool environmentMapDone_ = false;
    bool missionOver_ = false;
    int endStatus_ = 0;
    bool skipTakeOff_ = false;
    float mouseX_ = 0.0f;
    float mouseY_ = 0.0f;
    bool mouseLeft_ = false;
    bool mouseRight_ = false;
    bool mouseMiddle_ = false;
    bool mouseMiddleBefore_ = false;
    Turret* controlledTurret_ = nullptr;
    std::unique_ptr<NavGrid> briefingMap_;
    bool paused_ = false;
};

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Variable.h"
#include "mission/script/MissionScreenControl.h"
#include "shell/MissionScreen.h"

class Cockpit;
class CubeMap;
class Camera;
class CutScene;
class ForceFeedbackDevice;
class JoystickAxis;
class LensFlare;
class NavGrid;
class RunningMission;
class Sector;
class StarField;
class Turret;
class ship;

// The mission screen: shows the briefing map and flies the mission. One
// object lives for the whole run; the game flow manager hands it each
// mission (startMission) and is told the result at the end.
//
// A mission frame is one idle step: the current cut scene or the player's
// controls, then music, radio, the World, sounds, the star field, the
// listener and the script hooks, then the drawing, which ends with the
// buffer swap. End status: 0 failed, 1 accomplished, 2 aborted, 3 pilot
// lost, 4 briefing finished.
class GameEngine : public MissionScreen, public MissionScreenControl {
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
    void setMissionOver(int status) override;
    bool isMissionOver() const { return missionOver_; }
    // The status setMissionOver was given.
    int getEndStatus() const { return endStatus_; }
    // The sky from another sector file.
    void changeSector(const std::string& sectorFile) override;

    // Keeps the size; a 45 degree perspective from 0.5 to 5000.
    void reshape(int width, int height) override;
    // One frame: the current cut scene or the player's controls, then
    // updateFrame; a mission marked over ends after it. Nothing while paused.
    void idle() override;
    // Star field, camera view, sector, cut scene, World, lens flare,
    // cockpit, briefing labels and text overlay, then the buffer swap.
    void display() override;
    // The player's keys, mouse and joystick. The key press reads the
    // modifier keys held and hands them to pressKey.
    void keyboard(unsigned char key, int x, int y) override;
    // While paused nothing; while the briefing map shows any key but 'r'
    // ends it (status 4): the event dispatch hands over only the releases
    // of keys pressed in this screen, each as the character its press came
    // as; not during a running cut scene; then space, 'q', 'w' and Tab let
    // go.
    void keyboardUp(unsigned char key, int x, int y) override;
    // Views, the missile camera, arrows and roll keys; both count only with
    // a player ship, no running cut scene and no pause.
    void special(int key, int x, int y) override;
    void specialUp(int key, int x, int y) override;
    // Only with mouse steering on; otherwise not even recorded.
    void motion(int x, int y) override;
    void mouseDown(int button, int state, int x, int y) override;
    void mouseUp(int button, int state, int x, int y) override;
    // A key press with the modifier keys held (GLUT_ACTIVE_SHIFT, _CTRL,
    // _ALT). While paused only 'p' counts; a running cut scene is skipped by
    // any key; without a player ship Esc ends the briefing (2) or the
    // mission (3) and 'r' restarts the briefing; in a manned turret its few
    // keys act, else the ship's.
    void pressKey(unsigned char key, int modifiers);

    // The turret camera looks from that turret, the cockpit shows the
    // turret's display, and the player mans it.
    void setTurretView(Turret* turret);
    // Wingman order 1 to 5 (1: taunt, landing request or status request,
    // by the target), after the comm actions read the mission again.
    void sendWingmanOrder(int digit);
    // The player ship's next target, next gun type, next missile type, all
    // guns; each with its sound.
    void targetNext();
    void nextGunType();
    void nextMissile();
    void selectAllGuns();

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
    // Clears the key flags, the joystick button latches and the mouse
    // buttons, and puts a burning afterburner out: its release may have
    // been swallowed by a pause or a cut scene.
    void clearControls();

    void createSector(const std::string& sectorFile);
    void deleteSector();
    // The joystick manager's stick, when there is one.
    void bindJoystick();
    // That device steers (tests bind doubles); null: none. Its axis ranges
    // are read once here.
    void bindJoystick(ForceFeedbackDevice* device);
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
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    StarField* getStarField() const { return starField_.get(); }
    Sector* getSector() const { return sector_.get(); }
    CubeMap* getEnvironmentMap() const { return cubeMap_.get(); }
    ForceFeedbackDevice* getJoystick() const { return joystick_; }
    Turret* getControlledTurret() const { return controlledTurret_; }
    bool isOrdersMenuOpen() const { return ordersMenuOpen_; }
    bool isDamageReportVisible() const { return damageReportVisible_; }
    bool isNavLabelVisible() const { return navLabelVisible_; }
    bool isMissileCamera() const { return missileCamera_; }

private:
    void applyRenderingHints();
    void setMissionGlState();

    void shipKey(ship* player, unsigned char key, int modifiers);
    // The keys a manned turret shares with the ship; false for any other.
    bool commonKey(ship* player, unsigned char key);
    void digitKey(int digit);
    void setOrdersMenuOpen(bool open);
    void fireMissile(ship* player);
    void damageTarget(ship* player);
    // The cameras follow the player through that camera; no turret manned.
    void viewFrom(Camera* camera);
    // The ship's turret in that direction (1 left, 2 right, 3 rear) is
    // manned, or the camera shows that side where there is none.
    void viewFromTurret(int direction, Camera* fallback);
    void mouseButton(int button, bool down);
    bool specialKeysCount() const;
    // The apply steps of the frame.
    void applyKeyShip(ship* player);
    void applyMouseShip(ship* player);
    void applyJoystickShip(ship* player);
    void applyKeyTurret(Turret* turret);
    void applyMouseTurret(Turret* turret);
    void applyJoystickTurret(Turret* turret);
    // Buttons 2 to 5: true on the first frame the button is up after being
    // down; the latch is set while it is down.
    bool releasedButton(int button);
    void applyHat();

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
    ForceFeedbackDevice* joystick_ = nullptr;
    ForceFeedbackDevice* forceFeedbackJoystick_ = nullptr;
    std::unique_ptr<JoystickAxis> xAxis_;
    std::unique_ptr<JoystickAxis> yAxis_;
    std::unique_ptr<JoystickAxis> rzAxis_;
    std::unique_ptr<JoystickAxis> throttleAxis_;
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

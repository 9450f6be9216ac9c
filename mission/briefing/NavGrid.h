#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "world/Object3d.h"

class BriefingNav;
class BriefingShip;
class Script;

// The briefing map: a green grid in the horizontal plane with coloured axes,
// the navigation points as green rings with their names, and the ship
// models. It lives in the World as an effect that never dies; the mission
// screen deletes it.
//
// With a briefing script beside the briefing file (the file name ending
// "lua" in place of "xml"), the script tells the briefing: "startup" once,
// then "advance" at most once a frame and no closer than 250 ms apart.
// Without one the automatic tour runs: the player's model flies from point
// to point in phases of 10 seconds on the system clock (turning at a point,
// then travelling to the next), the autopilot ships in formation and the
// scripted camera behind it, and each phase starts by showing and playing
// its point's arrival or leaving message. The tour needs the player's model
// and two points; without them the map shows still.
class NavGrid : public Object3d {
public:
    static constexpr double kPhaseMs = 10000.0;
    static constexpr uint32_t kAdvanceMs = 250;

    // Reads the briefing file (FileNotFoundException when it or a model is
    // missing; nothing stays registered then), starts the briefing clock and
    // the script or the tour, and compiles the grid.
    explicit NavGrid(const std::string& briefingFile);
    ~NavGrid() override;
    NavGrid(const NavGrid&) = delete;
    NavGrid& operator=(const NavGrid&) = delete;

    bool isA(const char* className) override;
    int isKind(int mask) override;
    // The script's tick or the tour, then every ship.
    void update() override;
    // Grid, visible ships, rings (which note where their names go).
    void draw() override;
    // The names of the points in front of the viewer, in window pixels,
    // 40 pixels under their centres; the large font above 800 pixels.
    void drawLabels();
    // 'r': every ship back to fixed modes, the clock and voice restarted,
    // then "startup" again or the tour from the first point.
    void restart();

    void scriptTick();
    void restartTour();
    void tour();

    // The script file looked for beside the briefing file.
    static std::string scriptNameFor(const std::string& briefingFile);

    bool hasScript() const { return script_ != nullptr; }
    Script* getScript() const { return script_.get(); }
    bool hasTour() const;
    BriefingShip* getPlayerShip() const { return player_; }
    const std::vector<std::unique_ptr<BriefingNav>>& getNavs() const { return navs_; }
    const std::vector<std::unique_ptr<BriefingShip>>& getShips() const { return ships_; }
    const std::vector<BriefingShip*>& getAutopilotShips() const { return autopilotShips_; }
    int getTourIndex() const { return tourIndex_; }
    bool isTurning() const { return turning_; }
    double getPhaseFraction() const { return phaseFraction_; }

private:
    void buildGrid();
    // Shows and plays the message of the phase that starts.
    void announce();
    // A still map: the camera on the player's model, or looking down on
    // the first point.
    void showStill();
    // Everything built goes, and the registry and the scripted camera let
    // go of it.
    void release();
    BriefingNav* navAt(int index) const;

    std::vector<std::unique_ptr<BriefingNav>> navs_;
    int tourIndex_ = 0;
    uint32_t phaseStart_ = 0;
    bool phaseStarted_ = false;
    double phaseFraction_ = 0.0;
    bool turning_ = true;
    std::vector<BriefingShip*> autopilotShips_;
    std::vector<std::unique_ptr<BriefingShip>> ships_;
    BriefingShip* player_ = nullptr;
    unsigned int gridList_ = 0;
    std::unique_ptr<Script> script_;
    uint32_t nextAdvance_ = 0;
};

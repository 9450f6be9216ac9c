#pragma once

#include <memory>
#include <string>

class CutScene;
class Object3d;
class Turret;
class ship;

// The player's head-up display, drawn over the mission view.
class CockpitDisplay {
public:
    CockpitDisplay() = default;
    CockpitDisplay(const CockpitDisplay&) = delete;
    CockpitDisplay& operator=(const CockpitDisplay&) = delete;
    virtual ~CockpitDisplay() = default;

    virtual void draw() = 0;
    // The player's toggles and pointer, passed on by the controls.
    virtual void setTurretView(bool on, Turret* turret) {}
    virtual void toggleFrameRate() {}
    virtual void setCommMenuVisible(bool on) {}
    virtual void setDamageReportVisible(bool on) {}
    virtual void setNavSelectedVisible(bool on) {}
    // Window pixels, y up.
    virtual void setCursorPosition(int x, int y) {}
};

// The briefing map shown before a mission: an effect in the World (it never
// dies; the mission screen deletes it) with labels drawn over the frame.
class BriefingMapView {
public:
    BriefingMapView() = default;
    BriefingMapView(const BriefingMapView&) = delete;
    BriefingMapView& operator=(const BriefingMapView&) = delete;
    virtual ~BriefingMapView() = default;

    // The object the mission screen adds to the World as an effect.
    virtual Object3d* asObject() = 0;
    virtual void drawLabels() = 0;
    // Starts the briefing over ('r').
    virtual void restart() = 0;
};

// The player's wingman orders and radio requests. refresh reads the
// mission, the player, the player's voice and the wingmen again.
class CommActionsView {
public:
    CommActionsView() = default;
    CommActionsView(const CommActionsView&) = delete;
    CommActionsView& operator=(const CommActionsView&) = delete;
    virtual ~CommActionsView() = default;

    virtual void refresh() = 0;
    virtual void taunt() = 0;
    virtual void requestLanding() = 0;
    virtual void askTargetStatus() = 0;
    virtual void formUp() = 0;
    virtual void breakAndAttack() = 0;
    virtual void attackMyTarget() = 0;
    virtual void askWingmenStatus() = 0;
    virtual void help() = 0;
};

// What the mission screen takes from the cockpit, the cut scenes and the
// briefing map. The game's own parts give none of them: no cockpit is
// drawn, the mission starts in space instead of with a take-off, and a
// briefing is skipped as if its file were missing. Tests install recorders
// (installMissionScreenParts); the real pieces take these places as they
// come.
class MissionScreenParts {
public:
    MissionScreenParts() = default;
    MissionScreenParts(const MissionScreenParts&) = delete;
    MissionScreenParts& operator=(const MissionScreenParts&) = delete;
    virtual ~MissionScreenParts() = default;

    // The cockpit of the player's ship; null: none is drawn.
    virtual std::unique_ptr<CockpitDisplay> makeCockpit(ship* player);
    // The map of that briefing file; throws FileNotFoundException (or a
    // kind of it) when it cannot be made.
    virtual std::unique_ptr<BriefingMapView> makeBriefingMap(const std::string& briefingFile);
    // Whether a mission can begin with a take-off; without, it begins in
    // space.
    virtual bool hasTakeOff() { return false; }
    // The take-off of the ship, made the current cut scene, not yet started.
    virtual CutScene* makeTakeOff(ship* player);
    // The comm menu back to its built-in lines (mission end).
    virtual void resetCommMenu() {}
    // The player's comm actions; the game's own reach nobody yet.
    virtual CommActionsView& commActions();
};

// The installed parts; the game's own unless a test installed others.
MissionScreenParts& missionScreenParts();
// Null puts the game's own back. The installer keeps the parts alive.
void installMissionScreenParts(MissionScreenParts* parts);

#pragma once

#include <memory>
#include <string>

class CutScene;
class Object3d;
class ship;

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

// What the mission screen takes from the take-off and the briefing map.
// The game's own parts give the real take-off; a briefing is skipped as if
// its file were missing. Tests install others (installMissionScreenParts).
class MissionScreenParts {
public:
    MissionScreenParts() = default;
    MissionScreenParts(const MissionScreenParts&) = delete;
    MissionScreenParts& operator=(const MissionScreenParts&) = delete;
    virtual ~MissionScreenParts() = default;

    // The map of that briefing file; throws FileNotFoundException (or a
    // kind of it) when it cannot be made.
    virtual std::unique_ptr<BriefingMapView> makeBriefingMap(const std::string& briefingFile);
    // Whether a mission can begin with a take-off; without, it begins in
    // space.
    virtual bool hasTakeOff() { return true; }
    // The take-off of the ship, made the current cut scene, not yet started.
    virtual CutScene* makeTakeOff(ship* player);
};

// The installed parts; the game's own unless a test installed others.
MissionScreenParts& missionScreenParts();
// Null puts the game's own back. The installer keeps the parts alive.
void installMissionScreenParts(MissionScreenParts* parts);

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Vec3.h"

class BriefingShip;
class Circle;
class Sound;

// The ships a briefing file places at one navigation point. The reader keeps
// adding to the list of the last point read, so the point and the reader
// share it.
using BriefingShipList = std::shared_ptr<std::vector<BriefingShip*>>;

// A navigation point of the briefing map: its green ring, the name drawn
// under it, the ships standing at it, and the messages the tour shows and
// speaks on arriving and leaving.
class BriefingNav {
public:
    // Places its ships around the point, speaks both messages into
    // "nav<index>_at.wav" and "nav<index>_leaving.wav" unless noSpeech is set
    // (then both sounds are null), and registers under its script id. The
    // index is the point's place in the briefing file, from 0.
    BriefingNav(int index, const Vec3& position, float radius, BriefingShipList ships, const std::string& atMessage,
                const std::string& leavingMessage, const std::string& name, const std::string& scriptId,
                bool noSpeech);
    virtual ~BriefingNav();
    BriefingNav(const BriefingNav&) = delete;
    BriefingNav& operator=(const BriefingNav&) = delete;

    // The ring in green, then the centre's place on the screen.
    void draw();
    // Projects the centre with the current matrices and viewport.
    void computeScreenPosition();
    // Window x, y and depth of the centre at the last draw; false when the
    // depth is beyond 1 (behind the viewer or past the far plane).
    bool getScreenPosition(Vec3& out) const;

    Vec3 getPosition() const { return position_; }
    float getRadius() const { return radius_; }
    int getIndex() const { return index_; }
    const std::string& getName() const { return name_; }
    const std::string& getAtMessage() const { return atMessage_; }
    const std::string& getLeavingMessage() const { return leavingMessage_; }
    // Spoken messages, kept unplayed until the tour plays them; null without
    // speech files.
    Sound* getAtSound() const { return atSound_.get(); }
    Sound* getLeavingSound() const { return leavingSound_.get(); }
    const std::vector<BriefingShip*>& getShips() const { return *ships_; }

private:
    int index_;
    Vec3 position_;
    float radius_;
    std::unique_ptr<Circle> ring_;
    BriefingShipList ships_;
    std::string atMessage_;
    std::string leavingMessage_;
    std::unique_ptr<Sound> atSound_;
    std::unique_ptr<Sound> leavingSound_;
    Vec3 screenPosition_{0, 0, 2};  // nothing on screen before the first draw
    std::string name_;
};

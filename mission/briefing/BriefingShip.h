#pragma once

#include <cstdint>
#include <string>

#include "core/Color.h"
#include "core/Vec3.h"
#include "world/Object3d.h"

// A ship model on the briefing map: one-colour outlines of its mesh (red for
// an enemy, blue otherwise). Its location and its heading each follow a mode
// of their own: fixed (as set last), relative to another object, or gliding
// between two values over a time on the frame clock. Briefing ships never
// move by speed or turn rates.
//
// The third axis of a briefing ship's frame is forward x up; offsets taken
// in a reference's frame use the reference's forward, up and third axis.
class BriefingShip : public Object3d {
public:
    enum Mode { RELATIVE = 0, FIXED = 1, INTERPOLATED = 2 };

    // Builds the model (throws FileNotFoundException for a missing or broken
    // file) and registers the ship under its script id. The capital-ship
    // flag and the last autopilot point are accepted and have no effect.
    BriefingShip(const std::string& modelFile, bool enemy, bool capitalShip, const Vec3& offset,
                 int lastAutopilotNav, const std::string& scriptId);
    ~BriefingShip() override;
    BriefingShip(const BriefingShip&) = delete;
    BriefingShip& operator=(const BriefingShip&) = delete;

    static Color getAlignmentColor(bool enemy);

    // Stands at the point plus the offset and faces the point; with no
    // horizontal way to face it keeps its orientation.
    void placeAround(const Vec3& point);
    // Position := point + offset; the mode stays.
    void setLocation(const Vec3& point);
    void setLocationRelative(Object3d* reference, const Vec3& offset);
    // Follows the reference at the offset it already has.
    void setLocationRelativeTo(Object3d* reference);
    void setLocationInterpolated(const Vec3& from, const Vec3& to, float durationMs);
    // Points along the direction laid flat; a direction with nothing
    // horizontal keeps the orientation.
    void setHeadingDirection(const Vec3& direction);
    void setHeadingRelative(Object3d* reference);
    void setHeadingInterpolated(const Vec3& from, const Vec3& to, float durationMs);
    // The model again, drawn in that colour.
    void setColor(const Color& color);
    // Both modes fixed, no location reference, visible.
    void reset();

    // Location, then heading, by their modes; no motion.
    void update() override;

    int getLocationMode() const { return locationMode_; }
    int getHeadingMode() const { return headingMode_; }
    Vec3 getOffset() const { return offset_; }
    const std::string& getModelFile() const { return modelFile_; }
    // The colour the model is drawn in now.
    const Color& getColor() const { return color_; }
    Object3d* getLocationReference() const { return locationReference_; }
    Object3d* getHeadingReference() const { return headingReference_; }

private:
    // Two ends and a length, started on the frame clock.
    struct Glide {
        Vec3 from;
        Vec3 to;
        float durationMs = 0.0f;
        uint32_t start = 0;
        void begin(const Vec3& a, const Vec3& b, float duration);
        // The part done now: 0 at its start, 1 at its end and after; a
        // glide of no length is at its end at once.
        float fraction() const;
    };

    // Sets forward, up (0, 1, 0) and forward x up from a forward that may
    // not be unit; false (nothing changed) when it has no horizontal part.
    bool faceAlong(const Vec3& forward);

    Vec3 offset_;
    std::string modelFile_;
    Color color_;
    int locationMode_ = FIXED;
    int headingMode_ = FIXED;
    Object3d* locationReference_ = nullptr;
    Object3d* headingReference_ = nullptr;
    Glide location_;
    Glide heading_;
};

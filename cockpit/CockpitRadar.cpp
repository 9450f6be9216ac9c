// The parts of the head-up display that show where things are: radar,
// navigation marks, the target block and the picture of the target.
#include <GL/glew.h>

#include <algorithm>

#include "cockpit/Cameras.h"
#include "cockpit/Cockpit.h"
#include "graphics/ReticleSquare.h"
#include "core/Constants.h"
#include "graphics/Decoration.h"
#include "graphics/Font.h"
#include "graphics/ScreenImage.h"
#include "graphics/Shapes.h"
#include "world/Mission.h"
#include "world/Targetable.h"
#include "world/ship/CapitalShip.h"
#include "world/ship/Component.h"
#include "world/ship/Ship.h"
#include "world/ship/Turret.h"

namespace {

// Kind values checked with isKind before a target is cast to ship or CapitalShip.
constexpr int KIND_SHIP = 0x10;
constexpr int KIND_CAPITAL = 0x20;

// The colour of the reticle around a capital ship's selected part. It is set just before that
// reticle and replaced by the IFF colour right after.
const Color kPartColor(1.0f, 1.0f, 0.1f);

}  // namespace

// Returns the manned turret's camera pose when turretView_ and turret_ are both set, else the
// player ship's position and axes. Radar blips and the offscreen arrow both use it, so they agree
// on the point of view.
void Cockpit::viewPose(Vec3& eye, Vec3& forward, Vec3& up, Vec3& side) {
    if (turretView_ && turret_) {
        // cameraPose takes its outputs in the order forward, up, side, eye, unlike this method's
        // own parameters.
        turret_->cameraPose(forward, up, side, eye);
    } else {
        eye = player_->getPosition();
        forward = player_->getForward();
        up = player_->getUp();
        side = player_->getRight();
    }
}

// Called once per object, so the view pose is worked out again for each blip.
void Cockpit::visit(Object3d* object) {
    Vec3 eye, forward, up, side;
    viewPose(eye, forward, up, side);
    drawRadarBlip(object, eye, forward, up, side);
}

// Adds one vertex to a GL_POINTS batch that the caller has already begun. The caller's point size
// is taken to be 2·s_, since that is the size restored after the target's blip.
void Cockpit::drawRadarBlip(Object3d* object, const Vec3& origin, const Vec3& forward, const Vec3& up,
                            const Vec3& side) {
    if (object == static_cast<Object3d*>(player_)) return;
    HudPoint point;
    // radarPoint returns false for an offset the radar does not show; such an object gets no blip.
    if (!radarPoint(object->getPosition() - origin, forward, up, side, radar_, &point)) return;
    const bool isTarget = player_->getTarget() && object == static_cast<Object3d*>(player_->getTarget());
    // glPointSize cannot be changed between glBegin and glEnd. So the batch is closed, resized to
    // 4·s_ and reopened for the target alone. With s_ = 1.5 the target is 6 pixels and the rest
    // are 3.
    if (isTarget) {
        glEnd();
        glPointSize(4.0f * s_);
        glBegin(GL_POINTS);
    }
    // Only Targetables set an IFF colour; any other object uses whatever colour is current.
    if (auto* targetable = dynamic_cast<Targetable*>(object)) targetable->getIffColor(player_).apply();
    glVertex2f(point.x, point.y);
    if (isTarget) {
        glEnd();
        glPointSize(2.0f * s_);
        glBegin(GL_POINTS);
    }
}

// Draws a white cross with arms 3·s_ long at the next nav point's radar spot. Unlike the blips, it
// uses the ship's own axes even in turret view.
void Cockpit::drawRadarNavMark() {
    Mission* mission = Mission::getInstance();
    Vec3 direction;
    if (!mission || !mission->getNextNavDirection(direction)) return;
    HudPoint p;
    if (!radarPoint(direction, player_->getForward(), player_->getUp(), player_->getRight(), radar_, &p)) return;
    const float arm = 3.0f * s_;
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_LINES);
    glVertex2f(p.x - arm, p.y);
    glVertex2f(p.x + arm, p.y);
    glVertex2f(p.x, p.y + arm);
    glVertex2f(p.x, p.y - arm);
    glEnd();
}

void Cockpit::drawNavIndicator() {
    Mission* mission = Mission::getInstance();
    Vec3 direction;
    if (!mission || !mission->getNextNavDirection(direction)) return;
    // A nav point behind the ship (negative dot with forward) gets no indicator, and neither does
    // a marker reported as not visible.
    if (direction.dot(player_->getForward()) < 0.0f) return;
    bool visible = false;
    const Vec3 marker = player_->getNavMarker(&visible);
    if (!visible) return;
    ScreenImage* image = navIndicator_.get();
    drawHudImage(image, marker.x - static_cast<float>(imageWidth(image)),
                 marker.y - static_cast<float>(imageHeight(image)));
}

// Dereferences the target, so the caller must make sure there is one. The status display goes at x
// = 0.71·w_, the same anchor targetTexts lays its lines out from.
void Cockpit::drawTargetBlock() {
    Targetable* target = player_->getTarget();
    drawShipStatus(target, w_ - 0.29f * w_, 0.15f * h_);
    target->getIffColor(player_).apply();
    drawTargetMarks(target);
    drawSpeakerHighlight();
    drawTargetTexts(target);
}

void Cockpit::drawTargetMarks(Targetable* target) {
    // A target outside the view gets only the edge arrow: no reticle, lock or lead mark.
    if (!isInView(target)) {
        drawOffscreenArrow(target);
        return;
    }
    const Color iff = target->getIffColor(player_);
    // The reticle's side is clamped between w_/3 and h_/50; at 1024 × 768 that is about 341 and
    // 15.4 pixels.
    const float maxSide = w_ / 3.0f;
    const float minSide = h_ / 50.0f;
    const bool keep = player_->isKeepTarget();
    ReticleSquare square = target->getReticle();
    if (square.isVisible()) square.draw(maxSide, minSide, keep, false);
    Decoration* lock = player_->getMissileReticle();
    const float progress = player_->getMissileLockProgress();
    auto* capital = target->isKind(KIND_CAPITAL) ? dynamic_cast<CapitalShip*>(target) : nullptr;
    // The missile lock is drawn around the whole target only for a target that is not a capital
    // ship. For a capital ship it is drawn around the selected part instead.
    if (!capital && lock) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        lock->draw(square.getRect(), progress);
        glDisable(GL_BLEND);
    }
    if (capital) {
        ReticleSquare part = capital->getReticle();
        // The part's reticle and lock show only while it is visible and the capital ship is alive.
        // The IFF colour is put back afterwards because kPartColor replaced it.
        if (part.isVisible() && !capital->isDead()) {
            kPartColor.apply();
            part.draw(maxSide, minSide, keep, false);
            if (lock) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                lock->draw(part.getRect(), progress);
                glDisable(GL_BLEND);
            }
            iff.apply();
        }
    } else {
        // Ships that are not capital ships get the lead image, offset from the lead point by the
        // image's full width and height.
        const Vec3 leadPoint = player_->getLeadIndicator();
        ScreenImage* image = lead_.get();
        drawHudImage(image, leadPoint.x - static_cast<float>(imageWidth(image)),
                     leadPoint.y - static_cast<float>(imageHeight(image)));
    }
    // Leaves the IFF colour current for the caller, whichever branch ran.
    iff.apply();
}

void Cockpit::drawOffscreenArrow(Targetable* target) {
    // With no arrow image, an offscreen target gets no mark at all.
    if (!arrow_) return;
    // Seen as the radar sees it: from the manned turret, else the ship.
    Vec3 eye, forward, up, side;
    viewPose(eye, forward, up, side);
    // The offset is measured from the window's centre, with x subtracted and y added. The image is
    // then centred on that point by taking off half its width and height.
    const OffscreenArrow arrow = offscreenArrow(target->getPosition() - eye, side, up, w_);
    arrow_->setRotation(arrow.rotation);
    drawHudImage(arrow_.get(), w_ / 2.0f - arrow.offset.x - static_cast<float>(arrow_->getWidth()) / 2.0f,
                 h_ / 2.0f + arrow.offset.y - static_cast<float>(arrow_->getHeight()) / 2.0f);
}

// Lines run downward from an anchor left of the status display's picture, each a line height plus
// one pixel apart. For w_ = 1000, h_ = 800, s_ = 1, ih = 100 and lh = 15: d = 12, x = 710 − 50 −
// 12 = 648, and y = 120 + 45 + 50 + 24 = 239.
std::vector<HudText> Cockpit::targetTexts(Targetable* target) {
    const Color iff = target->getIffColor(player_);
    const float d = 12.0f * s_;
    // The picture's height once its status display has drawn it at this
    // display's scale, as it has when the texts follow it.
    ScreenImage* image = target->getImage();
    // With no picture, ih is 0 and the block sits right at the anchor.
    const float ih = image ? static_cast<float>(image->getHeightAt(s_)) : 0.0f;
    const float lh = lineHeight();
    const float x = 0.71f * w_ - ih / 2.0f - d;
    const float y = 0.15f * h_ + 3.0f * lh + ih / 2.0f + 2.0f * d;
    std::vector<HudText> texts;

    auto* targetShip = target->isKind(KIND_SHIP) ? dynamic_cast<ship*>(target) : nullptr;
    if (targetShip) {
        // A live capital ship shows its selected part in the first line, in red with "destroyed"
        // once it is gone, instead of the pilot's name.
        if (target->isKind(KIND_CAPITAL) && !target->isDead()) {
            // Nothing while no part is selected.
            if (Component* part = player_->getSubTargetComponent()) {
                const std::string name = part->getName();
                if (part->isDestroyed())
                    texts.push_back({x, y, hudLine("%s destroyed", name.c_str()), COLOR_RED});
                else
                    texts.push_back({x, y, hudLine("%s", name.c_str()), iff});
            }
        } else {
            // Other ships, and dead capital ships, show the pilot's name first.
            texts.push_back({x, y, hudLine("%s", targetShip->getPilot().c_str()), iff});
        }
    }

    const float step = lh + 1.0f;
    texts.push_back({x, y - step, hudLine("%s", target->getName().c_str()), iff});
    texts.push_back({x, y - 2.0f * step,
                     hudLine("Dist:%5.0f", player_->getPosition().distanceTo(target->getPosition()) *
                                               inverseDistanceFactor),
                     iff});
    // A cargo line is added fourth, only when the ship has cargo aboard.
    if (targetShip && targetShip->hasCargoAboard())
        texts.push_back({x, y - 3.0f * step, hudLine("Cargo: %s", targetShip->getCargo().c_str()), iff});
    // A long name ends before the navigation line and the weapons block.
    const std::vector<HudBox> right = rightBlockBoxes();
    // Each line is cut so it ends before the boxes of the right-hand block.
    for (HudText& text : texts) text = cutBefore(text, right);
    return texts;
}

void Cockpit::drawTargetTexts(Targetable* target) {
    const std::vector<HudText> texts = targetTexts(target);
    drawTexts(texts);
    // A selected part that still stands has its health bar right of its name.
    Component* part = player_->getSubTargetComponent();
    // These conditions match the ones under which targetTexts pushes the part's name first, so
    // texts.front() is that name. The gauge, 50 × 10 pixels, starts 10 pixels after where the name
    // is actually drawn.
    if (target->isKind(KIND_SHIP) && target->isKind(KIND_CAPITAL) && !target->isDead() && part &&
        !part->isDestroyed()) {
        const HudText name = insideWindow(texts.front());
        const float left = name.x + 10.0f + textWidth(name.text.c_str(), name.font);
        drawHorizontalGauge(part->getHealthFraction(), 1.0f, left, name.y, left + 50.0f, name.y + 10.0f, COLOR_RED,
                            COLOR_WHITE, false, false);
    }
    // Leaves the IFF colour current afterwards, whatever colours the texts and gauge set.
    target->getIffColor(player_).apply();
}

float Cockpit::targetViewLeftReach() const {
    const float brackets = 0.025f * w_;
    // The reach is the bracket width 0.025·w_, or the left decoration's width when details show
    // and that is wider.
    return detailsOff_ ? brackets : std::max(brackets, static_cast<float>(imageWidth(leftDecoration_.get())));
}

Cockpit::TargetViewBox Cockpit::targetViewBox() {
    // Clear of the speed display at its right.
    float keepRightOf = 0.0f;
    // keepRightOf is the rightmost edge of the speed display's boxes, or 0 when it has none.
    for (const HudBox& box : speedDisplayBoxes()) keepRightOf = std::max(keepRightOf, box.right);
    TargetViewBox view;
    view.a = targetViewSide(w_, h_, targetViewLeftReach(), keepRightOf);
    // The box is 4:3 and ends at 0.9 of the window on each axis. For a = 200 in a 1000 × 800
    // window: b = 150, x0 = 700, y0 = 570.
    view.b = 0.75f * view.a;
    view.x0 = 0.9f * w_ - view.a;
    view.y0 = 0.9f * h_ - view.b;
    return view;
}

HudBox Cockpit::targetViewReach() {
    const TargetViewBox view = targetViewBox();
    const float e = 0.025f * w_;
    // The box with its brackets, the ellipse (radii 0.6 of the box's
    // sides) and the decorations.
    std::vector<HudBox> parts{
        HudBox{view.x0 - e, view.y0, view.x0 + view.a + e, view.y0 + view.b},
        HudBox{view.x0 - 0.1f * view.a, view.y0 - 0.1f * view.b, view.x0 + 1.1f * view.a, view.y0 + 1.1f * view.b}};
    if (!detailsOff_) {
        const std::vector<HudBox> decorations = sideDecorationBoxes(view.x0, view.y0, view.a, view.b);
        parts.insert(parts.end(), decorations.begin(), decorations.end());
    }
    // Returns one box that encloses every part.
    return boxAround(parts);
}

void Cockpit::drawTargetViewFrame() {
    Targetable* target = player_->getTarget();
    const TargetViewBox view = targetViewBox();
    const float a = view.a;
    const float b = view.b;
    const float x0 = view.x0;
    const float y0 = view.y0;
    const float e = 0.025f * w_;
    const Color iff = target->getIffColor(player_);

    // The fill uses 40% alpha, but blending is only switched on here when details show; otherwise
    // the quad is drawn without blending.
    Color(iff.r, iff.g, iff.b, 0.4f).apply();
    if (!detailsOff_) {
        glEnable(GL_BLEND);
        // With details on, the fill is blended additively. The usual alpha blend function is
        // restored at the end of the method.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x0 + a, y0);
    glVertex2f(x0 + a, y0 + b);
    glVertex2f(x0, y0 + b);
    glEnd();

    Color(iff.r, iff.g, iff.b, 1.0f).apply();
    drawBoxFrame(x0, y0, a, b, e);
    targetViewEllipse_->draw();

    if (!detailsOff_) {
        // Still adding.
        drawSideDecorations(x0, y0, a, b);
        glDisable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

// Renders the target into its box from two radii along world −z, looking at it with world y up.
// The camera, camera target and viewport are then put back for the cockpit.
void Cockpit::drawTargetView(float windowWidth, float windowHeight) {
    Targetable* target = player_->getTarget();
    if (!target) return;
    const TargetViewBox view = targetViewBox();
    const float a = view.a;
    const float b = view.b;
    const float x0 = view.x0;
    const float y0 = view.y0;

    // Always from the world's -z side, whatever the target's heading.
    const Vec3 at = target->getPosition();
    const Vec3 eye = at + Vec3(0.0f, 0.0f, -2.0f * target->getRadius());
    FixedCamera* camera = FixedCamera::getInstance();
    camera->setPosition(eye.x, eye.y, eye.z);
    camera->setUp(0.0f, 1.0f, 0.0f);
    camera->setLookAt(at.x, at.y, at.z);

    glPushMatrix();
    // The box's float corner and sides are truncated to whole pixels for the viewport.
    glViewport(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(a), static_cast<int>(b));
    glLoadIdentity();
    Camera::setTarget(target);
    Camera::setCurrent(camera);
    camera->apply();
    target->draw();

    // Restored so the rest of the frame is drawn from the cockpit camera with the player as the
    // camera target.
    Camera::setCurrent(CockpitCamera::getInstance());
    Camera::setTarget(player_);
    glPopMatrix();
    // The whole window again for whatever the frame draws next.
    glViewport(0, 0, static_cast<int>(windowWidth), static_cast<int>(windowHeight));
}

/*
 * Builds and draws the player's heads-up display over the 3D scene. The constructor loads pictures
 * and a display list, readWindowSize lays the display out again whenever the window or shown mode
 * changes, and draw picks the ship or turret HUD. Ship drawing happens between beginHud and
 * endHud, which push a pixel orthographic projection and pop it afterwards. Radar, gauges,
 * weapons, speeds and status pictures stand at fractions of the window. The caption, comm menu,
 * damage report, frame-rate and debug lines are moved blocks: planShipHud collects the fixed
 * parts' boxes, searches for clear places and caches the results in Placements, and shipHudParts
 * reports the same boxes by name without drawing.
 */
#include "cockpit/Cockpit.h"

#include <GL/glew.h>

#include <algorithm>
#include <iostream>

#include "audio/SoundFactory.h"
#include "world/Camera.h"
#include "cockpit/CommMenu.h"
#include "cockpit/RadioMessages.h"
#include "cockpit/TextOverlay.h"
#include "world/ship/HudLayout.h"
#include "core/Constants.h"
#include "core/GLError.h"
#include "core/Settings.h"
#include "core/Timer.h"
#include "graphics/Font.h"
#include "graphics/Mesh.h"
#include "graphics/ScreenImage.h"
#include "graphics/Shapes.h"
#include "graphics/WindowSize.h"
#include "world/Mission.h"
#include "world/Object3d.h"
#include "world/World.h"
#include "world/ship/Ship.h"
#include "world/ship/Turret.h"

namespace {

// cos 45°, the slant of the radar cross's spokes.
constexpr float kDiagonal = 0.707106f;

const Color kBlack(0.0f, 0.0f, 0.0f);
const Color kMagenta(1.0f, 0.0f, 1.0f);

// Starts a looping warning sound that is not playing, or stops one that
// plays when its condition is gone.
void keepWarning(Sound* sound, bool on) {
    // Null when there is no such sound. The isPlaying checks let this run every frame without
    // restarting a loop that is already playing.
    if (!sound) return;
    if (on) {
        if (!sound->isPlaying()) {
            sound->setLoop(true);
            sound->play();
        }
    } else if (sound->isPlaying()) {
        sound->stop();
    }
}

}  // namespace

// player_ must be non-null: the body dereferences it at once for the layout.
Cockpit::Cockpit(ship* player) : player_(player), viewCone_(640.0f, 480.0f, 45.0f), layout_(nullptr) {
    layout_ = player_->getHudLayout();
    hudColor = layout_->textColor;

    Settings* settings = Settings::instance();
    // With details off, the oval, cockpit mesh and full-guns picture are never loaded. Later code
    // checks those pointers or this flag before using them.
    detailsOff_ = !settings->isCockpitDetails();
    autopilotImage_.setFile(layout_->autopilot);
    ejectImage_.setFile(layout_->eject);
    lockImage_.setFile(layout_->lock);

    // The radar cross's list, compiled by each layout. A failed allocation
    // answers 0 and is not retried.
    radarCross_ = glGenLists(1);
    if (radarCross_ == 0) std::cout << "Display list error" << std::endl;

    // If any load throws, the display list is freed before rethrowing. The destructor does not run
    // for a partly constructed object, so it cannot free the list itself.
    try {
        arrow_ = loadHudImage("greenarrow.png");
        lead_ = loadHudImage("ittsarrow.png");
        navIndicator_ = loadHudImage("navindicator.png");
        decoy_ = loadHudImage("decoy2d.png");
        // One picture per crosshair kind, indexed by what chooseCrosshair returns.
        for (int kind = 0; kind < 4; ++kind) crosshairs_[kind] = loadHudImage(CROSSHAIR_FILES[kind]);

        leftDecoration_ = loadHudImage(layout_->leftdecoration);
        rightDecoration_ = loadHudImage(layout_->rightdecoration);
        fuel_ = loadHudImage(layout_->fuel);
        energy_ = loadHudImage(layout_->energy);

        // The pointer picture exists only under mouse control, which is also the only case
        // drawShipHud draws it.
        if (settings->isMouse()) pointer_ = loadHudImage("cursor.bmp", kBlack);
        if (!detailsOff_) oval_ = loadHudImage(layout_->oval, kBlack);

        if (!detailsOff_) {
            // The mesh belongs to the mesh registry.
            cockpitObject_ = std::make_unique<Object3d>(new Mesh(player_->getCockpitMeshFile(), false));
            fullGuns_ = loadHudImage("fullguns2d.bmp", kMagenta);
        }
        // Comes last because layOut scales fuel_ and energy_ and measures pictures to place the
        // ellipses.
        readWindowSize();
    } catch (...) {
        if (radarCross_ != 0) glDeleteLists(radarCross_, 1);
        throw;
    }
    checkGLError(__LINE__, "Cockpit");
}

// Holds both the window size and the shown mode, so a change in either one triggers layOut through
// readWindowSize.
Cockpit::LayoutSize Cockpit::sizeNow() {
    const WindowSize window = currentWindowSize();
    const DisplayMode mode = Settings::instance()->getShownMode();
    return LayoutSize{window.width, window.height, mode.width, mode.height};
}

void Cockpit::layOut(const LayoutSize& size) {
    // The scale from the mode the mission is shown in, the places from the
    // window: what a display made now for this window would have.
    const HudScale scale = hudScale(size.modeWidth, size.modeHeight);
    s_ = scale.s;
    s2_ = scale.s2;
    // w_ and h_ must already hold the window size; readWindowSize assigns them before calling
    // here.
    radar_ = radarRings(w_, h_, s_);
    outerRing_ = std::make_unique<Circle>(radar_.cx, radar_.cy, radar_.outer);
    middleRing_ = std::make_unique<Circle>(radar_.cx, radar_.cy, radar_.middle);
    innerRing_ = std::make_unique<Circle>(radar_.cx, radar_.cy, radar_.inner);

    // The radar cross: four spokes on the diagonals from the inner to the
    // outer ring.
    if (radarCross_ != 0) {
        const float cx = radar_.cx, cy = radar_.cy;
        const float in = kDiagonal * radar_.inner, out = kDiagonal * radar_.outer;
        // Compiled again on every layout so the spokes follow the new ring radii.
        glNewList(radarCross_, GL_COMPILE);
        layout_->radarColor.apply();
        glBegin(GL_LINES);
        // Each pair of vertices is one spoke. With the centre at (100,100), inner 20 and outer 40,
        // the offsets are 14.1 and 28.3, so the lower-left spoke runs from (85.9,85.9) to
        // (71.7,71.7).
        glVertex2f(cx - in, cy - in);
        glVertex2f(cx - out, cy - out);
        glVertex2f(cx + in, cy + in);
        glVertex2f(cx + out, cy + out);
        glVertex2f(cx - in, cy + in);
        glVertex2f(cx - out, cy + out);
        glVertex2f(cx + in, cy - in);
        glVertex2f(cx + out, cy - out);
        glEnd();
        glEndList();
    }

    if (fuel_) fuel_->setScale(s2_);
    if (energy_) energy_->setScale(s2_);

    // A test font, when set, replaces both fonts so every measurement uses that one font.
    if (testFont_) {
        font_ = smallFont_ = testFont_;
    } else {
        FontSet* fonts = FontSet::getInstance();
        smallFont_ = fonts->getSmallFont();
        // Whether the large font is used depends only on the window size, through largeHudFont.
        font_ = largeHudFont(w_, h_) ? fonts->getLargeFont() : smallFont_;
    }

    // Both ellipses where their boxes are in this window, which needs the
    // font and the pictures above.
    const TargetViewBox view = targetViewBox();
    // The radii are 0.6 of the view box's sides, and the ellipse is centred in the box.
    targetViewEllipse_ = std::make_unique<Ellipse>(0.6f * view.a, 0.6f * view.b, view.x0 + view.a / 2.0f,
                                                   view.y0 + view.b / 2.0f);
    const HudPoint video = commVideoCorner();
    // The centre is kept in a field because shipHudParts reports the video's parts around it.
    commVideoEllipseCentre_ = HudPoint{video.x + 64.0f, video.y + 64.0f};
    commVideoEllipse_ =
        std::make_unique<Ellipse>(76.0f, 76.0f, commVideoEllipseCentre_.x, commVideoEllipseCentre_.y);
    // Recorded last: if anything above throws, laidOut_ is not updated and the next readWindowSize
    // lays out again.
    laidOut_ = size;
}

Cockpit::~Cockpit() {
    // Stops both alarm loops so they do not keep sounding once the cockpit is gone.
    if (radarCross_ != 0) glDeleteLists(radarCross_, 1);
    checkGLError(__LINE__, "Cockpit");
    SoundFactory* audio = SoundFactory::getInstance();
    if (Sound* alert = audio->getMissileAlertSound()) alert->stop();
    if (Sound* eject = audio->getEjectSound()) eject->stop();
}

void Cockpit::draw() {
    if (turretView_)
        drawTurretHud();
    else
        drawShipHud();
}

void Cockpit::setTurretView(bool on, Turret* turret) {
    turretView_ = on;
    turret_ = turret;
}

void Cockpit::setCursorPosition(int x, int y) {
    pointerX_ = x;
    pointerY_ = y;
}

// The shared view cone is reset from the current camera on every call before the sphere test.
bool Cockpit::isInView(Object3d* object) {
    Camera* camera = Camera::getCurrent();
    viewCone_.set(camera->getPosition(), camera->getDirection());
    return viewCone_.containsSphere(object->getPosition(), object->getRadius(), object->getRadiusSquared());
}

// Measuring an empty string gives the font's line height; a null font means the display's font.
float Cockpit::lineHeight(Font* font) const { return static_cast<float>((font ? font : font_)->textHeight("")); }

float Cockpit::textWidth(const char* text, Font* font) const {
    return static_cast<float>((font ? font : font_)->stringWidth(text));
}

// The width of one "n" is the gap kept between text and its neighbours.
float Cockpit::textGap() const { return textWidth("n"); }

void Cockpit::readWindowSize() {
    const LayoutSize size = sizeNow();
    w_ = static_cast<float>(size.width);
    h_ = static_cast<float>(size.height);
    // Lays out only when nothing has been laid out yet or the measured size differs from the last
    // layout.
    if (!laidOut_ || !(*laidOut_ == size)) layOut(size);
}

void Cockpit::beginHud() {
    // Measured every frame, so a resize takes effect on the next draw.
    readWindowSize();
    const WindowSize window{static_cast<int>(w_), static_cast<int>(h_)};
    // Depth is cleared and depth writes are turned off so the scene cannot hide the HUD. Alpha
    // writes are masked out.
    glClear(GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, window.width, window.height);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Pixel coordinates with the origin at the lower left and y growing upward, so 0.9 * h_ is
    // near the top of the window.
    glOrtho(-0.01, w_ + 0.01, 0.0, h_, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

// Pops the two matrices beginHud pushed. The caller turns texturing, culling and lighting back on.
void Cockpit::endHud() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void Cockpit::drawShipHud() {
    if (!detailsOff_ && cockpitObject_) {
        // The cockpit mesh is drawn in world space one unit ahead of the eye, before the HUD
        // projection replaces the scene's matrices.
        cockpitObject_->setPosition(player_->getEyePosition() + player_->getForward() * 1.0f);
        cockpitObject_->setOrientation(player_->getForward(), player_->getUp(), player_->getRight());
        cockpitObject_->draw();
    }

    beginHud();
    drawRadarCross();
    drawCrosshair();
    drawRadar(true);
    drawGauges();
    if (player_->getTarget()) drawTargetBlock();
    drawWeaponsBlock();
    drawShipStatus(player_, 0.29f * w_, 0.15f * h_);
    drawWarnings();
    drawNavIndicator();
    // The moved blocks are planned every frame from the same state that placed the fixed parts
    // drawn above.
    const ShipHudPlan plan = planShipHud();
    // The script's comm menu or the built-in one, then the report.
    drawTexts(plan.commMenu);
    drawTexts(plan.damageReport);
    if (navNameShown_) drawNavigationLine();

    drawTexts(plan.frameRate);

    drawSpeedsAndTime();
    drawTexts(plan.caption);
    if (Settings::instance()->isMouse()) drawHudImageCentred(pointer_.get(), static_cast<float>(pointerX_),
                                                            static_cast<float>(pointerY_));
    drawCommVideo();
    if (player_->getTarget()) drawTargetViewFrame();

    endHud();
    // Drawn after endHud has restored the scene's matrices, with the window size passed in.
    drawTargetView(w_, h_);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    checkGLError(__LINE__, "Cockpit");
}

void Cockpit::drawCrosshair() {
    const CrosshairKind kind = chooseCrosshair(player_->isAllGunsSelected(), turretView_,
                                               player_->isSelectedGunChargeable(),
                                               player_->isSelectedGunUnlimited());
    TransparentImage* image = crosshairs_[kind].get();
    // Centred in the window: a 32-pixel crosshair in an 800x600 window is drawn at (384, 284).
    drawHudImage(image, w_ / 2.0f - static_cast<float>(imageWidth(image)) / 2.0f,
                 h_ / 2.0f - static_cast<float>(imageHeight(image)) / 2.0f);
}

void Cockpit::drawRadarCross() {
    glLineWidth(2.0f * s_);
    if (radarCross_ != 0) glCallList(radarCross_);
    glLineWidth(1.0f);
}

void Cockpit::drawRadar(bool navMark) {
    layout_->radarColor.apply();
    glLineWidth(2.0f * s_);
    outerRing_->draw();
    middleRing_->draw();
    innerRing_->draw();
    glLineWidth(1.0f);
    glColor3f(0.0f, 0.0f, 1.0f);
    glPointSize(2.0f * s_);
    glBegin(GL_POINTS);
    // The per-target callbacks run inside glBegin(GL_POINTS), where GL accepts only vertex-level
    // calls.
    World::instance()->forEachTarget(this);
    glEnd();
    if (navMark) drawRadarNavMark();
    glPointSize(1.0f);
}

void Cockpit::drawGauges() {
    const float cx = radar_.cx, cy = radar_.cy;
    float f = 0.0f;
    // Each gauge is drawn only when gaugeFraction produces a fraction in f. Fuel stands just left
    // of the outer ring and energy just right of it, both centred vertically on the radar.
    if (fuel_ && gaugeFraction(player_->getFuel(), player_->getMaxFuel(), &f)) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        fuel_->drawPartial(cx - radar_.outer - static_cast<float>(fuel_->getWidth()),
                           cy - static_cast<float>(fuel_->getHeight()) / 2.0f, f);
        glDisable(GL_BLEND);
    }
    if (energy_ && gaugeFraction(player_->getEnergyValue(), player_->getMaxEnergyValue(), &f)) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        energy_->drawPartial(cx + radar_.outer, cy - static_cast<float>(energy_->getHeight()) / 2.0f, f);
        glDisable(GL_BLEND);
    }
}

std::vector<HudText> Cockpit::weaponsTexts() {
    const float gy = decoyBlockLine(0.15f * h_);
    const bool allGuns = player_->isAllGunsSelected();
    const std::string gun = player_->getGunName();
    const std::string missile = player_->getMissileName();
    const float decoyWidth = static_cast<float>(imageWidth(decoy_.get()));
    const std::string gunLine = allGuns                               ? std::string("Full Guns")
                                : player_->isSelectedGunUnlimited() ? hudLine("%s", gun.c_str())
                                                                    : hudLine("%s : %d", gun.c_str(),
                                                                              player_->getSelectedGunAmmo());
    const std::string missileLine = hudLine("%d %s", player_->getMissileAmmo(), missile.c_str());
    const std::string decoyLine = hudLine("%d Decoys", player_->getDecoys());
    // At 0.82 of the width, or as far left as its widest line needs.
    const float widest = std::max(
        {textWidth(gunLine.c_str()), textWidth(missileLine.c_str()), decoyWidth + textWidth(decoyLine.c_str())});
    // Never into the target's status display.
    std::vector<HudBox> leftOf;
    if (Targetable* target = player_->getTarget()) leftOf = statusDisplayBoxes(target, w_ - 0.29f * w_, 0.15f * h_);
    // Kept right of the crosshair and of the target's status picture.
    const float gx = rightBlockLeft(widest, leftOf);
    return {{gx, gy, gunLine, hudColor}, {gx, gy - 60.0f, missileLine, hudColor},
            {gx + decoyWidth, gy - 85.0f, decoyLine, hudColor}};
}

HudBox Cockpit::PlacedImage::box() const {
    return HudBox{x, y, x + static_cast<float>(image->getWidth()), y + static_cast<float>(image->getHeight())};
}

std::vector<Cockpit::PlacedImage> Cockpit::weaponsIcons(const HudText& gunLine) {
    // Where the lines put them: the decoy icon left of the decoy line, the
    // gun and missile icons above and below the gun line.
    const float gx = gunLine.x, gy = gunLine.y;
    std::vector<PlacedImage> icons;
    auto add = [&icons](ScreenImage* image, float x, float y) {
        if (image) icons.push_back(PlacedImage{image, x, y});
    };
    add(decoy_.get(), gx, gy - 90.0f);
    if (!detailsOff_) {
        // The full-guns picture replaces the group icon when all guns are selected. Either one may
        // be null, and add then skips it.
        add(player_->isAllGunsSelected() ? fullGuns_.get() : player_->getGunGroupIcon(), gx, gy + 20.0f);
        add(player_->getMissileIcon(), gx, gy - 40.0f);
    }
    return icons;
}

std::vector<HudBox> Cockpit::weaponsIconBoxes() {
    std::vector<HudBox> boxes;
    // Built from the gun line that weaponsTexts produces, so these boxes match the icons that
    // drawWeaponsBlock draws.
    for (const PlacedImage& icon : weaponsIcons(weaponsTexts().front())) boxes.push_back(icon.box());
    return boxes;
}

void Cockpit::drawWeaponsBlock() {
    const std::vector<HudText> lines = weaponsTexts();
    drawTexts(lines);
    for (const PlacedImage& icon : weaponsIcons(lines.front())) drawHudImage(icon.image, icon.x, icon.y);
}

void Cockpit::drawWarnings() {
    Mission* mission = Mission::getInstance();
    if (mission && mission->canAutopilot()) drawHudImageCentred(autopilotImage_.get(), 0.5f * w_, 0.75f * h_);
    if (player_->isBadlyDamaged()) drawHudImageCentred(ejectImage_.get(), 0.5f * w_, 0.75f * h_ + 40.0f);
    if (player_->isMissileIncoming()) {
        drawHudImageCentred(lockImage_.get(), 0.12f * w_, 0.55f * h_);
        drawHudImageCentred(lockImage_.get(), 0.88f * w_, 0.55f * h_);
    }
}

void Cockpit::updateWarningSounds() {
    // A lost ship has had its alarms stopped; they stay off.
    const bool alive = !player_->isDead();
    SoundFactory* audio = SoundFactory::getInstance();
    keepWarning(audio->getEjectSound(), alive && player_->isBadlyDamaged());
    keepWarning(audio->getMissileAlertSound(), alive && player_->isMissileIncoming());
}

std::vector<HudText> Cockpit::navigationTexts() {
    Mission* mission = Mission::getInstance();
    const std::string name = mission ? mission->getNextNavName() : std::string();
    const float indent = textWidth("W");
    const float lh = lineHeight();
    // Never left of the target block's column, nor into the speaker's name
    // where a short window puts it on these rows.
    const HudBox rows = boxAround({textLineBox(0.0f, h_ / 2.0f, 0.0f, lh), textLineBox(0.0f, h_ / 2.0f - lh, 0.0f, lh)});
    std::vector<HudBox> leftOf;
    if (RadioMessages::get()->getVideo())
        for (const HudBox& label : textBoxes(speakerTexts(commVideoCorner(), Color())))
            if (label.bottom < rows.top && rows.bottom < label.top) leftOf.push_back(label);
    // Never left of 0.71 of the width, whatever rightBlockLeft allows.
    const float gx = std::max(rightBlockLeft(std::max(textWidth("Nav Selected"), indent + textWidth(name.c_str())),
                                             leftOf),
                              0.71f * w_);
    return {{gx, h_ / 2.0f, "Nav Selected", hudColor}, {gx + indent, h_ / 2.0f - lineHeight(), name, COLOR_GREEN}};
}

float Cockpit::rightBlockLeft(float widest, const std::vector<HudBox>& leftOf) {
    // Never past the crosshair or what stands left of it: a longer line is
    // cut at the window's edge.
    float leftmost = crosshairBox().right + textGap();
    for (const HudBox& box : leftOf) leftmost = std::max(leftmost, box.right + (box.text ? textGap() : kHudPictureGap));
    // Obstacles can push the left edge no further than 0.82 of the width. With w_ 1000, leftmost
    // 850 and an edge-fitted 700, the block starts at 820.
    return std::max(blockLeftOfRightEdge(0.82f * w_, widest, w_), std::min(0.82f * w_, leftmost));
}

void Cockpit::drawNavigationLine() { drawTexts(navigationTexts()); }

std::vector<HudText> Cockpit::frameRateTexts(Font* font) {
    if (!frameRateShown_) return {};
    return {{w_ / 64.0f, 0.8f * h_, hudLine("%d frames per second", Timer::fps()), hudColor, font}};
}

std::vector<HudText> Cockpit::debugTexts(Font* font) {
    Mission* mission = Mission::getInstance();
    const std::string debug = mission ? mission->getDebugText() : std::string();
    if (debug.empty()) return {};
    return {insideWindow({w_ / 3.0f, 0.8f * h_, debug, hudColor, font})};
}

std::vector<HudText> Cockpit::speedAndTimeTexts() {
    const float wv = textWidth("Vel:999");
    const float wq = textWidth("Q");
    const float wt = textWidth("Time 0:00:00");
    const float y = 0.9f * h_ - wq / 2.0f;
    Mission* mission = Mission::getInstance();
    // Without a mission the start is taken as now, so the clock reads zero.
    const uint32_t start = mission ? mission->getStartTime() : Timer::now();
    return {
        {0.4f * w_ - wv / 2.0f, y, hudLine("Set:%3.f", player_->getDesiredSpeed() * inverseDistanceFactor), hudColor},
        {0.6f * w_ - wv / 2.0f, y, hudLine("Vel:%3.f", player_->getSpeed() * inverseDistanceFactor), hudColor},
        {0.5f * w_ - wt / 2.0f, lineBelowTop(y + 32.0f, lineHeight(), h_), missionTimeText(Timer::now() - start),
         hudColor},
    };
}

std::vector<HudBox> Cockpit::speedDisplayBoxes() {
    // Set, Vel and the time at the widths that centre them, whatever they
    // read this frame.
    const std::vector<HudText> lines = speedAndTimeTexts();
    // Fixed sample strings keep the boxes the same width whatever digits are shown.
    const float widths[] = {textWidth("Vel:999"), textWidth("Vel:999"), textWidth("Time 0:00:00")};
    std::vector<HudBox> boxes;
    for (size_t i = 0; i < lines.size(); ++i)
        boxes.push_back(textLineBox(lines[i].x, lines[i].y, widths[i], lineHeight()));
    for (const PlacedImage& oval : speedOvals()) boxes.push_back(oval.box());
    return boxes;
}

std::vector<Cockpit::PlacedImage> Cockpit::speedOvals() const {
    if (detailsOff_ || !oval_) return {};
    const float ow = static_cast<float>(oval_->getWidth());
    const float oh = static_cast<float>(oval_->getHeight());
    // The third oval, under the time, sits a quarter of its height higher than the two speed
    // ovals.
    return {{oval_.get(), 0.6f * w_ - ow / 2.0f, 0.9f * h_ - oh / 2.0f},
            {oval_.get(), 0.4f * w_ - ow / 2.0f, 0.9f * h_ - oh / 2.0f},
            {oval_.get(), 0.5f * w_ - ow / 2.0f, 0.9f * h_ - oh / 4.0f}};
}

void Cockpit::drawSpeedsAndTime() {
    drawTexts(speedAndTimeTexts());
    for (const PlacedImage& oval : speedOvals()) drawHudImage(oval.image, oval.x, oval.y, true);
}

HudText Cockpit::insideWindow(HudText line) const { return fittedTo(std::move(line), w_ - kWindowEdge); }

HudText Cockpit::fittedTo(HudText line, float right, float* width) const {
    // The line is clamped to start at or after the left margin and to end before the right margin.
    line.x = std::max(line.x, kWindowEdge);
    right = std::min(right, w_ - kWindowEdge);
    float shown = textWidth(line.text.c_str(), line.font);
    // For example, at x 700 with right 790, a 120-pixel line ends at 820, past its room. It
    // switches to the small font, and fittingLength cuts it to what fits in 90 pixels.
    if (line.x + shown > right) {
        // Longer than its room: in the small font, cut where even that is
        // too long.
        line.font = smallFont_;
        line.text.resize(fittingLength(line.text, right - line.x, [this](const std::string& text) {
            return textWidth(text.c_str(), smallFont_);
        }));
        shown = textWidth(line.text.c_str(), line.font);
    }
    // width receives the width as shown, after any cut.
    if (width) *width = shown;
    return line;
}

// Only boxes that start right of the line and overlap its row vertically limit it. Each one limits
// it to its left edge less a text gap or a picture gap.
HudText Cockpit::cutBefore(HudText line, const std::vector<HudBox>& boxes) const {
    line = insideWindow(std::move(line));
    const HudBox at = textLineBox(line.x, line.y, textWidth(line.text.c_str(), line.font), lineHeight(line.font));
    float right = w_ - kWindowEdge;
    for (const HudBox& box : boxes)
        if (box.left > line.x && box.bottom < at.top && at.bottom < box.top)
            right = std::min(right, box.left - (box.text ? textGap() : kHudPictureGap));
    return fittedTo(std::move(line), right);
}

void Cockpit::drawTexts(const std::vector<HudText>& texts) {
    for (const HudText& line : texts) {
        // Every line is fitted again at draw time, so even a planned block cannot cross the
        // window's edge.
        const HudText t = insideWindow(line);
        t.color.apply();
        (t.font ? t.font : font_)->drawString(t.x, t.y, t.text.c_str());
    }
}

std::vector<HudBox> Cockpit::textBoxes(const std::vector<HudText>& texts) const {
    std::vector<HudBox> boxes;
    boxes.reserve(texts.size());
    for (const HudText& line : texts) {
        float width = 0.0f;
        const HudText t = fittedTo(line, w_ - kWindowEdge, &width);
        // A line cut down to nothing gives no box.
        if (!t.text.empty()) boxes.push_back(textLineBox(t.x, t.y, width, lineHeight(t.font)));
    }
    return boxes;
}

// Collects everything the moved blocks must avoid: the overlay, the comm video, the target view,
// the speeds, both status pictures, and the right column's texts and icons.
std::vector<HudBox> Cockpit::fixedParts() {
    std::vector<HudBox> parts;
    TextOverlay* overlay = TextOverlay::getInstance();
    if (overlay->isEnabled()) {
        const std::vector<HudBox> boxes = overlay->boxes(w_, h_);
        parts.insert(parts.end(), boxes.begin(), boxes.end());
    }
    const std::vector<HudBox> video = commVideoBoxes();
    parts.insert(parts.end(), video.begin(), video.end());
    if (player_->getTarget()) parts.push_back(targetViewReach());
    const std::vector<HudBox> speeds = speedDisplayBoxes();
    parts.insert(parts.end(), speeds.begin(), speeds.end());
    const std::vector<HudBox> status = statusDisplayBoxes(player_, 0.29f * w_, 0.15f * h_);
    parts.insert(parts.end(), status.begin(), status.end());
    // The blocks at the right: the target's, the navigation line and the
    // weapons block with its icons.
    std::vector<HudBox> right;
    if (Targetable* target = player_->getTarget()) {
        right = textBoxes(targetTexts(target));
        const std::vector<HudBox> targetStatus = statusDisplayBoxes(target, w_ - 0.29f * w_, 0.15f * h_);
        right.insert(right.end(), targetStatus.begin(), targetStatus.end());
    }
    const std::vector<HudBox> rightBlocks = rightBlockBoxes();
    right.insert(right.end(), rightBlocks.begin(), rightBlocks.end());
    parts.insert(parts.end(), right.begin(), right.end());
    return parts;
}

std::vector<HudBox> Cockpit::rightBlockBoxes() {
    std::vector<HudBox> boxes;
    if (navNameShown_) boxes = textBoxes(navigationTexts());
    const std::vector<HudBox> weapons = textBoxes(weaponsTexts());
    boxes.insert(boxes.end(), weapons.begin(), weapons.end());
    const std::vector<HudBox> icons = weaponsIconBoxes();
    boxes.insert(boxes.end(), icons.begin(), icons.end());
    return boxes;
}

std::vector<HudBox> Cockpit::statusDisplayBoxes(Targetable* object, float x, float y) const {
    ScreenImage* image = object->getImage();
    if (!image) return {};
    // The picture with its two bars on either side.
    const float bars = 24.0f * s_;
    const float iw = static_cast<float>(image->getWidthAt(s_)) / 2.0f + bars;
    const float ih = static_cast<float>(image->getHeightAt(s_)) / 2.0f + bars;
    return {HudBox{x - iw, y - ih, x + iw, y + ih}};
}

HudBox Cockpit::crosshairBox() {
    TransparentImage* crosshair = crosshairs_[chooseCrosshair(player_->isAllGunsSelected(), turretView_,
                                                              player_->isSelectedGunChargeable(),
                                                              player_->isSelectedGunUnlimited())]
                                      .get();
    const float cw = static_cast<float>(imageWidth(crosshair)), ch = static_cast<float>(imageHeight(crosshair));
    // Uses the picture for the current weapon selection, so the box changes whenever the crosshair
    // picture does.
    return HudBox{w_ / 2.0f - cw / 2.0f, h_ / 2.0f - ch / 2.0f, w_ / 2.0f + cw / 2.0f, h_ / 2.0f + ch / 2.0f};
}

std::optional<HudPoint> Cockpit::placeMovedText(const std::vector<HudBox>& lines, std::vector<HudBox> keepApart,
                                                const HudBox* ownSide, const BlockGaps& gaps) {
    const HudBox window{0.0f, 0.0f, w_, h_};
    const HudBox crosshair = crosshairBox();
    // The same search as a frame before gives the same place: looked up.
    std::vector<float> key{w_, h_, gaps.beside, gaps.between, ownSide ? 1.0f : 0.0f};
    key.reserve(key.size() + 5 * (lines.size() + keepApart.size() + 2));
    auto add = [&key](const HudBox& box) {
        key.insert(key.end(), {box.left, box.bottom, box.right, box.top, box.text ? 1.0f : 0.0f});
    };
    add(crosshair);
    if (ownSide) add(*ownSide);
    for (const HudBox& line : lines) add(line);
    // The -1 marker separates the lines from the boxes to avoid, so the same boxes split
    // differently give different keys.
    key.push_back(-1.0f);
    for (const HudBox& box : keepApart) add(box);
    if (const std::optional<HudPoint>* known = placements_.find(key)) return *known;

    std::optional<HudPoint> at;
    // Three searches: within the own side, its column first; then anywhere in the window clear of
    // the crosshair as well; and last anywhere, where only the crosshair may be overlapped.
    if (ownSide) at = clearPlaceOfBlock(lines, keepApart, *ownSide, gaps, BlockOrder::OwnColumnFirst);
    if (!at) {
        keepApart.push_back(crosshair);
        at = clearPlaceOfBlock(lines, keepApart, window, gaps, BlockOrder::Nearest);
        keepApart.pop_back();
    }
    if (!at) at = clearPlaceOfBlock(lines, keepApart, window, gaps, BlockOrder::Nearest);
    // A failure is cached too, so a block with no place is not searched again for the same input.
    placements_.keep(std::move(key), at);
    return at;
}

std::optional<std::vector<HudText>> Cockpit::placedIn(std::vector<HudText> texts, const std::vector<HudBox>& keepApart,
                                                      const HudBox* ownSide, Font* font, float right,
                                                      Spacing spacing) {
    // Placed as they will be drawn: inside their room where they stand.
    if (ownSide) right = std::min(right, ownSide->right);
    for (HudText& t : texts) t = fittedTo(t, right);
    // A character from text beside it; from text above and below it a line
    // of its own, or where it must, 2 pixels.
    const BlockGaps gaps{textGap(), spacing == Spacing::LineApart ? lineHeight(font) : kHudPictureGap};
    const std::optional<HudPoint> at = placeMovedText(textBoxes(texts), keepApart, ownSide, gaps);
    if (!at) return std::nullopt;
    // The point found is an offset added to every line's coordinates.
    for (HudText& t : texts) t.x += at->x, t.y += at->y;
    return texts;
}

std::vector<Font*> Cockpit::blockFonts() const {
    // The display's font first, so that every block with room in it looks
    // as it always has; the small one only where that has none.
    std::vector<Font*> fonts{font_};
    if (smallFont_ != font_) fonts.push_back(smallFont_);
    return fonts;
}

std::optional<std::vector<HudText>> Cockpit::placeBlock(const std::function<std::vector<HudText>(Font*)>& textsIn,
                                                        const std::vector<HudBox>& keepApart, const HudBox* ownSide,
                                                        Spacing spacing, const std::function<float(Font*)>& rightIn) {
    // The first font that finds a place wins; if neither font does, the answer is nullopt.
    for (Font* font : blockFonts())
        if (auto placed = placedIn(textsIn(font), keepApart, ownSide, font, rightIn ? rightIn(font) : w_, spacing))
            return placed;
    return std::nullopt;
}

const std::optional<HudPoint>* Cockpit::Placements::find(const std::vector<float>& key) const {
    for (const Known& known : known_)
        if (known.key == key) return &known.at;
    return nullptr;
}

void Cockpit::Placements::keep(std::vector<float> key, const std::optional<HudPoint>& at) {
    // Holds up to kKept entries. Once the list is full, each keep overwrites the entry at next_
    // and advances next_ round the list.
    if (known_.size() < kKept) {
        known_.push_back(Known{std::move(key), at});
    } else {
        known_[next_] = Known{std::move(key), at};
        next_ = (next_ + 1) % kKept;
    }
}

void Cockpit::keepApartFrom(std::vector<HudBox>& keepApart, const std::vector<HudText>& texts) const {
    const std::vector<HudBox> boxes = textBoxes(texts);
    keepApart.insert(keepApart.end(), boxes.begin(), boxes.end());
}

Cockpit::ShipHudPlan Cockpit::planShipHud() {
    // Measured once for every moved block.
    const std::vector<HudBox> fixed = fixedParts();
    ShipHudPlan plan = planMovedBlocks(fixed);
    // The frame-rate line and the debug line last, clear of all of them;
    // each waits where it has no clear place.
    std::vector<HudBox> keepApart = fixed;
    // The blocks already placed become obstacles for the frame-rate and debug lines.
    for (const std::vector<HudText>* block : {&plan.caption, &plan.commMenu, &plan.damageReport})
        keepApartFrom(keepApart, *block);
    const HudBox side = ownSide();
    if (const auto rate = placeBlock([this](Font* font) { return frameRateTexts(font); }, keepApart, &side,
                                     Spacing::LineApart)) {
        plan.frameRate = *rate;
        keepApartFrom(keepApart, plan.frameRate);
    }
    // The debug lines are appended to the frame-rate block and drawn with it.
    if (const auto debug =
            placeBlock([this](Font* font) { return debugTexts(font); }, keepApart, nullptr, Spacing::LineApart))
        plan.frameRate.insert(plan.frameRate.end(), debug->begin(), debug->end());
    return plan;
}

Cockpit::ShipHudPlan Cockpit::planMovedBlocks(const std::vector<HudBox>& fixed) {
    ShipHudPlan plan;
    const CaptionLines caption = captionLines();
    bool menuClear = true;
    // With no caption only the left blocks are placed.
    if (caption.all.empty()) {
        placeLeftBlocks(fixed, {}, &plan.commMenu, &plan.damageReport, &menuClear);
        return plan;
    }
    const std::optional<std::vector<HudText>> whole = caption.whole ? placedCaption(fixed) : std::nullopt;
    if (!whole) {
        // More than any clear place holds: the comm menu and the report
        // first, then as many of the caption's first lines as have a clear
        // place around them (at its own place where not even one has).
        placeLeftBlocks(fixed, {}, &plan.commMenu, &plan.damageReport, &menuClear);
        std::vector<HudBox> keepApart = fixed;
        keepApartFrom(keepApart, plan.commMenu);
        keepApartFrom(keepApart, plan.damageReport);
        const std::optional<std::vector<HudText>> first = mostOfCaption(keepApart);
        plan.caption = first ? *first : caption.shown;
        return plan;
    }
    plan.caption = *whole;
    placeLeftBlocks(fixed, plan.caption, &plan.commMenu, &plan.damageReport, &menuClear);
    // menuClear stays true when the menu found a clear place even with the caption placed first;
    // then that plan stands.
    if (menuClear) return plan;
    // The caption took the room the comm menu had. The player opened the
    // menu to give an order: it goes first and the caption keeps clear of
    // it, where both then have a clear place.
    ShipHudPlan menuFirst;
    placeLeftBlocks(fixed, {}, &menuFirst.commMenu, &menuFirst.damageReport, &menuClear);
    // If the menu has no clear place even without the caption, the caption-first plan is kept.
    if (!menuClear) return plan;
    std::vector<HudBox> keepApart = fixed;
    keepApartFrom(keepApart, menuFirst.commMenu);
    keepApartFrom(keepApart, menuFirst.damageReport);
    const std::optional<std::vector<HudText>> around = placedCaption(keepApart);
    // If the caption cannot fit around the menu, the caption-first plan is kept.
    if (!around) return plan;
    menuFirst.caption = *around;
    return menuFirst;
}

std::vector<Cockpit::Part> Cockpit::shipHudParts() {
    readWindowSize();
    const ShipHudPlan plan = planShipHud();
    std::vector<Part> parts;
    auto texts = [&](const char* name, const std::vector<HudText>& lines) {
        // A part counts as small when its first line uses the small font and that font differs
        // from the display font.
        const bool small = !lines.empty() && lines.front().font == smallFont_ && smallFont_ != font_;
        parts.push_back(Part{name, textBoxes(lines), small});
    };
    const std::vector<HudText> speeds = speedAndTimeTexts();
    // The indices follow the order of speedAndTimeTexts: set speed, velocity, time.
    texts("set speed", {speeds[0]});
    texts("speed", {speeds[1]});
    texts("time", {speeds[2]});
    if (navNameShown_) texts("navigation", navigationTexts());
    texts("weapons", weaponsTexts());
    parts.push_back(Part{"weapon icons", weaponsIconBoxes()});
    texts("frame rate", plan.frameRate);
    texts("caption", plan.caption);
    texts("comm menu", plan.commMenu);
    if (!plan.damageReport.empty()) texts("damage report", plan.damageReport);
    parts.push_back(Part{"status", statusDisplayBoxes(player_, 0.29f * w_, 0.15f * h_)});
    if (Targetable* target = player_->getTarget()) {
        texts("target", targetTexts(target));
        parts.push_back(Part{"target status", statusDisplayBoxes(target, w_ - 0.29f * w_, 0.15f * h_)});
        parts.push_back(Part{"target view", {targetViewReach()}});
    }
    if (RadioMessages::get()->getVideo()) {
        // The box, its brackets, the two boxes that hold its ellipse and
        // its decorations, each as it is.
        const HudPoint corner = commVideoCorner();
        parts.push_back(Part{"video", commVideoParts(corner, commVideoEllipseCentre_)});
        texts("speaker", speakerTexts(corner, Color()));
    }
    TextOverlay* overlay = TextOverlay::getInstance();
    if (overlay->isEnabled()) {
        const std::vector<HudBox> boxes = overlay->boxes(w_, h_);
        // The overlay's first box is reported as the band and the rest as its messages.
        parts.push_back(Part{"band", {boxes.front()}});
        parts.push_back(Part{"messages", {boxes.begin() + 1, boxes.end()}});
    }
    parts.push_back(Part{"crosshair", {crosshairBox()}});
    return parts;
}

HudBox Cockpit::ownSide() {
    // Left of the crosshair's picture, inside the window.
    TransparentImage* crosshair = crosshairs_[CROSSHAIR_ALL_GUNS].get();
    return HudBox{0.0f, 0.0f, w_ / 2.0f - static_cast<float>(imageWidth(crosshair)) / 2.0f, h_};
}

bool Cockpit::placeLeftBlocks(const std::vector<HudBox>& fixed, const std::vector<HudText>& caption,
                              std::vector<HudText>* commMenu, std::vector<HudText>* damageReport,
                              bool* menuClear) {
    // The outputs are cleared first, so callers get empty blocks when nothing is shown.
    if (menuClear) *menuClear = true;
    commMenu->clear();
    damageReport->clear();
    const bool menuShown = !shownCommMenuTexts().empty();
    // Nothing to place counts as success.
    if (!menuShown && !damageReportShown_) return true;

    std::vector<HudBox> keepApart = fixed;
    keepApartFrom(keepApart, caption);
    const HudBox side = ownSide();

    if (menuShown) {
        // Its lines as long as its side allows; where that leaves it no
        // clear place, as long as the built-in menu's own texts are (a name
        // or a script's text cut there).
        auto textsIn = [this](Font* font) { return shownCommMenuTexts(font); };
        auto column = [this](Font* font) { return commMenuColumnRight(font); };
        // Four tries, from loosest to tightest: line spacing within the side; line spacing limited
        // to the menu's column; 2-pixel spacing; and 2-pixel spacing within the column.
        auto menu = placeBlock(textsIn, keepApart, &side, Spacing::LineApart);
        if (!menu) menu = placeBlock(textsIn, keepApart, &side, Spacing::LineApart, column);
        // Where a line's gap leaves it no room, 2 pixels.
        if (!menu) menu = placeBlock(textsIn, keepApart, &side, Spacing::Tight);
        if (!menu) menu = placeBlock(textsIn, keepApart, &side, Spacing::Tight, column);
        // The player opened it to give an order: with no clear place it
        // stays at its own, its lines cut to that column.
        if (menu) {
            *commMenu = *menu;
        } else {
            for (const HudText& line : shownCommMenuTexts()) commMenu->push_back(fittedTo(line, column(nullptr)));
        }
        // Reports whether the menu found a clear place; planMovedBlocks uses this to try again
        // with the menu first.
        if (menuClear) *menuClear = menu.has_value();
        // The menu, whether placed or left at its own spot, becomes an obstacle for the report.
        keepApartFrom(keepApart, *commMenu);
    }
    if (!damageReportShown_) return true;
    const auto report =
        placeBlock([this](Font* font) { return damageReportTexts(font); }, keepApart, &side, Spacing::LineApart);
    // Without a clear place the report waits: it would hide, or be hidden
    // by, the menu, the messages or the caption, each of which the player
    // must read now.
    if (!report) return false;
    *damageReport = *report;
    return true;
}

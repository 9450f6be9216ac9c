#include "cockpit/Cockpit.h"

#include <GL/glew.h>

#include <algorithm>
#include <iostream>

#include "audio/SoundFactory.h"
#include "world/Camera.h"
#include "cockpit/CommMenu.h"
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

Cockpit::Cockpit(ship* player) : player_(player), viewCone_(640.0f, 480.0f, 45.0f), layout_(nullptr) {
    layout_ = player_->getHudLayout();
    hudColor = layout_->textColor;

    Settings* settings = Settings::instance();
    const DisplayMode mode = settings->getShownMode();
    const HudScale scale = hudScale(mode.width, mode.height);
    s_ = scale.s;
    s2_ = scale.s2;
    detailsOff_ = !settings->isCockpitDetails();

    const WindowSize window = currentWindowSize();
    w_ = static_cast<float>(window.width);
    h_ = static_cast<float>(window.height);
    radar_ = radarRings(w_, h_, s_);
    outerRing_ = std::make_unique<Circle>(radar_.cx, radar_.cy, radar_.outer);
    middleRing_ = std::make_unique<Circle>(radar_.cx, radar_.cy, radar_.middle);
    innerRing_ = std::make_unique<Circle>(radar_.cx, radar_.cy, radar_.inner);
    autopilotImage_.setFile(layout_->autopilot);
    ejectImage_.setFile(layout_->eject);
    lockImage_.setFile(layout_->lock);

    // The radar cross: four spokes on the diagonals from the inner to the
    // outer ring. A failed allocation answers 0 and is not retried.
    radarCross_ = glGenLists(1);
    if (radarCross_ == 0) {
        std::cout << "Display list error" << std::endl;
    } else {
        const float cx = radar_.cx, cy = radar_.cy;
        const float in = kDiagonal * radar_.inner, out = kDiagonal * radar_.outer;
        glNewList(radarCross_, GL_COMPILE);
        layout_->radarColor.apply();
        glBegin(GL_LINES);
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

    try {
        arrow_ = loadHudImage("greenarrow.png");
        lead_ = loadHudImage("ittsarrow.png");
        navIndicator_ = loadHudImage("navindicator.png");
        decoy_ = loadHudImage("decoy2d.png");
        for (int kind = 0; kind < 4; ++kind) crosshairs_[kind] = loadHudImage(CROSSHAIR_FILES[kind]);

        leftDecoration_ = loadHudImage(layout_->leftdecoration);
        rightDecoration_ = loadHudImage(layout_->rightdecoration);
        fuel_ = loadHudImage(layout_->fuel);
        energy_ = loadHudImage(layout_->energy);
        if (fuel_) fuel_->setScale(s2_);
        if (energy_) energy_->setScale(s2_);

        if (settings->isMouse()) pointer_ = loadHudImage("cursor.bmp", kBlack);
        if (!detailsOff_) oval_ = loadHudImage(layout_->oval, kBlack);

        FontSet* fonts = FontSet::getInstance();
        font_ = largeHudFont(w_, h_) ? fonts->getLargeFont() : fonts->getSmallFont();

        if (!detailsOff_) {
            // The mesh belongs to the mesh registry.
            cockpitObject_ = std::make_unique<Object3d>(new Mesh(player_->getCockpitMeshFile(), false));
            fullGuns_ = loadHudImage("fullguns2d.bmp", kMagenta);
        }
    } catch (...) {
        if (radarCross_ != 0) glDeleteLists(radarCross_, 1);
        throw;
    }

    // Both ellipses where their boxes are in this window, which needs the
    // font and the pictures above.
    const TargetViewBox view = targetViewBox();
    targetViewEllipse_ = std::make_unique<Ellipse>(0.6f * view.a, 0.6f * view.b, view.x0 + view.a / 2.0f,
                                                   view.y0 + view.b / 2.0f);
    const HudPoint video = commVideoCorner();
    commVideoEllipseCentre_ = HudPoint{video.x + 64.0f, video.y + 64.0f};
    commVideoEllipse_ =
        std::make_unique<Ellipse>(76.0f, 76.0f, commVideoEllipseCentre_.x, commVideoEllipseCentre_.y);
    checkGLError(__LINE__, "Cockpit");
}

Cockpit::~Cockpit() {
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

bool Cockpit::isInView(Object3d* object) {
    Camera* camera = Camera::getCurrent();
    viewCone_.set(camera->getPosition(), camera->getDirection());
    return viewCone_.containsSphere(object->getPosition(), object->getRadius(), object->getRadiusSquared());
}

float Cockpit::lineHeight() const { return static_cast<float>(font_->textHeight("")); }

float Cockpit::textWidth(const char* text) const { return static_cast<float>(font_->stringWidth(text)); }

float Cockpit::textGap() const { return textWidth("n"); }

void Cockpit::beginHud() {
    const WindowSize window = currentWindowSize();
    w_ = static_cast<float>(window.width);
    h_ = static_cast<float>(window.height);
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
    glOrtho(-0.01, w_ + 0.01, 0.0, h_, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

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
    const HudPoint captionAt = placeCaption();
    HudPoint commMenuAt, damageReportAt;
    placeLeftBlocks(captionAt, &commMenuAt, &damageReportAt);
    if (CommMenu::getInstance()->isOverridden())
        drawScriptCommMenu(commMenuAt);
    else if (commMenuShown_)
        drawCommMenu(commMenuAt);
    if (damageReportShown_) drawDamageReport(damageReportAt);
    if (navNameShown_) drawNavigationLine();

    hudColor.apply();
    if (frameRateShown_) font_->printf(w_ / 64.0f, 0.8f * h_, "%d frames per second", Timer::fps());
    Mission* mission = Mission::getInstance();
    const std::string debug = mission ? mission->getDebugText() : std::string();
    if (!debug.empty()) font_->drawString(w_ / 3.0f, 0.8f * h_, debug.c_str());

    drawSpeedsAndTime();
    drawRadioCaption(0.4f * w_ - 64.0f, captionAt);
    if (Settings::instance()->isMouse()) drawHudImageCentred(pointer_.get(), static_cast<float>(pointerX_),
                                                            static_cast<float>(pointerY_));
    drawCommVideo();
    if (player_->getTarget()) drawTargetViewFrame();

    endHud();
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
    World::instance()->forEachTarget(this);
    glEnd();
    if (navMark) drawRadarNavMark();
    glPointSize(1.0f);
}

void Cockpit::drawGauges() {
    const float cx = radar_.cx, cy = radar_.cy;
    float f = 0.0f;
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

void Cockpit::drawWeaponsBlock() {
    const float gy = decoyBlockLine(0.15f * h_);
    const bool allGuns = player_->isAllGunsSelected();
    const std::string gun = player_->getGunName();
    const std::string missile = player_->getMissileName();
    const float decoyWidth = static_cast<float>(imageWidth(decoy_.get()));
    // At 0.82 of the width, or as far left as its widest line needs.
    const std::string gunLine = allGuns                               ? std::string("Full Guns")
                                : player_->isSelectedGunUnlimited() ? gun
                                                                    : hudLine("%s : %d", gun.c_str(),
                                                                              player_->getSelectedGunAmmo());
    const float widest = std::max({textWidth(gunLine.c_str()),
                                   textWidth(hudLine("%d %s", player_->getMissileAmmo(), missile.c_str()).c_str()),
                                   decoyWidth + textWidth(hudLine("%d Decoys", player_->getDecoys()).c_str())});
    const float gx = blockLeftOfRightEdge(0.82f * w_, widest, w_);
    hudColor.apply();
    if (allGuns)
        font_->drawString(gx, gy, "Full Guns");
    else if (player_->isSelectedGunUnlimited())
        font_->printf(gx, gy, "%s", gun.c_str());
    else
        font_->printf(gx, gy, "%s : %d", gun.c_str(), player_->getSelectedGunAmmo());
    font_->printf(gx, gy - 60.0f, "%d %s", player_->getMissileAmmo(), missile.c_str());
    font_->printf(gx + decoyWidth, gy - 85.0f, "%d Decoys", player_->getDecoys());
    drawHudImage(decoy_.get(), gx, gy - 90.0f);
    if (!detailsOff_) {
        ScreenImage* gunIcon = allGuns ? fullGuns_.get() : player_->getGunGroupIcon();
        drawHudImage(gunIcon, gx, gy + 20.0f);
        drawHudImage(player_->getMissileIcon(), gx, gy - 40.0f);
    }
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

void Cockpit::drawNavigationLine() {
    Mission* mission = Mission::getInstance();
    const std::string name = mission ? mission->getNextNavName() : std::string();
    const float indent = textWidth("W");
    const float gx = blockLeftOfRightEdge(0.82f * w_, std::max(textWidth("Nav Selected"), indent + textWidth(name.c_str())),
                                          w_);
    hudColor.apply();
    font_->drawString(gx, h_ / 2.0f, "Nav Selected");
    glColor3f(0.0f, 1.0f, 0.0f);
    font_->drawString(gx + indent, h_ / 2.0f - lineHeight(), name.c_str());
}

std::vector<HudText> Cockpit::speedAndTimeTexts() {
    const float wv = textWidth("Vel:999");
    const float wq = textWidth("Q");
    const float wt = textWidth("Time 0:00:00");
    const float y = 0.9f * h_ - wq / 2.0f;
    Mission* mission = Mission::getInstance();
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
    const float widths[] = {textWidth("Vel:999"), textWidth("Vel:999"), textWidth("Time 0:00:00")};
    std::vector<HudBox> boxes;
    for (size_t i = 0; i < lines.size(); ++i)
        boxes.push_back(textLineBox(lines[i].x, lines[i].y, widths[i], lineHeight()));
    if (!detailsOff_ && oval_) {
        const float ow = static_cast<float>(oval_->getWidth());
        const float oh = static_cast<float>(oval_->getHeight());
        for (float x : {0.4f * w_, 0.6f * w_})
            boxes.push_back(HudBox{x - ow / 2.0f, 0.9f * h_ - oh / 2.0f, x + ow / 2.0f, 0.9f * h_ + oh / 2.0f});
        boxes.push_back(HudBox{0.5f * w_ - ow / 2.0f, 0.9f * h_ - oh / 4.0f, 0.5f * w_ + ow / 2.0f,
                               0.9f * h_ + 0.75f * oh});
    }
    return boxes;
}

void Cockpit::drawSpeedsAndTime() {
    drawTexts(speedAndTimeTexts());
    if (!detailsOff_ && oval_) {
        const float ow = static_cast<float>(oval_->getWidth());
        const float oh = static_cast<float>(oval_->getHeight());
        drawHudImage(oval_.get(), 0.6f * w_ - ow / 2.0f, 0.9f * h_ - oh / 2.0f, true);
        drawHudImage(oval_.get(), 0.4f * w_ - ow / 2.0f, 0.9f * h_ - oh / 2.0f, true);
        drawHudImage(oval_.get(), 0.5f * w_ - ow / 2.0f, 0.9f * h_ - oh / 4.0f, true);
    }
}

void Cockpit::drawTexts(const std::vector<HudText>& texts, HudPoint offset) {
    for (const HudText& t : texts) {
        t.color.apply();
        font_->drawString(t.x + offset.x, t.y + offset.y, t.text.c_str());
    }
}

std::vector<HudBox> Cockpit::textBoxes(const std::vector<HudText>& texts, HudPoint offset) const {
    std::vector<HudBox> boxes;
    const float lh = lineHeight();
    for (const HudText& t : texts)
        if (!t.text.empty())
            boxes.push_back(textLineBox(t.x + offset.x, t.y + offset.y, textWidth(t.text.c_str()), lh));
    return boxes;
}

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
    const float lh = lineHeight();
    if (frameRateShown_) parts.push_back(textLineBox(w_ / 64.0f, 0.8f * h_, textWidth("999 frames per second"), lh));
    Mission* mission = Mission::getInstance();
    const std::string debug = mission ? mission->getDebugText() : std::string();
    if (!debug.empty()) parts.push_back(textLineBox(w_ / 3.0f, 0.8f * h_, textWidth(debug.c_str()), lh));
    if (ScreenImage* image = player_->getImage()) {
        // The picture with its two bars on either side.
        const float bars = 24.0f * s_;
        const float iw = static_cast<float>(image->getWidth()) / 2.0f + bars;
        const float ih = static_cast<float>(image->getHeight()) / 2.0f + bars;
        parts.push_back(HudBox{0.29f * w_ - iw, 0.15f * h_ - ih, 0.29f * w_ + iw, 0.15f * h_ + ih});
    }
    return parts;
}

HudPoint Cockpit::placeCaption() {
    const std::vector<HudText> caption = radioCaptionTexts(0.4f * w_ - 64.0f);
    if (caption.empty()) return HudPoint();
    // Just clear: beside the comm video on its own line rather than far
    // below it.
    return placeTextBlock(textBoxes(caption), fixedParts(), HudBox{0.0f, 0.0f, w_, h_}, textGap(),
                          BlockOrder::Nearest);
}

void Cockpit::placeLeftBlocks(HudPoint caption, HudPoint* commMenu, HudPoint* damageReport) {
    *commMenu = HudPoint();
    *damageReport = HudPoint();
    const std::vector<HudText> menu = shownCommMenuTexts();
    const std::vector<HudText> report = damageReportShown_ ? damageReportTexts() : std::vector<HudText>();
    if (menu.empty() && report.empty()) return;

    std::vector<HudBox> keepApart = fixedParts();
    const std::vector<HudBox> captionBoxes = textBoxes(radioCaptionTexts(0.4f * w_ - 64.0f), caption);
    keepApart.insert(keepApart.end(), captionBoxes.begin(), captionBoxes.end());
    // Left of the crosshair's picture, inside the window.
    TransparentImage* crosshair = crosshairs_[CROSSHAIR_ALL_GUNS].get();
    const HudBox area{0.0f, 0.0f, w_ / 2.0f - static_cast<float>(imageWidth(crosshair)) / 2.0f, h_};

    *commMenu = placeTextBlock(textBoxes(menu), keepApart, area, textGap(), BlockOrder::OwnColumnFirst);
    const std::vector<HudBox> menuBoxes = textBoxes(menu, *commMenu);
    keepApart.insert(keepApart.end(), menuBoxes.begin(), menuBoxes.end());
    *damageReport = placeTextBlock(textBoxes(report), keepApart, area, textGap(), BlockOrder::OwnColumnFirst);
}

/*
 * Builds and runs the briefing map object. The constructor reads the briefing file through
 * BriefingXmlHandler and takes over its navs and ships. It then starts either the briefing script
 * or the built-in tour and compiles the grid into a display list. Each update either ticks the
 * script every kAdvanceMs or steps the tour's phase machine, which alternates a turn at a point
 * with travel to the next, driving the player's model by interpolation. release undoes everything
 * so that no script, camera or registry entry keeps naming deleted ships.
 */
#include "mission/briefing/NavGrid.h"

#include <GL/glew.h>

#include <cstring>
#include <iostream>

#include "audio/Sound.h"
#include "world/Camera.h"
#include "cockpit/ScriptedCamera.h"
#include "cockpit/TextOverlay.h"
#include "core/GLError.h"
#include "core/Sax.h"
#include "core/Timer.h"
#include "graphics/Font.h"
#include "graphics/WindowSize.h"
#include "mission/briefing/Briefing.h"
#include "mission/briefing/BriefingNav.h"
#include "mission/briefing/BriefingShip.h"
#include "mission/briefing/BriefingXmlHandler.h"
#include "mission/script/BriefingBindings.h"
#include "mission/script/Script.h"

namespace {

// Reports any pending GL error together with the caller's line and the name NavGrid.
void check(int line) { checkGLError(line, "NavGrid"); }

// Where the camera sits behind the player's model during the tour, in the
// model's own axes.
const Vec3 kTourCameraOffset(-50, 20, -30);
// Where it looks down from onto a still map without the player's model.
const Vec3 kStillCameraOffset(0, 300, -500);

// The grid spans -2000 to 2000 on x and z, with a line every 200 units; that is the -10..10 loop
// in buildGrid.
constexpr float kGridHalf = 2000.0f;
constexpr float kGridStep = 200.0f;

// The horizontal unit direction from a to b; zero when b is straight above
// or below a.
Vec3 flatDirection(const Vec3& a, const Vec3& b) {
    // Dropping y keeps headings level: from (0,0,0) to (3,5,4) the result is (0.6,0,0.8).
    Vec3 d = b - a;
    d.y = 0;
    return d.normalized();
}

}  // namespace

std::string NavGrid::scriptNameFor(const std::string& briefingFile) {
    // Replaces the last three characters with "lua", so "a.briefing.xml" gives "a.briefing.lua". A
    // name shorter than three characters becomes just "lua".
    const size_t keep = briefingFile.size() >= 3 ? briefingFile.size() - 3 : 0;
    return briefingFile.substr(0, keep) + "lua";
}

NavGrid::NavGrid(const std::string& briefingFile) {
    const std::string scriptName = scriptNameFor(briefingFile);
    // Decided once, before reading, because the same flag tells the reader not to speak the
    // messages.
    const bool scripted = fileExists(scriptName.c_str());
    {
        // The reader lives only inside this block. player_ and the autopilot pointers stay valid
        // because they point at ships that ships_ now owns.
        BriefingXmlHandler reader(briefingFile, scripted);
        player_ = reader.getPlayerShip();
        navs_ = reader.getNavs();
        autopilotShips_ = reader.getAutopilotShips();
        ships_ = reader.getShips();
    }
    // The destructor does not run when a constructor throws, so the catch calls release itself
    // before rethrowing.
    try {
        Briefing::getInstance()->start();
        if (scripted) {
            ScriptedCamera* camera = ScriptedCamera::getInstance();
            Camera::setCurrent(camera);
            // The first advance comes kAdvanceMs after construction.
            nextAdvance_ = Timer::now() + kAdvanceMs;
            // The briefing host functions are added before the script is created and startup is
            // called.
            addBriefingScriptFunctions();
            script_ = std::make_unique<Script>(Script::BRIEFING, scriptName, nullptr, true);
            script_->call("startup");
        } else {
            std::cout << "Could not find " << scriptName << std::endl;
            restartTour();
        }
        buildGrid();
        check(__LINE__);
    } catch (...) {
        release();
        throw;
    }
}

NavGrid::~NavGrid() { release(); }

void NavGrid::release() {
    // The script, the camera's object references and the registry are let go before ships_ and
    // navs_ delete the objects they could name.
    script_.reset();
    if (gridList_ != 0) {
        glDeleteLists(gridList_, 1);
        gridList_ = 0;
        check(__LINE__);
    }
    // The scripted camera may follow a ship of the map: it keeps its last
    // view instead of reading a deleted object.
    ScriptedCamera::getInstance()->forgetObjects();
    Briefing::getInstance()->clear();
    // autopilotShips_ and player_ only borrow from ships_, so they are cleared before the owning
    // vector is.
    autopilotShips_.clear();
    player_ = nullptr;
    ships_.clear();
    navs_.clear();
}

bool NavGrid::isA(const char* className) {
    return std::strcmp(className, "NavGrid") == 0 || Object3d::isA(className);
}

int NavGrid::isKind(int mask) { return (mask & 0x201) != 0; }

// A tour needs a model to fly and at least one leg, which takes two points.
bool NavGrid::hasTour() const { return player_ && navs_.size() >= 2; }

BriefingNav* NavGrid::navAt(int index) const {
    const int n = static_cast<int>(navs_.size());
    // Wraps any index, negative or past the end, into range: with 3 navs, -1 gives 2 and 4 gives
    // 1. navs_ must not be empty; every caller on the tour path has passed hasTour.
    return navs_[static_cast<size_t>(((index % n) + n) % n)].get();
}

void NavGrid::update() {
    if (script_) {
        scriptTick();
    } else {
        tour();
    }
    for (const auto& s : ships_) s->update();
}

void NavGrid::scriptTick() {
    // Compared by difference, so the clock's wrap changes nothing.
    const uint32_t now = Timer::now();
    // Returns until now has passed nextAdvance_. With nextAdvance_ 0xFFFFFF00 and now 0x10 after a
    // wrap, the signed difference is 0x110, so the tick runs.
    if (static_cast<int32_t>(now - nextAdvance_) <= 0) return;
    // The next deadline counts from now rather than from the old deadline, so a slow frame delays
    // the later ticks instead of bunching them.
    nextAdvance_ = now + kAdvanceMs;
    script_->call("advance");
}

void NavGrid::restartTour() {
    if (!hasTour()) {
        showStill();
        return;
    }
    const int n = static_cast<int>(navs_.size());
    player_->setPosition(navs_.front()->getPosition());
    // The tour starts at the first point with the index on the last one. With 3 navs, the first
    // turn runs from the heading of leg 2→0 to that of leg 0→1, and the following travel phase
    // advances the index to 0.
    tourIndex_ = n - 1;
    // With phaseStarted_ false, the next tour call stamps the start time and announces the phase.
    phaseStarted_ = false;
    phaseStart_ = 0;
    phaseFraction_ = 0.0;
    turning_ = true;
    player_->setHeadingInterpolated(flatDirection(navAt(n - 1)->getPosition(), navAt(0)->getPosition()),
                                    flatDirection(navAt(0)->getPosition(), navAt(1)->getPosition()),
                                    static_cast<float>(kPhaseMs));
    // Autopilot ships are tied to the player's model for both position and heading.
    for (BriefingShip* s : autopilotShips_) {
        s->setLocationRelativeTo(player_);
        s->setHeadingRelative(player_);
    }
    ScriptedCamera* camera = ScriptedCamera::getInstance();
    // The point looked at is the offset from the model: the model itself,
    // whatever an earlier script left there.
    camera->setLookAtFixed(0, 0, 0);
    camera->setLookAtRelative(player_);
    camera->setLocationRelativeObject(player_, kTourCameraOffset.x, kTourCameraOffset.y, kTourCameraOffset.z);
    Camera::setCurrent(camera);
}

void NavGrid::showStill() {
    ScriptedCamera* camera = ScriptedCamera::getInstance();
    if (player_) {
        if (!navs_.empty()) player_->setPosition(navs_.front()->getPosition());
        for (BriefingShip* s : autopilotShips_) {
            s->setLocationRelativeTo(player_);
            s->setHeadingRelative(player_);
        }
        camera->setLookAtFixed(0, 0, 0);
        camera->setLookAtRelative(player_);
        camera->setLocationRelativeObject(player_, kTourCameraOffset.x, kTourCameraOffset.y, kTourCameraOffset.z);
    } else {
        // Without any navs the camera looks at the origin from (0,300,-500).
        const Vec3 centre = navs_.empty() ? Vec3() : navs_.front()->getPosition();
        const Vec3 eye = centre + kStillCameraOffset;
        camera->setLookAtFixed(centre.x, centre.y, centre.z);
        camera->setLocationFixed(eye.x, eye.y, eye.z);
    }
    Camera::setCurrent(camera);
}

void NavGrid::tour() {
    if (!hasTour()) return;
    // One reading a frame: the phase's start and its fraction agree.
    const uint32_t now = Timer::rawTime();
    if (!phaseStarted_) {
        phaseStart_ = now;
        phaseStarted_ = true;
        phaseFraction_ = 0.0;
        announce();
    } else {
        // The fraction of kPhaseMs that has passed: 4000 ms into a phase gives 0.4. Unsigned
        // subtraction keeps the result right across a clock wrap.
        phaseFraction_ = static_cast<double>(now - phaseStart_) / kPhaseMs;
    }
    // A phase ends only once more than 10000 ms have passed. The next phase is stamped and
    // announced on the following call.
    if (phaseFraction_ > 1.0) {
        const int n = static_cast<int>(navs_.size());
        // A turn is followed by travel: the index advances and the model glides from that point to
        // the next over one phase.
        if (turning_) {
            turning_ = false;
            tourIndex_ = (tourIndex_ + 1) % n;
            player_->setLocationInterpolated(navAt(tourIndex_)->getPosition(), navAt(tourIndex_ + 1)->getPosition(),
                                             static_cast<float>(kPhaseMs));
        } else {
            // Travel is followed by a turn at point b, from the heading of leg a→b to that of leg
            // b→c. With 3 navs and index 2, a, b and c are navs 2, 0 and 1.
            turning_ = true;
            const Vec3 a = navAt(tourIndex_)->getPosition();
            const Vec3 b = navAt(tourIndex_ + 1)->getPosition();
            const Vec3 c = navAt(tourIndex_ + 2)->getPosition();
            player_->setHeadingInterpolated(flatDirection(a, b), flatDirection(b, c), static_cast<float>(kPhaseMs));
        }
        phaseStarted_ = false;
        phaseStart_ = 0;
        phaseFraction_ = 0.0;
    }
    player_->update();
    for (BriefingShip* s : autopilotShips_) s->update();
}

void NavGrid::announce() {
    // turning_ already names the phase that starts. A turn announces arrival at the point reached
    // (index+1); travel announces leaving the point left (index).
    BriefingNav* nav = turning_ ? navAt(tourIndex_ + 1) : navAt(tourIndex_);
    Sound* sound = turning_ ? nav->getAtSound() : nav->getLeavingSound();
    if (sound) sound->play();
    TextOverlay::getInstance()->setText(turning_ ? nav->getAtMessage() : nav->getLeavingMessage());
}

void NavGrid::restart() {
    // Ships return to fixed modes before the script or the tour sets new ones.
    for (const auto& s : ships_) s->reset();
    Briefing::getInstance()->start();
    if (script_) {
        script_->call("startup");
    } else {
        restartTour();
    }
}

void NavGrid::buildGrid() {
    gridList_ = glGenLists(1);
    glNewList(gridList_, GL_COMPILE);
    glColor3f(0.0f, 0.5f, 0.0f);
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    for (int i = -10; i <= 10; ++i) {
        // The line at zero is skipped here; the red axes drawn next take its place.
        if (i == 0) continue;
        const float at = static_cast<float>(i) * kGridStep;
        glVertex3f(-kGridHalf, 0, at);
        glVertex3f(kGridHalf, 0, at);
        glVertex3f(at, 0, -kGridHalf);
        glVertex3f(at, 0, kGridHalf);
    }
    glEnd();
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_LINES);
    glVertex3f(-kGridHalf, 0, 0);
    glVertex3f(kGridHalf, 0, 0);
    glVertex3f(0, 0, -kGridHalf);
    glVertex3f(0, 0, kGridHalf);
    glEnd();
    glColor3f(1.0f, 1.0f, 0.0f);
    glBegin(GL_LINES);
    glVertex3f(0, -kGridHalf, 0);
    glVertex3f(0, kGridHalf, 0);
    glEnd();
    // Compiled once here; draw replays it with glCallList.
    glEndList();
    check(__LINE__);
}

void NavGrid::draw() {
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHTING);
    check(__LINE__);
    glCallList(gridList_);
    // The grid list sets a line width of 2; this sets it back to 1 for the drawing that follows.
    glLineWidth(1.0f);
    check(__LINE__);
    for (const auto& s : ships_) {
        if (s->isVisible()) s->draw();
    }
    check(__LINE__);
    // Rings are drawn after the ships; drawing a ring notes where its name goes, which drawLabels
    // reads.
    for (const auto& nav : navs_) nav->draw();
    check(__LINE__);
}

void NavGrid::drawLabels() {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    const WindowSize window = currentWindowSize();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one window pixel, with y running up from the bottom, so label positions in
    // window pixels can be used directly.
    glOrtho(-0.01, window.width + 0.01, 0, window.height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor3f(1.0f, 1.0f, 1.0f);
    FontSet* fonts = FontSet::getInstance();
    Font* font = window.width > 800 ? fonts->getLargeFont() : fonts->getSmallFont();
    for (const auto& nav : navs_) {
        Vec3 at;
        // Unnamed points are skipped, as are points whose screen position was not found.
        if (nav->getName().empty() || !nav->getScreenPosition(at)) continue;
        const int half = font->stringWidth(nav->getName().c_str()) / 2;
        font->drawString(at.x - static_cast<float>(half), at.y - 40.0f, nav->getName().c_str());
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // Turns the disabled state back on, whatever it was before this call.
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    check(__LINE__);
}

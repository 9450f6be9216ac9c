/*
 * Builds a briefing navigation point: the constructor places the shared ships around the centre,
 * renders both messages to speech files named by the point's index, and registers the point with
 * the briefing. Each draw paints the ring and then records where the centre projects on screen,
 * which getScreenPosition reads back, so it reports the state at the last draw.
 */
#include "mission/briefing/BriefingNav.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cstdio>

#include "audio/Sound.h"
#include "audio/TextToSpeech.h"
#include "graphics/Shapes.h"
#include "mission/briefing/Briefing.h"
#include "mission/briefing/BriefingShip.h"

namespace {

std::string speechFile(const char* format, int index) {
    char name[64];
    // snprintf truncates to fit the 64-byte buffer; for index 3 the format gives nav3_at.wav.
    std::snprintf(name, sizeof name, format, index);
    return name;
}

}  // namespace

BriefingNav::BriefingNav(int index, const Vec3& position, float radius, BriefingShipList ships,
                         const std::string& atMessage, const std::string& leavingMessage, const std::string& name,
                         const std::string& scriptId, bool noSpeech)
    : index_(index),
      position_(position),
      radius_(radius),
      ring_(std::make_unique<Circle>(position.x, position.y, position.z, radius)),
      ships_(ships ? std::move(ships) : std::make_shared<std::vector<BriefingShip*>>()),
      atMessage_(atMessage),
      leavingMessage_(leavingMessage),
      name_(name) {
    for (BriefingShip* s : *ships_) s->placeAround(position_);
    if (!noSpeech) {
        TextToSpeech* speech = TextToSpeech::instance();
        atSound_.reset(speech->speakTo(atMessage_.c_str(), speechFile("nav%d_at.wav", index_).c_str()));
        leavingSound_.reset(speech->speakTo(leavingMessage_.c_str(), speechFile("nav%d_leaving.wav", index_).c_str()));
    }
    Briefing::getInstance()->addNav(scriptId, this);
}

BriefingNav::~BriefingNav() = default;

void BriefingNav::draw() {
    glColor3f(0.0f, 1.0f, 0.0f);
    glLineWidth(2.0f);
    ring_->draw();
    // The width goes back to 1 so later lines are not drawn widened.
    glLineWidth(1.0f);
    computeScreenPosition();
}

void BriefingNav::computeScreenPosition() {
    GLdouble model[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble x = 0, y = 0, z = 0;
    if (gluProject(position_.x, position_.y, position_.z, model, projection, viewport, &x, &y, &z) == GL_TRUE) {
        screenPosition_ = Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    } else {
        // No projection (w of 0): counts as behind the viewer.
        screenPosition_ = Vec3(0, 0, 2);
    }
}

bool BriefingNav::getScreenPosition(Vec3& out) const {
    if (screenPosition_.z > 1.0f) return false;
    out = screenPosition_;
    return true;
}

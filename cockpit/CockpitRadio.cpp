// The radio message at the front of the comm queue: its caption, the
// speaker's video and the highlight around the speaking ship.
#include <GL/glew.h>

#include <string>
#include <vector>

#include "cockpit/Cockpit.h"
#include "cockpit/RadioMessages.h"
#include "graphics/ReticleSquare.h"
#include "core/Rect.h"
#include "core/Settings.h"
#include "graphics/Font.h"
#include "graphics/ScreenImage.h"
#include "graphics/Shapes.h"
#include "video/Movie.h"
#include "world/Targetable.h"
#include "world/World.h"
#include "world/ship/Ship.h"

namespace {

constexpr float kVideoSide = 128.0f;
constexpr float kVideoBorder = 16.0f;
// Without an oval picture the caption box is laid out as if it were this wide.
constexpr float kNoOvalWidth = 128.0f;

}  // namespace

void Cockpit::drawBoxFrame(float x, float y, float width, float height, float border) {
    Rect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height)).draw();
    glBegin(GL_LINE_STRIP);
    glVertex2f(x, y + border);
    glVertex2f(x - border, y + border);
    glVertex2f(x - border, y + height - border);
    glVertex2f(x, y + height - border);
    glEnd();
    glBegin(GL_LINE_STRIP);
    glVertex2f(x + width, y + border);
    glVertex2f(x + width + border, y + border);
    glVertex2f(x + width + border, y + height - border);
    glVertex2f(x + width, y + height - border);
    glEnd();
}

void Cockpit::drawSideDecorations(float x, float y, float width, float height) {
    if (leftDecoration_)
        drawHudImage(leftDecoration_.get(), x - static_cast<float>(leftDecoration_->getWidth()),
                     y + height / 2.0f - static_cast<float>(leftDecoration_->getHeight()) / 2.0f, true);
    if (rightDecoration_)
        drawHudImage(rightDecoration_.get(), x + width,
                     y + height / 2.0f - static_cast<float>(rightDecoration_->getHeight()) / 2.0f, true);
}

float Cockpit::ovalWidth() const { return oval_ ? static_cast<float>(oval_->getWidth()) : kNoOvalWidth; }

void Cockpit::drawRadioCaption(float x) {
    if (RadioMessages::get()->getCaption().empty() || !Settings::instance()->isCaptions()) return;
    COLOR_GREEN.apply();
    drawCommCaption(x, 0.65f * h_, (0.6f * w_ + ovalWidth() / 2.0f) - x);
}

void Cockpit::drawCommCaption(float x, float y, float width) {
    // Built whole: no length limit, and lines are drawn as they are, never
    // as formats.
    RadioMessages* radio = RadioMessages::get();
    const std::string text = "[" + radio->getSpeaker() + "] " + radio->getCaption();
    Font* font = font_;
    const std::vector<std::string> lines =
        wrapWords(text, width, [font](const std::string& piece) { return font->stringWidth(piece.c_str()); });
    const float lh = lineHeight();
    for (size_t n = 0; n < lines.size(); ++n)
        font_->drawString(x, y - static_cast<float>(n) * lh, lines[n].c_str());
}

void Cockpit::drawCommVideo() {
    RadioMessages* radio = RadioMessages::get();
    Movie* video = radio->getVideo();
    if (!video) return;
    const Color side = radio->isFriendly()  ? Color(0.0f, 0.0f, 1.0f, 1.0f)
                       : radio->isNeutral() ? Color(0.5f, 0.5f, 0.5f, 1.0f)
                                                : Color(1.0f, 0.0f, 0.0f, 1.0f);
    const float x = 0.1f * w_;
    const float y = 0.9f * h_ - kVideoSide;
    const float b = kVideoBorder;
    side.apply();
    if (ScreenImage* frame = video->getImage()) {
        drawHudImage(frame, x, y);
        side.apply();
    }
    drawBoxFrame(x, y, kVideoSide, kVideoSide, b);
    commVideoEllipse_->draw();

    const std::string label = "[" + radio->getSpeaker() + "]";
    font_->drawString(x + kVideoSide / 2.0f - textWidth(label.c_str()) / 2.0f, y - 2.0f * b, label.c_str());

    if (!detailsOff_) drawSideDecorations(x, y, kVideoSide, kVideoSide);
}

void Cockpit::drawSpeakerHighlight() {
    ship* sender = RadioMessages::get()->getShip();
    if (!sender) return;
    World* world = World::instance();
    for (int i = 0; i < world->targetCount(); ++i) {
        if (world->targetAt(i) != static_cast<Targetable*>(sender)) continue;
        if (!isInView(sender)) return;
        ReticleSquare square = sender->getReticle();
        if (square.isVisible()) square.drawHighlight(w_ / 3.0f, h_ / 50.0f);
        return;
    }
}

// The radio message at the front of the comm queue: its caption, the
// speaker's video and the highlight around the speaking ship.
#include <GL/glew.h>

#include <algorithm>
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
// The ellipse around the box.
constexpr float kVideoEllipseRadius = 76.0f;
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

std::vector<HudText> Cockpit::radioCaptionTexts(float x) {
    if (RadioMessages::get()->getCaption().empty() || !Settings::instance()->isCaptions()) return {};
    return captionTexts(x, 0.65f * h_, (0.6f * w_ + ovalWidth() / 2.0f) - x);
}

void Cockpit::drawRadioCaption(float x) { drawTexts(radioCaptionTexts(x)); }

std::vector<HudText> Cockpit::captionTexts(float x, float y, float width) {
    // Built whole: no length limit, and lines are drawn as they are, never
    // as formats.
    RadioMessages* radio = RadioMessages::get();
    const std::string text = "[" + radio->getSpeaker() + "] " + radio->getCaption();
    Font* font = font_;
    const std::vector<std::string> lines =
        wrapWords(text, width, [font](const std::string& piece) { return font->stringWidth(piece.c_str()); });
    const float lh = lineHeight();
    std::vector<HudText> texts;
    for (size_t n = 0; n < lines.size(); ++n) texts.push_back({x, y - static_cast<float>(n) * lh, lines[n], COLOR_GREEN});
    return texts;
}

void Cockpit::drawCommCaption(float x, float y, float width) {
    // In the colour current when called.
    for (const HudText& line : captionTexts(x, y, width)) font_->drawString(line.x, line.y, line.text.c_str());
}

bool Cockpit::commVideoBoxes(HudBox* label, HudBox* frame) {
    RadioMessages* radio = RadioMessages::get();
    if (!radio->getVideo()) return false;
    const float x = 0.1f * w_;
    const float y = 0.9f * h_ - kVideoSide;
    const float b = kVideoBorder;
    const std::string text = "[" + radio->getSpeaker() + "]";
    const float width = textWidth(text.c_str());
    *label = textLineBox(x + kVideoSide / 2.0f - width / 2.0f, y - 2.0f * b, width, lineHeight());
    const HudPoint c = commVideoEllipseCentre_;
    float left = std::min(x - b, c.x - kVideoEllipseRadius);
    float right = std::max(x + kVideoSide + b, c.x + kVideoEllipseRadius);
    if (!detailsOff_) {
        left = std::min(left, x - static_cast<float>(imageWidth(leftDecoration_.get())));
        right = std::max(right, x + kVideoSide + static_cast<float>(imageWidth(rightDecoration_.get())));
    }
    *frame = HudBox{left, std::min(y, c.y - kVideoEllipseRadius), right,
                    std::max(y + kVideoSide, c.y + kVideoEllipseRadius)};
    return true;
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
    // The frame itself, not the canvas it may be centred on, fitted into the
    // box: a 128 x 128 video fills it pixel for pixel, a 320 x 240 one shows
    // 128 x 96 across its middle.
    if (ScreenImage* frame = video->getImage()) {
        drawHudImageInBox(frame, x, y, kVideoSide, kVideoSide);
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

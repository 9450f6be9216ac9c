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
    // Where the boxes that keep text clear of them say, left one first.
    const std::vector<HudBox> boxes = sideDecorationBoxes(x, y, width, height);
    size_t next = 0;
    for (TransparentImage* decoration : {leftDecoration_.get(), rightDecoration_.get()})
        if (decoration) {
            drawHudImage(decoration, boxes[next].left, boxes[next].bottom, true);
            ++next;
        }
}

std::vector<HudBox> Cockpit::sideDecorationBoxes(float x, float y, float width, float height) const {
    std::vector<HudBox> boxes;
    const float middle = y + height / 2.0f;
    if (leftDecoration_) {
        const float w = static_cast<float>(leftDecoration_->getWidth());
        const float half = static_cast<float>(leftDecoration_->getHeight()) / 2.0f;
        boxes.push_back(HudBox{x - w, middle - half, x, middle + half});
    }
    if (rightDecoration_) {
        const float w = static_cast<float>(rightDecoration_->getWidth());
        const float half = static_cast<float>(rightDecoration_->getHeight()) / 2.0f;
        boxes.push_back(HudBox{x + width, middle - half, x + width + w, middle + half});
    }
    return boxes;
}

float Cockpit::ovalWidth() const { return oval_ ? static_cast<float>(oval_->getWidth()) : kNoOvalWidth; }

std::vector<HudText> Cockpit::radioCaptionTexts(float x, Font* font) {
    if (RadioMessages::get()->getCaption().empty() || !Settings::instance()->isCaptions()) return {};
    return captionTexts(x, 0.65f * h_, (0.6f * w_ + ovalWidth() / 2.0f) - x, font);
}

void Cockpit::drawRadioCaption(float x) { drawTexts(radioCaptionTexts(x)); }

std::vector<HudText> Cockpit::captionTexts(float x, float y, float width, Font* font) {
    // Built whole: no length limit, and lines are drawn as they are, never
    // as formats.
    RadioMessages* radio = RadioMessages::get();
    const std::string text = "[" + radio->getSpeaker() + "] " + radio->getCaption();
    const std::vector<std::string> lines =
        wrapWords(text, width, [this, font](const std::string& piece) {
            return static_cast<int>(textWidth(piece.c_str(), font));
        });
    const float lh = lineHeight(font);
    std::vector<HudText> texts;
    for (size_t n = 0; n < lines.size(); ++n)
        texts.push_back({x, y - static_cast<float>(n) * lh, lines[n], COLOR_GREEN, font});
    return texts;
}

void Cockpit::drawCommCaption(float x, float y, float width) {
    // In the colour current when called.
    for (const HudText& line : captionTexts(x, y, width)) font_->drawString(line.x, line.y, line.text.c_str());
}

std::vector<HudBox> Cockpit::commVideoParts(HudPoint corner, HudPoint ellipseCentre) const {
    const float x = corner.x, y = corner.y;
    const float b = kVideoBorder, side = kVideoSide;
    std::vector<HudBox> parts{HudBox{x, y, x + side, y + side},
                              HudBox{x - b, y + b, x, y + side - b},
                              HudBox{x + side, y + b, x + side + b, y + side - b}};
    const std::vector<HudBox> ring = ringBoxes(ellipseCentre, kVideoEllipseRadius);
    parts.insert(parts.end(), ring.begin(), ring.end());
    if (!detailsOff_) {
        const std::vector<HudBox> decorations = sideDecorationBoxes(x, y, side, side);
        parts.insert(parts.end(), decorations.begin(), decorations.end());
    }
    return parts;
}

HudPoint Cockpit::commVideoCorner() {
    const HudPoint corner{0.1f * w_, 0.9f * h_ - kVideoSide};
    const HudPoint centre{corner.x + kVideoSide / 2.0f, corner.y + kVideoSide / 2.0f};
    // Kept 2 pixels inside the window's left edge when it moves left.
    const HudPoint move = moveClearOf(commVideoParts(corner, centre), speedDisplayBoxes(), 2.0f);
    return HudPoint{corner.x + move.x, corner.y + move.y};
}

std::vector<HudBox> Cockpit::commVideoBoxes() {
    RadioMessages* radio = RadioMessages::get();
    if (!radio->getVideo()) return {};
    const HudPoint corner = commVideoCorner();
    // Text keeps clear of the whole square the parts take, not of each
    // part: it never sits in the corners between the ellipse and the box.
    std::vector<HudBox> boxes{boxAround(commVideoParts(corner, commVideoEllipseCentre_))};
    const std::vector<HudBox> label = textBoxes(speakerTexts(corner, Color()));
    boxes.insert(boxes.end(), label.begin(), label.end());
    return boxes;
}

std::vector<HudText> Cockpit::speakerTexts(HudPoint corner, const Color& color) {
    const std::string label = "[" + RadioMessages::get()->getSpeaker() + "]";
    return {{corner.x + kVideoSide / 2.0f - textWidth(label.c_str()) / 2.0f, corner.y - 2.0f * kVideoBorder, label,
             color}};
}

void Cockpit::drawCommVideo() {
    RadioMessages* radio = RadioMessages::get();
    Movie* video = radio->getVideo();
    if (!video) return;
    const Color side = radio->isFriendly()  ? Color(0.0f, 0.0f, 1.0f, 1.0f)
                       : radio->isNeutral() ? Color(0.5f, 0.5f, 0.5f, 1.0f)
                                                : Color(1.0f, 0.0f, 0.0f, 1.0f);
    const HudPoint corner = commVideoCorner();
    const float x = corner.x;
    const float y = corner.y;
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

    drawTexts(speakerTexts(corner, side));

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

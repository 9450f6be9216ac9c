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

std::vector<HudText> Cockpit::aboveBottom(const std::vector<HudText>& lines) const {
    std::vector<HudText> shown;
    for (const HudText& line : lines) {
        if (textLineBox(line.x, line.y, 0.0f, lineHeight(line.font)).bottom < 0.0f) break;
        shown.push_back(line);
    }
    return shown;
}

void Cockpit::drawRadioCaption(float x) { drawTexts(aboveBottom(radioCaptionTexts(x))); }

const std::vector<std::string>& Cockpit::wrappedCaption(float width, Font* font) {
    // Built whole: no length limit, and lines are drawn as they are, never
    // as formats.
    RadioMessages* radio = RadioMessages::get();
    const std::string text = "[" + radio->getSpeaker() + "] " + radio->getCaption();
    Font* in = font ? font : font_;
    for (const WrappedCaption& kept : wrapped_)
        if (kept.font == in && kept.width == width && kept.text == text) return kept.lines;
    // A word longer than the box is cut at its edge.
    WrappedCaption made{text, width, in, wrapWordsWithin(text, width, [this, in](const std::string& piece) {
                            return static_cast<int>(textWidth(piece.c_str(), in));
                        })};
    // One for each font is all a frame asks for.
    if (wrapped_.size() == 2) wrapped_.erase(wrapped_.begin());
    wrapped_.push_back(std::move(made));
    return wrapped_.back().lines;
}

std::vector<HudText> Cockpit::captionTexts(float x, float y, float width, Font* font) {
    const std::vector<std::string>& lines = wrappedCaption(width, font);
    const float lh = lineHeight(font);
    std::vector<HudText> texts;
    texts.reserve(lines.size());
    for (size_t n = 0; n < lines.size(); ++n)
        texts.push_back({x, y - static_cast<float>(n) * lh, lines[n], COLOR_GREEN, font});
    return texts;
}

size_t Cockpit::linesInWindow(Font* font) const {
    // A block of n lines reaches from 0.75 of a line above its first
    // anchor to the whole pixels of 0.21 below its last (textLineBox).
    const HudBox one = textLineBox(0.0f, 0.0f, 0.0f, lineHeight(font));
    const float room = h_ - (one.top - one.bottom);
    return room < 0.0f ? 0 : static_cast<size_t>(room / lineHeight(font)) + 1;
}

Cockpit::CaptionLines Cockpit::captionLines() {
    CaptionLines caption;
    caption.all = radioCaptionTexts(captionLeft());
    if (caption.all.empty()) return caption;
    for (Font* font : blockFonts())
        caption.whole = caption.whole || radioCaptionTexts(captionLeft(), font).size() <= linesInWindow(font);
    caption.shown = aboveBottom(caption.all);
    return caption;
}

float Cockpit::captionLeft() const { return 0.4f * w_ - 64.0f; }

std::optional<std::vector<HudText>> Cockpit::placedCaption(const std::vector<HudBox>& keepApart) {
    // Just clear: beside the comm video on its own line rather than far
    // below it.
    // A line from other text above and below it where it has room for
    // that, else 2 pixels.
    auto textsIn = [this](Font* font) { return radioCaptionTexts(captionLeft(), font); };
    if (auto placed = placeBlock(textsIn, keepApart, nullptr, Spacing::LineApart)) return placed;
    return placeBlock(textsIn, keepApart, nullptr, Spacing::Tight);
}

std::optional<std::vector<HudText>> Cockpit::mostOfCaption(const std::vector<HudBox>& keepApart) {
    for (Font* font : blockFonts()) {
        // Lines that cannot be shown are not placed.
        std::vector<HudText> lines = radioCaptionTexts(captionLeft(), font);
        lines.resize(std::min(lines.size(), linesInWindow(font)));
        // The most first lines with a clear place: where n have one, fewer
        // have one too. A first word wider than the box leaves the first
        // line empty: the search starts with the first line that shows.
        size_t empty = 0;
        while (empty < lines.size() && lines[empty].text.empty()) ++empty;
        std::optional<std::vector<HudText>> most;
        size_t fits = empty, tooMany = lines.size() + 1;
        while (tooMany - fits > 1) {
            const size_t count = fits + (tooMany - fits) / 2;
            const std::vector<HudText> first(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(count));
            auto placed = placedIn(first, keepApart, nullptr, font, w_, Spacing::LineApart);
            if (!placed) placed = placedIn(first, keepApart, nullptr, font, w_, Spacing::Tight);
            if (placed) {
                fits = count;
                most = std::move(placed);
            } else {
                tooMany = count;
            }
        }
        if (most) return most;
    }
    return std::nullopt;
}

void Cockpit::drawCommCaption(float x, float y, float width) {
    // In the colour current when called.
    for (const HudText& line : captionTexts(x, y, width)) {
        const HudText shown = insideWindow(line);
        (shown.font ? shown.font : font_)->drawString(shown.x, shown.y, shown.text.c_str());
    }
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
    // Centred under the box as far as the window lets it, in the small
    // font where the display's is too wide for the window (and cut where
    // even that is, by the gate every line passes).
    // Its room: the window, less the target view where that stands on its
    // row, and less the navigation line's place (0.82·W) where a short
    // window puts that on its row.
    const float y = corner.y - 2.0f * kVideoBorder;
    float right = w_ - kWindowEdge;
    const float lh = std::max(lineHeight(), lineHeight(smallFont_));
    const HudBox row = textLineBox(0.0f, y, 0.0f, lh);
    auto onRow = [&row](const HudBox& box) { return box.bottom < row.top && row.bottom < box.top; };
    if (player_->getTarget() && onRow(targetViewReach()))
        right = std::min(right, targetViewReach().left - kHudPictureGap);
    const HudBox navigation = boxAround({textLineBox(0.0f, h_ / 2.0f, 0.0f, lineHeight()),
                                         textLineBox(0.0f, h_ / 2.0f - lineHeight(), 0.0f, lineHeight())});
    if (navNameShown_ && onRow(navigation)) right = std::min(right, 0.82f * w_ - textGap());
    Font* font = nullptr;
    float width = textWidth(label.c_str());
    if (width > right - kWindowEdge && smallFont_ != font_) {
        font = smallFont_;
        width = textWidth(label.c_str(), font);
    }
    const float x = keptInside(corner.x + kVideoSide / 2.0f - width / 2.0f, width, kWindowEdge, right);
    return {fittedTo({x, y, label, color, font}, right)};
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

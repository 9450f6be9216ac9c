#include "cockpit/HudGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "graphics/Font.h"

namespace {

// Single-precision pi, as the arrow's rotation has always used it.
constexpr float kPi = 3.1415925f;

// The mode the display is drawn for at scale 1, and the height of the
// widest mode that is still sized by its width (25:14).
constexpr float kHudWidth = 800.0f;
constexpr float kHudWidestHeight = 448.0f;
// The gauges' pictures are drawn for a 1024-pixel wide mode.
constexpr float kGaugeWidth = 1024.0f;

// How far below its line a block draws the decoy icon.
constexpr float kDecoyIconDepth = 90.0f;

// Windows wider than this use the large font.
constexpr float kLargeFontAbove = 800.0f;

// A line's box reaches the whole pixels of this much of a line height
// below its anchor, and this much of it above: the game fonts' ink reaches
// 3 and 5 pixels below the anchor and 11 and 16 above it at line heights
// of 15 and 24.
constexpr float kLineBelow = 0.21f;
constexpr float kLineAbove = 0.75f;


// The room a line keeps around a box: around other text textGap beside
// it, so that the two never read as one line, and lineGap above and below,
// so that two blocks never read as one; kHudPictureGap around a picture.
HudBox roomAround(const HudBox& box, float textGap, float lineGap) {
    const float across = box.text ? textGap : kHudPictureGap;
    const float along = box.text ? lineGap : kHudPictureGap;
    return HudBox{box.left - across, box.bottom - along, box.right + across, box.top + along, box.text};
}

}  // namespace

RadarRings radarRings(float windowWidth, float windowHeight, float s) {
    RadarRings r;
    r.cx = windowWidth / 2.0f;
    r.cy = 0.15f * windowHeight;
    r.inner = 10.0f * s;
    r.middle = 30.0f * s;
    r.outer = 40.0f * s;
    return r;
}

HudScale hudScale(int modeWidth, int modeHeight) {
    const float byWidth = static_cast<float>(modeWidth) / kHudWidth;
    const float byHeight = static_cast<float>(modeHeight) / kHudWidestHeight;
    HudScale scale;
    if (modeHeight <= 0 || byWidth <= byHeight) {
        scale.s = byWidth;
        scale.s2 = static_cast<float>(modeWidth) / kGaugeWidth;
    } else {
        scale.s = byHeight;
        scale.s2 = byHeight * (kHudWidth / kGaugeWidth);
    }
    return scale;
}

float decoyBlockLine(float y) { return std::max(y, kDecoyIconDepth); }

bool largeHudFont(float windowWidth, float windowHeight) {
    return std::min(windowWidth, windowHeight * (kHudWidth / kHudWidestHeight)) > kLargeFontAbove;
}

HudBox textLineBox(float x, float y, float width, float lineHeight) {
    return HudBox{x, y - std::floor(kLineBelow * lineHeight), x + width, y + kLineAbove * lineHeight, true};
}

float lineBelowTop(float y, float lineHeight, float windowHeight) {
    return std::min(y, windowHeight - kLineAbove * lineHeight);
}

float blockLeftOfRightEdge(float x, float widest, float windowWidth) { return std::min(x, windowWidth - widest); }

float keptInside(float x, float width, float left, float right) {
    return std::max(left, std::min(x, right - width));
}

size_t fittingLength(const std::string& text, float room, const std::function<float(const std::string&)>& widthOf) {
    if (widthOf(text) <= room) return text.size();
    // Each character's advance (the width it adds to a text), added up,
    // finds the place at once in a long text; the widths of the starts
    // around it decide.
    float advance[256];
    bool known[256] = {};
    size_t fits = 0;
    float sum = 0.0f;
    while (fits < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[fits]);
        if (!known[c]) {
            const std::string one(1, static_cast<char>(c));
            advance[c] = widthOf(one + one) - widthOf(one);
            known[c] = true;
        }
        if (sum + advance[c] > room) break;
        sum += advance[c];
        ++fits;
    }
    // Widths only grow with the length: step to the longest start that
    // fits.
    while (fits < text.size() && widthOf(text.substr(0, fits + 1)) <= room) ++fits;
    while (fits > 0 && widthOf(text.substr(0, fits)) > room) --fits;
    return fits;
}

HudBox boxAround(const std::vector<HudBox>& boxes) {
    if (boxes.empty()) return HudBox();
    HudBox around = boxes.front();
    around.text = false;
    for (const HudBox& box : boxes) {
        around.left = std::min(around.left, box.left), around.right = std::max(around.right, box.right);
        around.bottom = std::min(around.bottom, box.bottom), around.top = std::max(around.top, box.top);
    }
    return around;
}

HudPoint placeTextBlock(const std::vector<HudBox>& lines, const std::vector<HudBox>& keepApart, const HudBox& area,
                        const BlockGaps& gaps, BlockOrder order) {
    return clearPlaceOfBlock(lines, keepApart, area, gaps, order).value_or(HudPoint());
}

std::optional<HudPoint> clearPlaceOfBlock(const std::vector<HudBox>& lines, const std::vector<HudBox>& keepApart,
                                          const HudBox& area, const BlockGaps& gaps, BlockOrder order) {
    if (lines.empty()) return HudPoint();
    std::vector<HudBox> rooms;
    rooms.reserve(keepApart.size());
    for (const HudBox& box : keepApart) rooms.push_back(roomAround(box, gaps.beside, gaps.between));
    const HudBox block = boxAround(lines);
    // Every line is inside where the box around them is; only the rooms
    // that box meets can meet a line.
    auto clearAmong = [&](const std::vector<const HudBox*>& near, float dx, float dy) {
        const HudBox at = block.moved(dx, dy);
        for (const HudBox* room : near) {
            if (!at.meets(*room)) continue;
            for (const HudBox& line : lines)
                if (line.moved(dx, dy).meets(*room)) return false;
        }
        return true;
    };
    // The rooms beside a column: those the block's box overlaps across
    // when it stands there.
    auto roomsBeside = [&](float dx) {
        std::vector<const HudBox*> near;
        for (const HudBox& room : rooms)
            if (block.left + dx < room.right && room.left < block.right + dx) near.push_back(&room);
        return near;
    };
    if (block.inside(area) && clearAmong(roomsBeside(0.0f), 0.0f, 0.0f)) return HudPoint();

    // Columns: its own, and just right of the room of each box. Heights:
    // its own, against the area's floor and ceiling, and just above or
    // below the room of each box. Only those that keep it inside the area,
    // each once.
    std::vector<float> columns{0.0f};
    std::vector<float> heights{0.0f, area.bottom - block.bottom, area.top - block.top};
    for (const HudBox& room : rooms) {
        if (room.right > block.left) columns.push_back(room.right - block.left);
        heights.push_back(room.top - block.bottom);
        heights.push_back(room.bottom - block.top);
    }
    auto keep = [](std::vector<float>& offsets, const std::function<bool(float)>& fits) {
        std::vector<float> kept;
        for (float d : offsets)
            if (fits(d) && std::find(kept.begin(), kept.end(), d) == kept.end()) kept.push_back(d);
        offsets.swap(kept);
    };
    keep(columns, [&](float dx) { return block.left + dx >= area.left && block.right + dx <= area.right; });
    keep(heights, [&](float dy) { return block.bottom + dy >= area.bottom && block.top + dy <= area.top; });
    if (columns.empty() || heights.empty()) return std::nullopt;

    // The nearest place first; of two as near, the one of the earlier
    // column, then of the earlier height; with OwnColumnFirst every place
    // in its own column before any other. The places are taken in that
    // order from the columns, each with its heights nearest first, until
    // one is clear: most searches end after a few.
    std::vector<size_t> byHeight(heights.size());
    for (size_t k = 0; k < byHeight.size(); ++k) byHeight[k] = k;
    std::stable_sort(byHeight.begin(), byHeight.end(),
                     [&](size_t a, size_t b) { return heights[a] * heights[a] < heights[b] * heights[b]; });
    const bool ownColumnFirst = order == BlockOrder::OwnColumnFirst;
    struct Next {
        bool elsewhere;
        float distance;
        size_t column;
        size_t height;  // the index in heights
        size_t rank;    // its place in byHeight
    };
    auto later = [](const Next& a, const Next& b) {
        if (a.elsewhere != b.elsewhere) return a.elsewhere;
        if (a.distance != b.distance) return a.distance > b.distance;
        if (a.column != b.column) return a.column > b.column;
        return a.height > b.height;
    };
    auto at = [&](size_t column, size_t rank) {
        const float dx = columns[column], dy = heights[byHeight[rank]];
        return Next{ownColumnFirst && dx != 0.0f, dx * dx + dy * dy, column, byHeight[rank], rank};
    };
    std::vector<Next> queue;
    for (size_t c = 0; c < columns.size(); ++c) queue.push_back(at(c, 0));
    std::make_heap(queue.begin(), queue.end(), later);
    std::vector<std::optional<std::vector<const HudBox*>>> beside(columns.size());
    while (!queue.empty()) {
        std::pop_heap(queue.begin(), queue.end(), later);
        const Next next = queue.back();
        queue.pop_back();
        if (!beside[next.column]) beside[next.column] = roomsBeside(columns[next.column]);
        if (clearAmong(*beside[next.column], columns[next.column], heights[next.height]))
            return HudPoint{columns[next.column], heights[next.height]};
        if (next.rank + 1 < byHeight.size()) {
            queue.push_back(at(next.column, next.rank + 1));
            std::push_heap(queue.begin(), queue.end(), later);
        }
    }
    return std::nullopt;
}

std::vector<HudBox> ringBoxes(HudPoint centre, float radius) {
    // Every point of the circle lies within radius·cos 45° of the centre
    // across or up.
    const float k = radius * 0.70710678f;
    return {HudBox{centre.x - radius, centre.y - k, centre.x + radius, centre.y + k},
            HudBox{centre.x - k, centre.y - radius, centre.x + k, centre.y + radius}};
}

HudPoint moveClearOf(const std::vector<HudBox>& parts, const std::vector<HudBox>& boxes, float leftmost) {
    std::vector<HudBox> rooms;
    for (const HudBox& box : boxes) rooms.push_back(roomAround(box, kHudPictureGap, kHudPictureGap));
    // The farthest a part must go, left or down, to leave the rooms it
    // meets at that place; 0 when it meets none.
    auto needed = [&](const HudPoint& at, bool left) {
        float move = 0.0f;
        for (const HudBox& part : parts) {
            const HudBox moved = part.moved(at.x, at.y);
            for (const HudBox& room : rooms)
                if (moved.meets(room))
                    move = std::min(move, left ? room.left - moved.right : room.bottom - moved.top);
        }
        return move;
    };
    HudPoint at;
    if (parts.empty()) return at;
    float left = parts.front().left;
    for (const HudBox& part : parts) left = std::min(left, part.left);
    const float farthest = std::min(0.0f, leftmost - left);
    // Each step leaves one more room behind, so as many steps as rooms do.
    for (size_t step = 0; step <= rooms.size(); ++step) {
        const float move = needed(at, true);
        if (move == 0.0f) return at;
        at.x = std::max(at.x + move, farthest);
        if (at.x == farthest) break;
    }
    for (size_t step = 0; step <= rooms.size(); ++step) {
        const float move = needed(at, false);
        if (move == 0.0f) break;
        at.y += move;
    }
    return at;
}

float targetViewSide(float windowWidth, float windowHeight, float leftReach, float keepRightOf) {
    // The box's right edge stands at 0.9·W; the ellipse around it reaches
    // 0.1·a beyond its left edge.
    const float right = 0.9f * windowWidth;
    const float room = right - keepRightOf - kHudPictureGap;
    const float side = std::min({0.25f * windowHeight, room - leftReach, room / 1.1f});
    return std::max(side, 0.0f);
}

bool radarPoint(const Vec3& offset, const Vec3& forward, const Vec3& up, const Vec3& side,
                const RadarRings& rings, HudPoint* point) {
    const Vec3 d = offset.normalized();
    if (d == Vec3()) return false;
    const float f = d.dot(forward);
    const float x = -d.dot(side);
    const float y = d.dot(up);
    if (f > 0.0f) {
        point->x = rings.cx + x * rings.middle;
        point->y = rings.cy + y * rings.middle;
        return true;
    }
    const float q = std::sqrt(x * x + y * y);
    if (q == 0.0f) {
        // Straight behind: the bottom of the outer ring.
        point->x = rings.cx;
        point->y = rings.cy - rings.outer;
        return true;
    }
    const float band = rings.outer - rings.middle;
    point->x = rings.cx + x * rings.outer / q - x * band;
    point->y = rings.cy + y * rings.outer / q - y * band;
    return true;
}

OffscreenArrow offscreenArrow(const Vec3& toTarget, const Vec3& side, const Vec3& up, float windowWidth) {
    Vec3 v = Vec3(toTarget.dot(side), toTarget.dot(up), 0.0f).normalized();
    if (v == Vec3()) v = Vec3(0.0f, -1.0f, 0.0f);
    const float angle = std::atan2(v.y, v.x);
    OffscreenArrow arrow;
    arrow.offset.x = v.x * 0.06f * windowWidth;
    arrow.offset.y = v.y * 0.06f * windowWidth;
    arrow.rotation = -(angle * 180.0f / kPi);
    return arrow;
}

const char* const CROSSHAIR_FILES[4] = {"crosshair3.png", "crosshair1.png", "crosshair2.png", "crosshair4.png"};

CrosshairKind chooseCrosshair(bool allGuns, bool turretView, bool chargeable, bool unlimited) {
    if (allGuns || turretView) return CROSSHAIR_ALL_GUNS;
    if (chargeable) return CROSSHAIR_CHARGEABLE;
    if (unlimited) return CROSSHAIR_UNLIMITED;
    return CROSSHAIR_LIMITED;
}

std::string hudLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatFontText(format, args);
    va_end(args);
    return text;
}

std::string missionTimeText(uint32_t elapsedMs) {
    const uint32_t hours = elapsedMs / 3600000u;
    const uint32_t minutes = elapsedMs % 3600000u / 60000u;
    const uint32_t seconds = elapsedMs % 3600000u % 60000u / 1000u;
    char text[40];
    std::snprintf(text, sizeof text, "Time %01u:%02u:%02u", hours, minutes, seconds);
    return text;
}

bool gaugeFraction(float value, float maximum, float* fraction) {
    if (!(maximum > 0.0f)) return false;
    float f = value / maximum;
    if (!(f > 0.0f)) return false;
    if (f > 1.0f) f = 1.0f;
    *fraction = f;
    return true;
}

bool verticalGaugeQuad(const GaugeBar& bar, float s, GaugeQuad* quad) {
    float f = 0.0f;
    if (!gaugeFraction(bar.value, bar.maximum, &f)) return false;
    const float ym = bar.y1 + (bar.y2 - bar.y1) * f;
    const float taper = bar.tapered ? 10.0f * s : 0.0f;
    const Color mix = bar.a.lerp(bar.b, 1.0f - f);
    // The fixed edge at y1 and the moving edge at ym.
    const float fixedInset = bar.baseFirst ? taper : 0.0f;
    const float movingInset = bar.baseFirst ? 0.0f : taper;
    const Color fixedColor = bar.baseFirst ? bar.a : mix;
    const Color movingColor = bar.baseFirst ? mix : bar.a;
    quad->corner[0] = {bar.x1 + fixedInset, bar.y1};
    quad->corner[1] = {bar.x1 + movingInset, ym};
    quad->corner[2] = {bar.x2 - movingInset, ym};
    quad->corner[3] = {bar.x2 - fixedInset, bar.y1};
    quad->color[0] = fixedColor;
    quad->color[1] = movingColor;
    quad->color[2] = movingColor;
    quad->color[3] = fixedColor;
    return true;
}

bool horizontalGaugeQuad(const GaugeBar& bar, GaugeQuad* quad) {
    float f = 0.0f;
    if (!gaugeFraction(bar.value, bar.maximum, &f)) return false;
    const float xm = bar.x1 + (bar.x2 - bar.x1) * f;
    const float taper = bar.tapered ? 10.0f : 0.0f;
    const Color mix = bar.a.lerp(bar.b, 1.0f - f);
    // Here baseFirst puts colour A (and the taper) at the moving edge.
    const float fixedTaper = bar.baseFirst ? 0.0f : taper;
    const float movingTaper = bar.baseFirst ? taper : 0.0f;
    const Color fixedColor = bar.baseFirst ? mix : bar.a;
    const Color movingColor = bar.baseFirst ? bar.a : mix;
    quad->corner[0] = {bar.x1, bar.y1 - fixedTaper};
    quad->corner[1] = {bar.x1, bar.y2 + fixedTaper};
    quad->corner[2] = {xm, bar.y2 + movingTaper};
    quad->corner[3] = {xm, bar.y1 - movingTaper};
    quad->color[0] = fixedColor;
    quad->color[1] = fixedColor;
    quad->color[2] = movingColor;
    quad->color[3] = movingColor;
    return true;
}

std::array<StatusBar, 8> statusBars(float left, float right, float bottom, float top, float d,
                                    const FacingGauge& armor, const FacingGauge& shields, const Color& armorColor,
                                    const Color& shieldColor) {
    auto bar = [](const FacingGauge& gauge, int facing, float x1, float y1, float x2, float y2, const Color& a,
                  const Color& b, bool baseFirst, bool tapered, bool vertical) {
        StatusBar s;
        s.bar = GaugeBar{static_cast<float>(gauge.get(facing)), static_cast<float>(gauge.getMax(facing)), x1, y1, x2,
                         y2, a, b, baseFirst, tapered};
        s.vertical = vertical;
        return s;
    };
    const int front = FacingGauge::FRONT, rear = FacingGauge::REAR;
    const int leftSide = FacingGauge::LEFT, rightSide = FacingGauge::RIGHT;
    const Color& white = COLOR_WHITE;
    return {
        bar(armor, rear, left, bottom, right, bottom - d, armorColor, shieldColor, true, true, true),
        bar(armor, front, left, top + d, right, top, armorColor, shieldColor, false, true, true),
        bar(armor, rightSide, right, top, right + d, bottom, armorColor, shieldColor, false, true, false),
        bar(armor, leftSide, left - d, top, left, bottom, armorColor, shieldColor, true, true, false),
        bar(shields, rear, left, bottom - d, right, bottom - 2 * d, shieldColor, white, true, false, true),
        bar(shields, front, left, top + d, right, top + 2 * d, shieldColor, white, true, false, true),
        bar(shields, rightSide, right + 2 * d, top, right + d, bottom, shieldColor, white, true, false, false),
        bar(shields, leftSide, left - 2 * d, top, left - d, bottom, shieldColor, white, true, false, false),
    };
}

Color damageColorOf(float damage) {
    if (damage > 0.75f) return COLOR_SOFT_RED;
    if (damage > 0.5f) return COLOR_SOFT_YELLOW;
    return COLOR_SOFT_GREEN;
}

std::vector<std::string> wrapWords(const std::string& text, float width,
                                   const std::function<int(const std::string&)>& widthOf) {
    std::vector<std::string> lines;
    std::string line;
    float lineWidth = 0.0f;
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = text.find_first_not_of(" \t\n", i);
        if (start == std::string::npos) break;
        size_t end = text.find_first_of(" \t\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start) + " ";
        const float pieceWidth = static_cast<float>(widthOf(piece));
        if (lineWidth + pieceWidth > width) {
            lines.push_back(line);
            line = piece;
            lineWidth = pieceWidth;
        } else {
            line += piece;
            lineWidth += pieceWidth;
        }
        i = end;
    }
    lines.push_back(line);
    return lines;
}

std::vector<std::string> wrapWordsWithin(const std::string& text, float width,
                                         const std::function<int(const std::string&)>& widthOf) {
    std::vector<std::string> lines = wrapWords(text, width, widthOf);
    for (std::string& line : lines)
        if (line.find(' ') + 1 == line.size())
            line.resize(fittingLength(line, width, [&widthOf](const std::string& piece) {
                return static_cast<float>(widthOf(piece));
            }));
    return lines;
}

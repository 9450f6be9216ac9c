#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Vec3.h"
#include "world/ship/FacingGauge.h"

class Font;

// The arithmetic of the head-up display, apart from any drawing. Points are
// window pixels with the origin at the lower left and y upward.

struct HudPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// The radar: its centre and the radii of its three rings.
struct RadarRings {
    float cx = 0.0f;
    float cy = 0.0f;
    float inner = 0.0f;   // 10·s
    float middle = 0.0f;  // 30·s
    float outer = 0.0f;   // 40·s
};

// Centred at (W/2, 0.15·H) with radii scaled by s (hudScale).
RadarRings radarRings(float windowWidth, float windowHeight, float s);

// The two sizes of the display for the mode it is shown in: s for the
// radar, the status displays and the lines, s2 for the fuel and energy
// gauges. Up to an aspect of 25:14 (a little wider than 16:9, so that the
// 1366x768 and 854x480 modes count as 16:9) they follow the width, s =
// width / 800 and s2 = width / 1024; a wider mode is sized as a 25:14 mode
// of its height, s = height / 448, so that the radar and the status
// displays around 0.15 of the height stay whole and keep their proportions.
struct HudScale {
    float s = 1.0f;
    float s2 = 1.0f;
};
HudScale hudScale(int modeWidth, int modeHeight);

// Whether the display and the text overlay use the large font: when the
// window is wider than 800 pixels, counting a window wider than 25:14 as
// a 25:14 window of its height (as hudScale sizes it), so a short, wide
// window gets the small font its height has room for.
bool largeHudFont(float windowWidth, float windowHeight);

// Pixels kept between a moved block and a picture, and between the top
// row's pictures and what they keep clear of.
constexpr float kHudPictureGap = 2.0f;

// A rectangle of the display.
struct HudBox {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    // A line of text (textLineBox), not a picture.
    bool text = false;

    HudBox moved(float dx, float dy) const { return HudBox{left + dx, bottom + dy, right + dx, top + dy, text}; }
    // Whether the two share more than an edge.
    bool meets(const HudBox& other) const {
        return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
    }
    bool inside(const HudBox& area) const {
        return left >= area.left && right <= area.right && bottom >= area.bottom && top <= area.top;
    }
};

// One line of the display's text: where it is anchored, what it says, in
// which colour and in which font (none: the display's own).
struct HudText {
    float x = 0.0f;
    float y = 0.0f;
    std::string text;
    Color color;
    Font* font = nullptr;
};

// The smallest box around all of them (a picture's; an empty one for
// none).
HudBox boxAround(const std::vector<HudBox>& boxes);

// What one line of text of that width drawn at (x, y) covers: from the
// whole pixels of 0.21 of a line height below the anchor to 0.75 of it
// above. That holds the
// ink of the printable characters of both game fonts (3 and 5 pixels below
// the anchor, 11 and 16 above, at line heights of 15 and 24).
HudBox textLineBox(float x, float y, float width, float lineHeight);

// The anchor height of a line at y, lowered as far as its line would pass
// the top of the window.
float lineBelowTop(float y, float lineHeight, float windowHeight);

// The left edge of a block at x whose widest line is that wide, moved left
// as far as the line would pass the right edge of the window.
float blockLeftOfRightEdge(float x, float widest, float windowWidth);

// The left edge of a line that wide, as near x as it can be with the line
// between left and right: x itself where it fits, else moved in; at left
// where the line is wider than the room.
float keptInside(float x, float width, float left, float right);

// How many of the text's first characters fit in room, measured by
// widthOf: all of them where the text fits, 0 where not even one does.
size_t fittingLength(const std::string& text, float room, const std::function<float(const std::string&)>& widthOf);

// What a moved block of text keeps from other text: beside it about a
// character (so that two lines never read as one), above and below it a
// line's height (so that two blocks never read as one list).
struct BlockGaps {
    float beside = 0.0f;
    float between = 0.0f;
};

// Where a block of text lines goes, as an offset from its own place. It
// stays where it is when every line lies inside area and clear of every
// box in keepApart (other text, and pictures it must not be drawn over or
// under): 2 pixels from a picture, the gaps from other text. Otherwise it
// moves to the nearest place that is, in its own column
// or just right of a box, at its own height or just above or below a box
// or against the area's floor or ceiling; with OwnColumnFirst any place in
// its own column comes before the others (a block at the left edge stays
// there where it can). Where no place is clear it stays.
enum class BlockOrder { OwnColumnFirst, Nearest };
HudPoint placeTextBlock(const std::vector<HudBox>& lines, const std::vector<HudBox>& keepApart, const HudBox& area,
                        const BlockGaps& gaps, BlockOrder order);
// The same, but nothing where no place is clear.
std::optional<HudPoint> clearPlaceOfBlock(const std::vector<HudBox>& lines, const std::vector<HudBox>& keepApart,
                                          const HudBox& area, const BlockGaps& gaps, BlockOrder order);

// Two boxes that hold a circle of that radius around centre: one as wide
// as the circle, one as tall, each reaching radius·cos 45° the other way.
std::vector<HudBox> ringBoxes(HudPoint centre, float radius);

// How far a picture made of parts moves to stay 2 pixels clear of boxes
// it would meet (the top row's pictures and the speed displays, in a
// window too narrow for them side by side): left just as far as it must,
// but not so far that its left edge passes leftmost; where that is not
// enough, from there down just below what it still meets.
HudPoint moveClearOf(const std::vector<HudBox>& parts, const std::vector<HudBox>& boxes, float leftmost);

// The side a of the target view, whose box of a x 0.75·a has its upper
// right corner at (0.9·W, 0.9·H): a quarter of the window's height, less
// where the view would come within 2 pixels of keepRightOf, with its
// brackets or decoration leftReach left of the box and its ellipse 0.1·a
// left of it (a narrow window, whose speed display it would cover); never
// below 0.
float targetViewSide(float windowWidth, float windowHeight, float leftReach, float keepRightOf);

// The line of a block whose decoy icon sits 90 pixels below it (the
// weapons block's gun line, the turret display's decoy line): y, raised
// where the icon would leave the bottom of the window. The decoy line's
// descenders end above the icon.
float decoyBlockLine(float y);

// Where an object at offset (its position minus the viewer's) shows on the
// radar, seen along the viewer's axes (side points to the screen's left).
// In front: inside the middle ring; behind or abeam: in the band between
// the middle and outer rings, straight behind at the bottom of the outer
// ring. False, point untouched, for a zero offset.
bool radarPoint(const Vec3& offset, const Vec3& forward, const Vec3& up, const Vec3& side,
                const RadarRings& rings, HudPoint* point);

// The arrow toward a target outside the view: where its centre sits
// relative to the window centre (x to the screen's left, y up) and its
// rotation in degrees. A target straight behind gets the arrow below the
// centre.
struct OffscreenArrow {
    HudPoint offset;
    float rotation = 0.0f;
};
OffscreenArrow offscreenArrow(const Vec3& toTarget, const Vec3& side, const Vec3& up, float windowWidth);

// The crosshair pictures, in the order the cockpit keeps them.
enum CrosshairKind { CROSSHAIR_ALL_GUNS, CROSSHAIR_UNLIMITED, CROSSHAIR_LIMITED, CROSSHAIR_CHARGEABLE };
extern const char* const CROSSHAIR_FILES[4];
// All guns or a turret first, then a chargeable gun, then an unlimited one.
CrosshairKind chooseCrosshair(bool allGuns, bool turretView, bool chargeable, bool unlimited);

// A line as Font::printf formats it (formatFontText): empty, nothing drawn,
// past 255 characters.
std::string hudLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "Time h:mm:ss" of the milliseconds since the mission started.
std::string missionTimeText(uint32_t elapsedMs);

// How full a gauge is, from 0 to 1; false when nothing is to be drawn (an
// empty gauge, or one whose maximum is not above 0).
bool gaugeFraction(float value, float maximum, float* fraction);

// One bar of the status display: a quad with a colour at each corner.
struct GaugeQuad {
    HudPoint corner[4];
    Color color[4];
};

// A bar that fills from y1 toward y2 (vertical) or from x1 toward x2
// (horizontal); colour A at one end, the mix (1 - f)·A + f·B at the
// other. baseFirst puts A at the fixed edge of a vertical bar and at the
// moving edge of a horizontal one. A tapered vertical bar narrows that edge
// by 10·s from both sides, a horizontal one by 10 pixels from above and
// below. False when the gauge draws nothing.
struct GaugeBar {
    float value = 0.0f;
    float maximum = 0.0f;
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    Color a;
    Color b;
    bool baseFirst = false;
    bool tapered = false;
};
bool verticalGaugeQuad(const GaugeBar& bar, float s, GaugeQuad* quad);
bool horizontalGaugeQuad(const GaugeBar& bar, GaugeQuad* quad);

// The eight bars around a status picture with edges left, right, bottom
// and top, in drawing order: per facing an armor bar next to the picture
// (armor colour to shield colour, tapered) and a shield bar outside it
// (shield colour to white); d = 12·s is a bar's thickness.
struct StatusBar {
    GaugeBar bar;
    bool vertical = false;
};
std::array<StatusBar, 8> statusBars(float left, float right, float bottom, float top, float d,
                                    const FacingGauge& armor, const FacingGauge& shields, const Color& armorColor,
                                    const Color& shieldColor);

// The colour of a damage fraction: above 0.75 soft red, above 0.5 yellow,
// else soft green.
Color damageColorOf(float damage);

// Splits a text into lines no wider than width: words (separated by
// blanks, tabs and line ends) each followed by one blank. A word is never
// broken; one wider than the box starts a new line of its own, so an
// over-wide first word leaves the first line empty.
std::vector<std::string> wrapWords(const std::string& text, float width,
                                   const std::function<int(const std::string&)>& widthOf);
// The same, the lines inside the width: a line that holds a single word
// wider than it is cut where the word passes it. Lines of several words
// stay whole, as wrapWords measures them word by word.
std::vector<std::string> wrapWordsWithin(const std::string& text, float width,
                                         const std::function<int(const std::string&)>& widthOf);

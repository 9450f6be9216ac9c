/*
 * Draws the debriefing panel from statistics it owns. setStats hands over the statistics and
 * status; draw paints the background, then the mission name and status, the objective lists and
 * the performance table. Y grows upward: objective rows step down from kHeadingY one text line
 * each, while table rows climb from kTableY. rightAligned places each text by subtracting its
 * measured width from a right edge.
 */
#include "shell/dialogs/DebriefingScreen.h"

#include <cstdio>
#include <string>

#include "core/Color.h"
#include "core/IntRange.h"
#include "graphics/Font.h"
#include "graphics/ScreenImage.h"
#include "mission/MissionStats.h"
#include "shell/menus/MenuCanvas.h"

namespace {

// Layout in menu-canvas units; the *Right values are the right edges of the table's columns, as
// used by rightAligned.
constexpr float kLeft = 80;
constexpr float kObjectiveX = 90;
constexpr float kLabelRight = 350;
constexpr float kPercentRight = 448;
constexpr float kHitsRight = 501;
constexpr float kFiredRight = 556;
constexpr float kHeadingY = 360;
constexpr float kTableY = 120;

// "%d%%" of the fraction's percentage truncated toward zero. Objective
// percentages come from mission scripts: anything beyond an int is held at
// its end, and NaN shows 0%.
std::string percent(float fraction) {
    // Example: 0.755 gives 75.5, which truncates to "75%"; -0.019 gives -1.9, which shows as
    // "-1%".
    return std::to_string(truncateToInt(static_cast<double>(fraction * 100.0f))) + "%";
}

// "%3.f%%": the rounded percentage, at least three characters wide.
std::string roundedPercent(float fraction) {
    char text[64];
    // Rounds to no decimals and pads to three: 0.5 gives " 50%", and 0.042 gives "  4%".
    std::snprintf(text, sizeof text, "%3.f%%", static_cast<double>(fraction * 100.0f));
    return text;
}

// Drops any leftover milliseconds; 3725500 gives 1 hour, 2 minutes and 5 seconds, shown as
// "1:02:05". Hours have no upper width.
std::string clock(int milliseconds) {
    const int hours = milliseconds / 3600000;
    const int minutes = milliseconds % 3600000 / 60000;
    const int seconds = milliseconds % 60000 / 1000;
    char text[64];
    std::snprintf(text, sizeof text, "%01d:%02d:%02d", hours, minutes, seconds);
    return text;
}

}  // namespace

DebriefingScreen::DebriefingScreen()
    : panel_(menuCanvas().makeSizedImage("debriefpanel.png", MenuCanvas::kWidth, MenuCanvas::kHeight)),
      font_(menuCanvas().smallFont()) {}

DebriefingScreen::~DebriefingScreen() = default;

void DebriefingScreen::setStats(int status, MissionStats* stats) {
    status_ = status;
    // reset deletes any statistics held before; a null pointer leaves draw showing only the panel.
    stats_.reset(stats);
}

void DebriefingScreen::rightAligned(float right, float y, const std::string& text) {
    // Without a font the width counts as zero, so the text starts at the right edge.
    const float width = font_ ? static_cast<float>(font_->stringWidth(text.c_str())) : 0.0f;
    menuCanvas().drawText(font_, right - width, y, text);
}

int DebriefingScreen::drawObjectives(bool primary, int row, float lineHeight) {
    MenuCanvas& canvas = menuCanvas();
    // Walks every objective on each call and skips the other kind, so rows keep the statistics'
    // own order.
    for (const auto& objective : stats_->getObjectives()) {
        if (objective->isPrimary() != primary) continue;
        // Row r sits r text lines below the primary heading.
        const float y = kHeadingY - static_cast<float>(row) * lineHeight;
        switch (objective->getState()) {
        case Objective::COMPLETE:
            canvas.setColor(COLOR_GREEN);
            rightAligned(kFiredRight, y, "Complete");
            break;
        case Objective::INCOMPLETE:
            canvas.setColor(COLOR_SOFT_YELLOW);
            rightAligned(kFiredRight, y, "Incomplete");
            break;
        // Any state other than complete or incomplete is shown as failed.
        default:
            canvas.setColor(COLOR_SOFT_RED);
            rightAligned(kFiredRight, y, "Failed");
            break;
        }
        rightAligned(kPercentRight, y, percent(objective->getPercent()));
        canvas.drawText(font_, kObjectiveX, y, objective->getName());
        ++row;
    }
    return row;
}

void DebriefingScreen::draw() {
    MenuCanvas& canvas = menuCanvas();
    canvas.drawImage(panel_.get(), 0, 0);
    if (!stats_) return;
    // Only status 1 counts as accomplished; every other status shows red.
    const bool accomplished = status_ == 1;
    // Line height is the font's height for "gI"; with no font every row lands on its heading.
    const float line = font_ ? static_cast<float>(font_->textHeight("gI")) : 0.0f;

    canvas.setColor(COLOR_SOFT_YELLOW);
    canvas.drawText(font_, kLeft, 398, stats_->getMissionName());
    canvas.setColor(COLOR_WHITE);
    canvas.drawText(font_, kLeft, 75, "Overall Mission Status");
    canvas.setColor(accomplished ? COLOR_GREEN : COLOR_SOFT_RED);
    canvas.drawText(font_, 404, 75, accomplished ? "Complete" : "Failed");

    // One row counter runs through both lists.
    canvas.setColor(COLOR_WHITE);
    canvas.drawText(font_, kLeft, kHeadingY, "Primary Mission Objectives:");
    // Primary rows start one line below their heading, and the returned row places the secondary
    // heading. With two primaries, that heading is at row 3 and its rows begin at 4.
    int row = drawObjectives(true, 1, line);
    canvas.setColor(COLOR_WHITE);
    canvas.drawText(font_, kLeft, kHeadingY - static_cast<float>(row) * line, "Secondary Mission Objectives:");
    drawObjectives(false, row + 1, line);

    // Table rows stack upward from kTableY, so row 6, the column header, sits highest.
    auto rowY = [&](int r) { return kTableY + static_cast<float>(r) * line; };
    canvas.setColor(COLOR_SOFT_YELLOW);
    rightAligned(kLabelRight, rowY(0), "Overall Performance");
    canvas.setColor(COLOR_WHITE);
    rightAligned(kLabelRight, rowY(1), "Total Kills");
    rightAligned(kLabelRight, rowY(2), "Mission Time");
    rightAligned(kLabelRight, rowY(3), "Hull Damage");
    rightAligned(kLabelRight, rowY(4), "Missiles");
    rightAligned(kLabelRight, rowY(5), "Gunnery");
    canvas.setColor(COLOR_SOFT_YELLOW);
    rightAligned(kLabelRight, rowY(6), "Category");
    rightAligned(kPercentRight, rowY(6), "%");
    rightAligned(kHitsRight, rowY(6), "Hit");
    rightAligned(kFiredRight, rowY(6), "Fired");
    canvas.setColor(accomplished ? COLOR_GREEN : COLOR_SOFT_RED);
    rightAligned(kPercentRight, rowY(0), percent(stats_->getOverallPerformance()));
    canvas.setColor(COLOR_WHITE);
    rightAligned(kPercentRight, rowY(1), std::to_string(stats_->getPlayerKills()));
    // Mission time goes in the percent column as h:mm:ss.
    rightAligned(kPercentRight, rowY(2), clock(stats_->getMissionTime()));
    rightAligned(kPercentRight, rowY(3), roundedPercent(stats_->getHullDamage()));
    rightAligned(kPercentRight, rowY(4), roundedPercent(stats_->getMissileAccuracy()));
    rightAligned(kHitsRight, rowY(4), std::to_string(stats_->getMissileHits()));
    rightAligned(kFiredRight, rowY(4), std::to_string(stats_->getMissilesFired()));
    rightAligned(kPercentRight, rowY(5), roundedPercent(stats_->getGunAccuracy()));
    rightAligned(kHitsRight, rowY(5), std::to_string(stats_->getGunHits()));
    rightAligned(kFiredRight, rowY(5), std::to_string(stats_->getGunShots()));
}

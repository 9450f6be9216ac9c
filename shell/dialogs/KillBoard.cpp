/*
 * Shows the kill board. load reads the step's pilots from the mission's killboard file, adds the
 * player, then sorts and totals them. draw lists them downward from y 396, and a press on OK or
 * any key closes it.
 */
#include "shell/dialogs/KillBoard.h"

#include <algorithm>

#include "audio/SoundFactory.h"
#include "core/IntRange.h"
#include "graphics/Font.h"
#include "graphics/ScreenImage.h"
#include "shell/menus/MenuCanvas.h"

const Rect KillBoard::kOkRect(308, 437, 258, 25);

KillBoard::KillBoard()
    : background_(menuCanvas().makeSizedImage("killboard.png", MenuCanvas::kWidth, MenuCanvas::kHeight)),
      font_(menuCanvas().smallFont()) {}

KillBoard::~KillBoard() = default;

void KillBoard::load(const std::string& missionFile, const std::string& callsign, int playerKills) {
    total_ = 0;
    // The same cut as missionBaseName: everything up to the first '.'.
    const std::string base = missionFile.substr(0, missionFile.find('.'));
    KillBoardXmlHandler reader(base + ".killboard.xml");
    // Each load replaces the previous list; the player is appended before sorting, so it takes its
    // ranked place.
    records_ = std::make_unique<std::vector<KillRecord>>(reader.takeKills());
    records_->emplace_back(callsign, playerKills, true);
    // stable_sort keeps file order among records that compare equal under KillRecord's ordering.
    std::stable_sort(records_->begin(), records_->end());
    // Summed in 64 bits; a total past the int range shows its nearest end.
    long long total = 0;
    // Example: two records of 2,000,000,000 kills add to 4,000,000,000 in the long long, and that
    // total is shown as the int maximum.
    for (const KillRecord& record : *records_) total += record.getKills();
    total_ = clampToInt(total);
}

void KillBoard::draw() {
    MenuCanvas& canvas = menuCanvas();
    canvas.drawImage(background_.get(), 0, 0);
    if (!records_) return;
    // Rows are 1.125 font heights apart; with no font, every row overlaps at y 396.
    const float rowHeight = 1.125f * static_cast<float>(font_ ? font_->textHeight("WJ") : 0);
    for (size_t i = 0; i < records_->size(); ++i) {
        const KillRecord& record = (*records_)[i];
        const float y = 396.0f - static_cast<float>(i) * rowHeight;
        // Pilots not alive are drawn in red.
        canvas.setColor(record.isAlive() ? COLOR_WHITE : Color(1, 0, 0));
        canvas.drawText(font_, 40, y, record.getCallsign());
        canvas.drawText(font_, 281, y, record.isAlive() ? "Ac tive" : "Killed In Ac tion");
        canvas.drawText(font_, 468, y, std::to_string(record.getKills()));
    }
    canvas.setColor(COLOR_WHITE);
    canvas.drawText(font_, 468, 60, std::to_string(total_));
}

bool KillBoard::mouse(int, int, int x, int y) {
    if (!kOkRect.contains(x, y)) return false;
    SoundFactory::getInstance()->getBeepSound()->play();
    return true;
}

// Any key closes the board, with a beep.
bool KillBoard::keyboard(unsigned char, int, int) {
    SoundFactory::getInstance()->getBeepSound()->play();
    return true;
}

// The two radio menus of the ship's display: a script's own, or the
// built-in one with orders to the target, the wing and everyone.
#include <GL/glew.h>

#include "cockpit/Cockpit.h"
#include "cockpit/CommMenu.h"
#include "core/GLError.h"
#include "graphics/Font.h"
#include "world/Mission.h"
#include "world/ship/Ship.h"

namespace {

constexpr int KIND_SHIP = 0x10;

Color sideColor(int side) {
    if (side == -1) return COLOR_RED;
    if (side == 0) return COLOR_GREY;
    return COLOR_BLUE;
}

}  // namespace

void Cockpit::drawScriptCommMenu() {
    CommMenu* menu = CommMenu::getInstance();
    const float x0 = w_ / 64.0f;
    const float y0 = h_ / 2.0f;
    const float lh = lineHeight();
    const float indent = textWidth("WW");
    COLOR_GREEN.apply();
    // Script texts are drawn as written, never as formats.
    font_->drawString(x0, y0, menu->getText(0).c_str());
    for (int k = 1; k < CommMenu::LINES; ++k) {
        const std::string line = menu->getText(k);
        if (line.empty()) continue;
        const float y = y0 - static_cast<float>(k) * lh;
        font_->printf(x0, y, "%d)", k);
        font_->drawString(x0 + indent, y, line.c_str());
    }
}

void Cockpit::drawCommMenu() {
    const float x0 = w_ / 64.0f;
    const float y0 = h_ / 2.0f;
    const float lh = lineHeight();
    const float indent = textWidth("WW");
    const float tw = textWidth("Target:  ");
    Mission* mission = Mission::getInstance();
    // Rows keep their places whichever sections show.
    auto rowY = [&](int row) { return y0 - static_cast<float>(row) * lh; };
    auto entry = [&](int row, const char* number, const char* text, const Color& color) {
        COLOR_GREEN.apply();
        font_->drawString(x0, rowY(row), number);
        color.apply();
        font_->drawString(x0 + indent, rowY(row), text);
    };

    Targetable* target = player_->getTarget();
    ship* targetShip = target && target->isKind(KIND_SHIP) ? dynamic_cast<ship*>(target) : nullptr;
    if (targetShip && !targetShip->isDead()) {
        const int side = targetShip->getIff();
        std::string name = targetShip->getPilot();
        if (name.empty()) name = targetShip->getName();
        COLOR_GREEN.apply();
        font_->drawString(x0, rowY(0), "Target: ");
        sideColor(side).apply();
        font_->drawString(x0 + tw, rowY(0), name.c_str());
        if (side == -1) {
            entry(1, "1)", "Taunt", COLOR_RED);
        } else if (side == 0) {
            entry(1, "1)", "Status", COLOR_GREY);
        } else {
            const bool landing = mission && mission->getLandingShip() == targetShip;
            entry(1, "1)", landing ? "Request landing" : "Status", COLOR_BLUE);
        }
    }

    const bool friendlies = mission && mission->hasFriendlies();
    if (friendlies) {
        COLOR_GREEN.apply();
        font_->drawString(x0, rowY(2), "Alpha Wing:");
        entry(3, "2)", player_->getAIMode() == 0 ? "Form on my wing" : "Break and attack", COLOR_BLUE);
        entry(4, "3)", "Attack my target", COLOR_BLUE);
        entry(5, "4)", "Status", COLOR_BLUE);
    }
    if (friendlies && mission->areEnemiesAlive()) {
        COLOR_GREEN.apply();
        font_->drawString(x0, rowY(6), "Broadcast:");
        entry(7, "5)", "Help", COLOR_BLUE);
    }
    checkGLError(__LINE__, "Cockpit");
}

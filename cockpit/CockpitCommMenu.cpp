// The two radio menus of the ship's display: a script's own, or the
// built-in one with orders to the target, the wing and everyone.
#include <GL/glew.h>

#include <algorithm>

#include "cockpit/Cockpit.h"
#include "cockpit/CommMenu.h"
#include "core/GLError.h"
#include "graphics/Font.h"
#include "world/Mission.h"
#include "world/ship/Ship.h"

namespace {

// The kind value checked with isKind before a target is cast to ship, so the dynamic_cast only
// runs on targets that report this kind.
constexpr int KIND_SHIP = 0x10;

// Maps an IFF side to a colour: -1 gives red, 0 gives grey, and any other value gives blue.
// commMenuTexts splits row 1's order on the same three cases.
Color sideColor(int side) {
    if (side == -1) return COLOR_RED;
    if (side == 0) return COLOR_GREY;
    return COLOR_BLUE;
}

}  // namespace

std::vector<HudText> Cockpit::scriptCommMenuTexts(Font* font) {
    CommMenu* menu = CommMenu::getInstance();
    const float x0 = w_ / 64.0f;
    const float y0 = h_ / 2.0f;
    const float lh = lineHeight(font);
    const float indent = textWidth("WW", font);
    // Script texts are drawn as written, never as formats; what of a long
    // one could never show is dropped at once.
    std::vector<HudText> texts{insideWindow({x0, y0, menu->getText(0), COLOR_GREEN, font})};
    for (int k = 1; k < CommMenu::LINES; ++k) {
        const std::string line = menu->getText(k);
        if (line.empty()) continue;
        const float y = y0 - static_cast<float>(k) * lh;
        texts.push_back({x0, y, std::to_string(k) + ")", COLOR_GREEN, font});
        texts.push_back(insideWindow({x0 + indent, y, line, COLOR_GREEN, font}));
    }
    return texts;
}

// Rows are fixed: 0 and 1 for the target, 2 to 5 for the wing, 6 and 7 for the broadcast. The keys
// 1 to 5 keep their numbers even when earlier sections are hidden.
std::vector<HudText> Cockpit::commMenuTexts(Font* font) {
    const float x0 = w_ / 64.0f;
    const float y0 = h_ / 2.0f;
    const float lh = lineHeight(font);
    const float indent = textWidth("WW", font);
    const float tw = textWidth("Target:  ", font);
    Mission* mission = Mission::getInstance();
    std::vector<HudText> texts;
    // Rows keep their places whichever sections show.
    auto rowY = [&](int row) { return y0 - static_cast<float>(row) * lh; };
    auto entry = [&](int row, const char* number, const char* text, const Color& color) {
        texts.push_back({x0, rowY(row), number, COLOR_GREEN, font});
        texts.push_back({x0 + indent, rowY(row), text, color, font});
    };

    Targetable* target = player_->getTarget();
    // A null target, a target of another kind or a failed cast gives nullptr, which hides the
    // target section. So does a dead ship.
    ship* targetShip = target && target->isKind(KIND_SHIP) ? dynamic_cast<ship*>(target) : nullptr;
    if (targetShip && !targetShip->isDead()) {
        const int side = targetShip->getIff();
        // The pilot's name is shown, or the ship's name when the pilot's is empty.
        std::string name = targetShip->getPilot();
        if (name.empty()) name = targetShip->getName();
        texts.push_back({x0, rowY(0), "Target: ", COLOR_GREEN, font});
        texts.push_back({x0 + tw, rowY(0), name, sideColor(side), font});
        if (side == -1) {
            entry(1, "1)", "Taunt", COLOR_RED);
        } else if (side == 0) {
            entry(1, "1)", "Status", COLOR_GREY);
        } else {
            // Offers landing only when the mission exists and names this very ship as its landing
            // ship.
            const bool landing = mission && mission->getLandingShip() == targetShip;
            entry(1, "1)", landing ? "Request landing" : "Status", COLOR_BLUE);
        }
    }

    const bool friendlies = mission && mission->hasFriendlies();
    if (friendlies) {
        texts.push_back({x0, rowY(2), "Alpha Wing:", COLOR_GREEN, font});
        // AI mode 0 offers forming up; any other mode offers breaking to attack.
        entry(3, "2)", player_->getAIMode() == 0 ? "Form on my wing" : "Break and attack", COLOR_BLUE);
        entry(4, "3)", "Attack my target", COLOR_BLUE);
        entry(5, "4)", "Status", COLOR_BLUE);
    }
    // mission is non-null here, because friendlies is false whenever mission is null.
    if (friendlies && mission->areEnemiesAlive()) {
        texts.push_back({x0, rowY(6), "Broadcast:", COLOR_GREEN, font});
        entry(7, "5)", "Help", COLOR_BLUE);
    }
    return texts;
}

// Gives the menu's right edge: the left margin w_/64 plus the widest text. For w_ = 1024 that
// margin is 16.
float Cockpit::commMenuColumnRight(Font* font) {
    // The widest of the built-in menu's own texts, an entry behind its
    // number or a heading.
    float widest = 0.0f;
    for (const char* entry : {"Request landing", "Form on my wing", "Break and attack", "Attack my target"})
        widest = std::max(widest, textWidth("WW", font) + textWidth(entry, font));
    // Headings have no indent. "Target:  " is the same width commMenuTexts uses to place the name,
    // but the target's name itself is not measured.
    for (const char* heading : {"Target:  ", "Alpha Wing:", "Broadcast:"}) widest = std::max(widest, textWidth(heading, font));
    return w_ / 64.0f + widest;
}

std::vector<HudText> Cockpit::shownCommMenuTexts(Font* font) {
    // A script's menu wins whenever it is overridden, even when commMenuShown_ is false.
    if (CommMenu::getInstance()->isOverridden()) return scriptCommMenuTexts(font);
    if (commMenuShown_) return commMenuTexts(font);
    return {};
}

void Cockpit::drawScriptCommMenu() { drawTexts(scriptCommMenuTexts()); }

void Cockpit::drawCommMenu() {
    drawTexts(commMenuTexts());
    checkGLError(__LINE__, "Cockpit");
}

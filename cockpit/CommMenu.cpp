/*
 * Holds the one radio menu for the whole run: six script-set lines, whether they replace the
 * built-in menu, and the player's last choice, which both reset and setOverride clear.
 */
#include "cockpit/CommMenu.h"

#include "core/Exceptions.h"

CommMenu::CommMenu() : lines_(LINES) {}

CommMenu* CommMenu::getInstance() {
    static CommMenu menu;
    return &menu;
}

void CommMenu::reset() {
    overridden_ = false;
    lastChoice_ = 0;
}

void CommMenu::setOverride(bool on) {
    overridden_ = on;
    lastChoice_ = 0;
}

void CommMenu::setText(int index, const std::string& text) {
    if (index < 0 || index >= LINES) throw OutOfBoundsException("comm menu set text");
    lines_[static_cast<size_t>(index)] = text;
}

// Uses at(), so a bad index here throws std::out_of_range rather than OutOfBoundsException.
std::string CommMenu::getText(int index) const { return lines_.at(static_cast<size_t>(index)); }

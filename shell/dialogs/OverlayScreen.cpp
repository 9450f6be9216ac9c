/*
 * One text colour, held in a function-local static and shared by every dialog.
 */
#include "shell/dialogs/OverlayScreen.h"

namespace {

Color& textColor() {
    static Color color;
    return color;
}

}  // namespace

void OverlayScreen::setTextColor(const Color& color) { textColor() = color; }

Color OverlayScreen::getTextColor() { return textColor(); }

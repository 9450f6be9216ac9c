/*
 * Asks for the call sign. keyboard edits the call sign in place, draw shows it under the prompt,
 * and keyboard or mouse answer true when the dialog should close, which needs a non-empty call
 * sign.
 */
#include "shell/dialogs/CallsignLogin.h"

#include "audio/SoundFactory.h"
#include "graphics/ScreenImage.h"
#include "shell/menus/MenuCanvas.h"

const Rect CallsignLogin::kOkRect(519, 391, 60, 28);

namespace {

// Codes the toolkit hands over for these keys; Tab, line feed and Return never enter the call
// sign.
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kTab = 9;
constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kReturn = 13;

}  // namespace

CallsignLogin::CallsignLogin()
    : background_(menuCanvas().makeSizedImage("callsignlogin.png", MenuCanvas::kWidth, MenuCanvas::kHeight)),
      font_(menuCanvas().smallFont()) {}

CallsignLogin::~CallsignLogin() = default;

void CallsignLogin::draw() {
    MenuCanvas& canvas = menuCanvas();
    canvas.drawImage(background_.get(), 0, 0);
    canvas.setColor(COLOR_BLACK);
    canvas.drawText(font_, 94, 325, prompt_);
    canvas.setColor(getTextColor());
    canvas.drawText(font_, 108, 153, callsign_);
}

bool CallsignLogin::keyboard(unsigned char key, int, int) {
    if (key == kBackspace) {
        // Backspace on an empty call sign returns at once, without the beep.
        if (callsign_.empty()) return false;
        callsign_.pop_back();
    } else if (key != kTab && key != kLineFeed && key != kReturn) {
        // Keys that are not typable, or that come past kMaxLength characters, are dropped but
        // still beep.
        if (isTypableKey(key) && callsign_.size() < kMaxLength) callsign_ += static_cast<char>(key);
    }
    SoundFactory::getInstance()->getBeep2Sound()->play();
    // Return closes only with something typed: on an empty call sign it beeps once and the dialog
    // stays open; otherwise both beeps play.
    if (key == kReturn && !callsign_.empty()) {
        SoundFactory::getInstance()->getBeepSound()->play();
        return true;
    }
    return false;
}

bool CallsignLogin::mouse(int, int, int x, int y) {
    // OK does nothing until a call sign is typed.
    if (callsign_.empty() || !kOkRect.contains(x, y)) return false;
    SoundFactory::getInstance()->getBeepSound()->play();
    return true;
}

/*
 * Draws the computer screen and routes clicks to the virtual button handlers, which subclasses
 * override while still calling these base versions for the beeps. clearLines and addLine keep
 * lines_ and highlights_ the same length, and display indexes both with one counter.
 */
#include "shell/dialogs/TextScreen.h"

#include "audio/SoundFactory.h"
#include "graphics/Font.h"
#include "graphics/ScreenImage.h"
#include "shell/menus/MenuCanvas.h"

const Rect TextScreen::kOkRect(567, 436, 54, 29);
const Rect TextScreen::kSelectRect(567, 23, 54, 29);
const Rect TextScreen::kNextRect(41, 447, 17, 17);
const Rect TextScreen::kPreviousRect(22, 447, 16, 16);

TextScreen::TextScreen()
    : background_(menuCanvas().makeSizedImage("computerscreen.jpg", MenuCanvas::kWidth, MenuCanvas::kHeight)),
      font_(menuCanvas().smallFont()) {}

TextScreen::~TextScreen() = default;

void TextScreen::display() {
    MenuCanvas& canvas = menuCanvas();
    canvas.drawImage(background_.get(), 0, 0);
    // Without a font the line height is 0, so every line is drawn at the same height.
    const int lineHeight = font_ ? font_->textHeight("WJ") : 0;
    int distance = kFirstLineDistance;
    for (size_t i = 0; i < lines_.size(); ++i) {
        canvas.setColor(highlights_[i] ? getTextColor() : COLOR_WHITE);
        // Drawing y counts up from the bottom: the first line sits kFirstLineDistance below the
        // top, and each further line is one line height lower.
        canvas.drawText(font_, kLineX, static_cast<float>(MenuCanvas::kHeight - distance), lines_[i]);
        distance += lineHeight;
    }
    canvas.setColor(getTextColor());
    canvas.drawText(font_, 62, 20, title_);
    canvas.drawText(font_, 581, 445, "Ok");
}

bool TextScreen::click(int, int, int x, int y) {
    if (kOkRect.contains(x, y)) return onOk();
    if (kSelectRect.contains(x, y)) return onSelect();
    if (kNextRect.contains(x, y)) {
        onNext();
        // Paging returns false, so the dialog stays open.
        return false;
    }
    if (kPreviousRect.contains(x, y)) {
        onPrevious();
        return false;
    }
    return false;
}

bool TextScreen::key(unsigned char, int, int) { return false; }

bool TextScreen::onSelect() {
    SoundFactory::getInstance()->getBeepSound()->play();
    return true;
}

bool TextScreen::onOk() {
    SoundFactory::getInstance()->getBeepSound()->play();
    return true;
}

void TextScreen::onPrevious() { SoundFactory::getInstance()->getBeep2Sound()->play(); }

void TextScreen::onNext() { SoundFactory::getInstance()->getBeep2Sound()->play(); }

void TextScreen::clearLines() {
    lines_.clear();
    highlights_.clear();
}

void TextScreen::addLine(const std::string& text, bool highlight) {
    lines_.push_back(text);
    highlights_.push_back(highlight ? 1 : 0);
}

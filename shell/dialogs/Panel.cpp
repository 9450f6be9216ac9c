/*
 * Draws the shared console picture with the title, choice lines, button label and status, and
 * routes presses to the onLine, onBack and onButton hooks. The picture lives in one static holder
 * and is loaded by the first panel made or drawn after releaseShared. Line spacing comes from the
 * small font's height when the panel is built.
 */
#include "shell/dialogs/Panel.h"

#include <memory>

#include "audio/SoundFactory.h"
#include "graphics/Font.h"
#include "graphics/ScreenImage.h"
#include "shell/menus/MenuCanvas.h"

const Rect Panel::kBackRect(502, 399, 66, 21);
const Rect Panel::kButtonRect(502, 70, 66, 21);

namespace {

std::unique_ptr<ScreenImage>& sharedBackground() {
    // The holder is allocated and never deleted, so it is not destroyed at program exit;
    // releaseShared is what frees the picture.
    static std::unique_ptr<ScreenImage>* background = new std::unique_ptr<ScreenImage>();
    return *background;
}

}  // namespace

void Panel::fetchShared() {
    MenuCanvas& canvas = menuCanvas();
    if (!sharedBackground())
        sharedBackground().reset(canvas.makeSizedImage("console.jpg", MenuCanvas::kWidth, MenuCanvas::kHeight));
}

void Panel::releaseShared() {
    sharedBackground().reset();
}

Panel::Panel() {
    fetchShared();
    // The font set is rebuilt around each mission: ask for the font each time
    // rather than keep a pointer that could outlive it.
    Font* font = menuCanvas().smallFont();
    const float height = font ? static_cast<float>(font->textHeight("W")) : 0.0f;
    lineHeight_ = height + 4.0f;
    halfTextHeight_ = height * 0.5f;
}

Panel::~Panel() = default;

void Panel::setLineCount(int count) {
    lines_.assign(count > 0 ? static_cast<size_t>(count) : 0, std::string());
}

void Panel::setLine(const std::string& text, int index) {
    if (index < 0 || index >= getLineCount()) return;
    lines_[static_cast<size_t>(index)] = text;
}

std::string Panel::getLine(int index) const {
    if (index < 0 || index >= getLineCount()) return std::string();
    return lines_[static_cast<size_t>(index)];
}

void Panel::draw() {
    // Fetched again here, so a panel drawn after releaseShared gets the picture back.
    fetchShared();
    MenuCanvas& canvas = menuCanvas();
    Font* font = menuCanvas().smallFont();
    canvas.drawImage(sharedBackground().get(), 0, 0);
    canvas.setColor(getTextColor());
    canvas.drawText(font, 234, 436, title_);
    float c = kFirstLine;
    for (const std::string& line : lines_) {
        canvas.drawText(font, kLineX, MenuCanvas::kHeight - c, line);
        c += lineHeight_;
    }
    const float labelWidth = font ? static_cast<float>(font->stringWidth(buttonText_.c_str())) : 0.0f;
    // Centres the label in the button: x = 502 + 32 - half the label width.
    canvas.drawText(font, kButtonRect.x + (kButtonRect.width - 2) * 0.5f - labelWidth * 0.5f, 393, buttonText_);
    canvas.drawText(font, kLineX, 60, status_);
}

bool Panel::mouse(int, int state, int x, int y) {
    if (state != 0) return false;
    float c = kFirstLine;
    for (int i = 0; i < getLineCount(); ++i) {
        const float fy = static_cast<float>(y);
        if (x > kLineX && x < kLineRight && fy > c - lineHeight_ - halfTextHeight_ && fy <= c + halfTextHeight_) {
            onLine(i);
            return false;
        }
        c += lineHeight_;
    }
    if (kBackRect.contains(x, y)) {
        onBack();
        return true;
    }
    if (kButtonRect.contains(x, y)) {
        // Cleared before the hook, so only a stayOpen call made during this press keeps the dialog
        // open.
        stayOpen_ = false;
        onButton();
        return !stayOpen_;
    }
    return false;
}

bool Panel::keyboard(unsigned char, int, int) { return false; }

void Panel::onBack() { SoundFactory::getInstance()->getBeepSound()->play(); }

void Panel::onButton() { SoundFactory::getInstance()->getBeepSound()->play(); }

void Panel::onLine(int) { SoundFactory::getInstance()->getBeep2Sound()->play(); }

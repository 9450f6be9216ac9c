/*
 * Holds up to kLines lines of text and draws them in white over a translucent band near the
 * window's bottom, in a font chosen by the window's size. setText splits the text into lines;
 * lineAt, bandOf and shownLine work out where each line sits and how much of it fits. draw and
 * boxes both use these helpers, so the boxes that other layout keeps clear of match what is drawn.
 * draw saves and restores both matrices and turns the texture, depth, culling and lighting states
 * it disabled back on.
 */
#include "cockpit/TextOverlay.h"

#include <GL/glew.h>

#include "core/GLError.h"
#include "graphics/Font.h"
#include "graphics/WindowSize.h"

TextOverlay* TextOverlay::getInstance() {
    static TextOverlay* overlay = new TextOverlay;
    return overlay;
}

void TextOverlay::setText(const std::string& text) {
    int line = 0;
    size_t begin = 0;
    while (begin <= text.size() && line < kLines) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        if (end > begin) lines_[line++] = text.substr(begin, end - begin);
        begin = end + 1;
    }
    // Clears the remaining slots so that lines from earlier text do not stay.
    for (; line < kLines; ++line) lines_[line].clear();
}

const std::string& TextOverlay::getLine(int index) const {
    static const std::string none;
    // An index out of range gets a static empty string, so the returned reference stays valid.
    return index >= 0 && index < kLines ? lines_[index] : none;
}

Font* TextOverlay::fontFor(float windowWidth, float windowHeight) {
    FontSet* fonts = FontSet::getInstance();
    return largeHudFont(windowWidth, windowHeight) ? fonts->getLargeFont() : fonts->getSmallFont();
}

HudPoint TextOverlay::lineAt(int line, float windowWidth, float windowHeight, Font* font) {
    const float lh = static_cast<float>(font->textHeight(""));
    const float cw = static_cast<float>(font->stringWidth("W"));
    return HudPoint{0.05f * windowWidth + cw, 0.05f * windowHeight + (kLines - 1 - line + 0.5f) * lh};
}

// Both side margins are 5% of the width and the bottom margin is 5% of the height.
HudBox TextOverlay::bandOf(float windowWidth, float windowHeight, float lineHeight) {
    // The top edge stands 5.5 line heights above the window's bottom edge,
    // whatever the margin.
    return HudBox{0.05f * windowWidth, 0.05f * windowHeight, windowWidth - 0.05f * windowWidth, 5.5f * lineHeight};
}

std::string TextOverlay::shownLine(int line, float windowWidth, float windowHeight, Font* font) const {
    const HudPoint at = lineAt(line, windowWidth, windowHeight, font);
    // As far from the band's right end as the line starts from its left.
    const float lh = static_cast<float>(font->textHeight(""));
    const HudBox band = bandOf(windowWidth, windowHeight, lh);
    // Works out to band.left + band.right - 2·at.x. With W = 800 and a "W" 10 wide: at.x = 50, the
    // band runs from 40 to 760, and room = 760 - 10 - 50 = 700.
    const float room = band.right - (at.x - band.left) - at.x;
    const std::string& text = lines_[line];
    // The line is cut to the longest prefix whose stringWidth fits the room.
    return text.substr(0, fittingLength(text, room, [font](const std::string& piece) {
                           return static_cast<float>(font->stringWidth(piece.c_str()));
                       }));
}

std::vector<HudBox> TextOverlay::boxes(float windowWidth, float windowHeight) const {
    Font* font = fontFor(windowWidth, windowHeight);
    const float lh = static_cast<float>(font->textHeight(""));
    // The band comes first, then one box per line that shows any text; an empty or fully cut line
    // adds no box.
    std::vector<HudBox> boxes{bandOf(windowWidth, windowHeight, lh)};
    for (int i = 0; i < kLines; ++i) {
        const std::string shown = shownLine(i, windowWidth, windowHeight, font);
        if (shown.empty()) continue;
        const HudPoint at = lineAt(i, windowWidth, windowHeight, font);
        boxes.push_back(textLineBox(at.x, at.y, static_cast<float>(font->stringWidth(shown.c_str())), lh));
    }
    return boxes;
}

void TextOverlay::draw() {
    if (!enabled_) return;
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);

    const WindowSize window = currentWindowSize();
    const float w = static_cast<float>(window.width);
    const float h = static_cast<float>(window.height);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Maps one unit to one window pixel with the origin at the lower left, matching the
    // coordinates of bandOf and lineAt.
    glOrtho(-0.01, w + 0.01, 0.0, h, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    Font* font = fontFor(w, h);
    const float lh = static_cast<float>(font->textHeight(""));

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.2f, 0.0f, 0.8f, 0.5f);
    const HudBox band = bandOf(w, h, lh);
    glRectf(band.left, band.bottom, band.right, band.top);
    glDisable(GL_BLEND);

    glColor3f(1.0f, 1.0f, 1.0f);
    for (int i = 0; i < kLines; ++i) {
        const HudPoint at = lineAt(i, w, h, font);
        font->drawString(at.x, at.y, shownLine(i, w, h, font).c_str());
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    checkGLError(__LINE__, "TextOverlay");
}

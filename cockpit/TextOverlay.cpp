#include "cockpit/TextOverlay.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include "core/GLError.h"
#include "graphics/Font.h"

namespace {

// Windows wider than this use the large font.
constexpr int kLargeFontAbove = 800;

}  // namespace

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
    for (; line < kLines; ++line) lines_[line].clear();
}

const std::string& TextOverlay::getLine(int index) const {
    static const std::string none;
    return index >= 0 && index < kLines ? lines_[index] : none;
}

void TextOverlay::draw() {
    if (!enabled_) return;
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);

    const float w = static_cast<float>(glutGet(GLUT_WINDOW_WIDTH));
    const float h = static_cast<float>(glutGet(GLUT_WINDOW_HEIGHT));
    const float mx = 0.05f * w;
    const float my = 0.05f * h;

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-0.01, w + 0.01, 0.0, h, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    FontSet* fonts = FontSet::getInstance();
    Font* font = w > kLargeFontAbove ? fonts->getLargeFont() : fonts->getSmallFont();
    const float lh = static_cast<float>(font->textHeight(""));
    const float cw = static_cast<float>(font->stringWidth("W"));

    // The band's top edge stands 5.5 line heights above the window's bottom
    // edge, whatever the margin.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.2f, 0.0f, 0.8f, 0.5f);
    glRectf(mx, my, w - mx, 5.5f * lh);
    glDisable(GL_BLEND);

    glColor3f(1.0f, 1.0f, 1.0f);
    for (int i = 0; i < kLines; ++i) {
        const float y = my + (kLines - 1 - i + 0.5f) * lh;
        font->drawString(mx + cw, y, lines_[i].c_str());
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

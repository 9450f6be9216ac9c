#pragma once

#include <string>
#include <vector>

#include "cockpit/HudGeometry.h"

class Font;

// Up to three lines of white text on a translucent blue-violet band near the
// bottom of the window, over everything else of the mission screen. Scripts
// set the text and switch the box on and off; the briefing tour writes its
// narration into it.
class TextOverlay {
public:
    static constexpr int kLines = 3;

    // The one overlay, made on the first call and never deleted.
    static TextOverlay* getInstance();
    virtual ~TextOverlay() = default;
    TextOverlay(const TextOverlay&) = delete;
    TextOverlay& operator=(const TextOverlay&) = delete;

    // Splits the text at newlines; empty pieces are skipped, the first three
    // pieces become lines 0 to 2 (top to bottom), the rest is dropped and
    // lines without a piece are empty.
    void setText(const std::string& text);
    const std::string& getLine(int index) const;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Draws the band and the lines over the whole window, in window pixels;
    // nothing while the overlay is off. The lines are drawn as they are
    // (a '%' in a script's text is just a character), each cut where it
    // would pass the band's right end less the margin it starts with. The
    // font is the head-up display's for the window (largeHudFont).
    void draw();
    // What the overlay covers in a window of that size, whether it is on
    // or off: its band and the lines that are not empty (textLineBox; on a
    // tall window they reach above the band).
    std::vector<HudBox> boxes(float windowWidth, float windowHeight) const;

private:
    TextOverlay() = default;
    static Font* fontFor(float windowWidth, float windowHeight);
    // Where line i is anchored.
    static HudPoint lineAt(int line, float windowWidth, float windowHeight, Font* font);
    static HudBox bandOf(float windowWidth, float windowHeight, float lineHeight);
    // Line i as it is shown in a window of that width: cut to the band.
    std::string shownLine(int line, float windowWidth, float windowHeight, Font* font) const;

    std::string lines_[kLines];
    bool enabled_ = false;
};

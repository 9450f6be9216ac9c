#pragma once

#include <string>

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
    // (a '%' in a script's text is just a character).
    void draw();

private:
    TextOverlay() = default;

    std::string lines_[kLines];
    bool enabled_ = false;
};

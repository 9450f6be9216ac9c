#pragma once

#include <string>
#include <vector>

#include "core/Rect.h"
#include "shell/dialogs/OverlayScreen.h"

class Font;

// The base of the list dialogs (campaign chooser, load and save panels,
// settings): "console.jpg" with a title, one text line per choice, a status
// line, a labelled button and a back button. A press on a line, on the back
// button or on the labelled button goes to onLine, onBack or onButton; the
// two buttons close the dialog (unless onButton asks to stay open), a line
// never does.
//
// Presses arrive in window coordinates (y downwards); drawing is in menu
// drawing coordinates, where a window y becomes 480 - y.
class Panel : public virtual OverlayScreen {
public:
    Panel();
    ~Panel() override;
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    void draw() override;
    // Presses only, of any button; true when a button closed the dialog.
    bool mouse(int button, int state, int x, int y) override;
    bool keyboard(unsigned char key, int x, int y) override;

    // The hooks; each concrete panel calls these first for their sounds.
    virtual void onBack();
    virtual void onButton();
    virtual void onLine(int index);

    void setTitle(const std::string& title) { title_ = title; }
    const std::string& getTitle() const { return title_; }
    void setButtonText(const std::string& text) { buttonText_ = text; }
    void setStatus(const std::string& status) { status_ = status; }
    std::string getStatus() const { return status_; }
    // Drops every line and makes count empty ones.
    void setLineCount(int count);
    int getLineCount() const { return static_cast<int>(lines_.size()); }
    // An index outside the lines is ignored.
    void setLine(const std::string& text, int index);
    // "" for an index outside the lines.
    std::string getLine(int index) const;

    // Frees the picture and forgets the font all panels share; the next
    // panel made or drawn fetches them again.
    static void releaseShared();

    // Window coordinates.
    static const Rect kBackRect;
    static const Rect kButtonRect;
    // Line i is drawn at x 75 with its baseline at 480 - (80 + i x line height).
    static constexpr float kFirstLine = 80.0f;
    static constexpr int kLineX = 75;
    static constexpr int kLineRight = 380;

protected:
    // Called from onButton: this press leaves the dialog open (the save
    // panel's, when nothing could be saved).
    void stayOpen() { stayOpen_ = true; }

private:
    static void fetchShared();

    std::string title_;
    std::vector<std::string> lines_;
    std::string buttonText_;
    std::string status_;
    float lineHeight_ = 0;
    float halfTextHeight_ = 0;
    bool stayOpen_ = false;
};

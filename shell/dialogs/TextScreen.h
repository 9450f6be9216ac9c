#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Rect.h"
#include "shell/dialogs/OverlayScreen.h"

class Font;
class ScreenImage;

// The base of the computer-screen dialogs: "computerscreen.jpg" with a
// title, a list of text lines (highlighted ones in the dialog text colour,
// the others white) and four buttons: OK at the bottom right, select at the
// top right, previous and next side by side at the bottom left.
class TextScreen : public virtual OverlayScreen {
public:
    TextScreen();
    ~TextScreen() override;
    TextScreen(const TextScreen&) = delete;
    TextScreen& operator=(const TextScreen&) = delete;

    void draw() override { display(); }
    bool mouse(int button, int state, int x, int y) override { return click(button, state, x, y); }
    bool keyboard(unsigned char k, int x, int y) override { return key(k, x, y); }

    void display();
    // Tests OK, select, next and previous in that order, edges included;
    // only OK and select can close the dialog.
    bool click(int button, int state, int x, int y);
    // Keys never close a text screen.
    bool key(unsigned char key, int x, int y);

    // The buttons; OK and select close the dialog (with "beep.wav"),
    // previous and next page (with "beep2.wav").
    virtual bool onSelect();
    virtual void onPrevious();
    virtual void onNext();
    virtual bool onOk();

    void setTitle(const std::string& title) { title_ = title; }
    void clearLines();
    void addLine(const std::string& text, bool highlight);
    const std::string& getTitle() const { return title_; }
    const std::vector<std::string>& getLines() const { return lines_; }
    // One flag per line: 1 for a line in the dialog text colour.
    const std::vector<unsigned char>& getHighlights() const { return highlights_; }

    // Window coordinates (origin top left).
    static const Rect kOkRect;
    static const Rect kSelectRect;
    static const Rect kNextRect;
    static const Rect kPreviousRect;
    // Where the first line and the title and OK label are drawn.
    static constexpr int kLineX = 25;
    static constexpr int kFirstLineDistance = 30;

protected:
    std::unique_ptr<ScreenImage> background_;
    Font* font_;
    std::string title_;
    std::vector<std::string> lines_;
    std::vector<unsigned char> highlights_;
};

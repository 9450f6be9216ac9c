#pragma once

#include <functional>

// Keys, buttons and pointer moves sent through the display (XTest) as if a
// player made them, to the game's window.
class FakeInput {
public:
    FakeInput();
    ~FakeInput();
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;

    bool isOpen() const { return display_ != nullptr; }
    // The display's key auto-repeat stays on while the game runs (its window
    // drops the repeats itself); this makes sure it is on, with a quick rate
    // (the old rate comes back at the end).
    void repeatOn();
    bool autoRepeatOn();
    // A key by the display's name for it ("space", "Tab", "Control_L").
    void key(const char* name, bool down);
    // Pointer button 1 to 5 (4 and 5 turn the wheel).
    void button(unsigned int number, bool down);
    // Window coordinates of the game's window.
    void pointerTo(int x, int y);
    // The keyboard focus goes to a small window of this connection's own at
    // the screen's top left corner, or back to the window under the pointer.
    void focusElsewhere();
    void focusBack();

private:
    void* display_;
    unsigned long other_ = 0;
    unsigned oldDelay_ = 0;
    unsigned oldInterval_ = 0;
};

// The requests the work sends to the display on the connection of the
// current GL context (the toolkit's); -1 without one.
long requestsToTheGamesDisplay(const std::function<void()>& work);

#pragma once

// Keys, buttons and pointer moves sent through the display (XTest) as if a
// player made them, to the game's window.
class FakeInput {
public:
    FakeInput();
    ~FakeInput();
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;

    bool isOpen() const { return display_ != nullptr; }
    // The game's window turns the display's key auto-repeat off when it
    // opens; this switches it on again with a quick rate (the old rate comes
    // back at the end).
    void repeatOn();
    bool autoRepeatOn();
    // A key by the display's name for it ("space", "Tab", "Control_L").
    void key(const char* name, bool down);
    // Pointer button 1 to 5 (4 and 5 turn the wheel).
    void button(unsigned int number, bool down);
    // Window coordinates of the game's window.
    void pointerTo(int x, int y);

private:
    void* display_;
    unsigned oldDelay_ = 0;
    unsigned oldInterval_ = 0;
};

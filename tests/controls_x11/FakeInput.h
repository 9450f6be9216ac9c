#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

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
    // asks for the repeats as presses alone and drops them); this makes sure
    // it is on, with a quick rate: a held key repeats from 150 ms on, every
    // 50 ms (the old rate comes back at the end).
    void repeatOn();
    bool autoRepeatOn();
    // A key by the display's name for it ("space", "Tab", "Control_L"), as
    // the display named it the first time (a key keeps its name here when
    // remapped).
    void key(const char* name, bool down);
    // Returns once the display has handled everything sent so far, so its
    // events are on their way to the game's window.
    void sync();
    // The key gives these two symbols (alone, with Shift) from now on, as
    // when the layout changes; restoreKeys puts back what it gave.
    void remap(const char* name, const char* first, const char* second);
    void restoreKeys();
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
    int codeOf(const char* name);
    std::map<std::string, int> codes_;
    // A remapped key's code, symbols per code and symbols before.
    struct Saved {
        int code;
        int perCode;
        std::vector<unsigned long> symbols;
    };
    std::vector<Saved> saved_;
    unsigned oldDelay_ = 0;
    unsigned oldInterval_ = 0;
};

// The requests the work sends to the display on the connection of the
// current GL context (the toolkit's); -1 without one.
long requestsToTheGamesDisplay(const std::function<void()>& work);
// The number the next request on that connection will have; 0 without one.
unsigned long nextRequestToTheGamesDisplay();

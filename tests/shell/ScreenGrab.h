#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The display as a user sees it: its size, pictures of its top left corner
// and keys typed into it.
namespace shelltest {

class DisplayConnection {
public:
    // Connects to the display the environment names; isOpen tells.
    DisplayConnection();
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    bool isOpen() const { return display_ != nullptr; }
    // The size of the display's screen; 0 when it is not open.
    int width() const;
    int height() const;
    // The top left width x height pixels, RGB, rows top down; empty when
    // they cannot be read.
    std::vector<uint8_t> grab(int width, int height);
    // Moves the pointer to (x, y), then presses and releases the key named
    // as the display names it ("Escape", "space", "a").
    void typeKeyAt(int x, int y, const std::string& keyName);
    // Moves the pointer to (x, y), then presses and releases the button
    // (1 left, 2 middle, 3 right).
    void clickAt(int x, int y, int button = 1);
    // Asks every top-level window of that title to close, as a window
    // manager does when its close button is clicked (WM_DELETE_WINDOW);
    // false when there is none.
    bool closeWindow(const std::string& title);
    // Breaks the connection of every client with a top-level window of that
    // title, as a window manager's forced close (XKillClient) or the display
    // going away does; false when there is none.
    bool killClient(const std::string& title);
    // The display's key auto-repeat, for every client.
    bool keyRepeatOn() const;
    void setKeyRepeat(bool on);

private:
    // Calls act(window) for each top-level window of that title; false when
    // there is none.
    bool forEachWindowNamed(const std::string& title, const std::function<void(unsigned long)>& act);
    void* display_;
};

// Share of the pixels that are clearly blue and not dark.
double blueShare(const std::vector<uint8_t>& rgb);

// A picture (RGB, rows top down) of a window of that size showing a mission
// in the demo fighter's cockpit, laid out for a mode of the window's size:
// its crosshair (its first gun charges: orange corners and a dot) centred
// on the window, the radar's green rings of radius 40 s (s = width / 800)
// around (width / 2, 0.15 height) from the bottom. Adds a test failure for
// what is amiss.
void expectCockpitLaidOutFor(const std::vector<uint8_t>& rgb, int width, int height);

}  // namespace shelltest

#pragma once

#include <memory>
#include <string>

#include "core/Rect.h"

class FrameAnimation;
class Sound;

// A clickable rectangle of a menu room (window coordinates, every edge
// inside) with its mouse-over text, command and parameter, and an optional
// hover animation and hover sound, which it owns.
class Hotspot {
public:
    // Command codes of "gameflow.xml"; 0 is no command.
    enum Command {
        NONE = 0,
        EXIT = 1,
        START_MISSION = 2,
        SETTINGS = 3,
        CAMPAIGN = 4,
        LOAD = 5,
        SAVE = 6,
        EMAIL = 7,
        SHIP_VIEWER = 8,
        SIMULATOR = 9,
        KILL_BOARD = 10,
        CHANGE_ROOM = 11,
        PLAY_MOVIE = 12
    };

    Hotspot(const Rect& rect, const std::string& mouseOverText, int command, const std::string& param, Sound* sound,
            FrameAnimation* animation);
    virtual ~Hotspot();
    Hotspot(const Hotspot&) = delete;
    Hotspot& operator=(const Hotspot&) = delete;

    bool contains(int px, int py) const { return rect_.contains(px, py); }
    int getCommand() const { return command_; }
    std::string getParam() const { return param_; }
    // The parameter's leading decimal integer (blanks and a sign allowed
    // before it), 0 when it starts with none; held in the int range.
    int getParamInt() const;
    std::string getMouseOverText() const { return mouseOverText_; }
    Sound* getSound() const { return sound_.get(); }
    FrameAnimation* getAnimation() const { return animation_.get(); }
    void getCenter(int& x, int& y) const { rect_.getCenter(x, y); }
    const Rect& getRect() const { return rect_; }

    // The leading integer of a text, as getParamInt reads it.
    static int leadingInt(const std::string& text);

private:
    Rect rect_;
    std::string mouseOverText_;
    int command_;
    std::string param_;
    std::unique_ptr<FrameAnimation> animation_;
    std::unique_ptr<Sound> sound_;
};

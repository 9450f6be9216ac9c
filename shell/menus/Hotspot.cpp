/*
 * Holds a menu hotspot's rectangle, texts, command and parameter, owns its hover animation and
 * sound, and reads the parameter as an integer kept in the int range.
 */
#include "shell/menus/Hotspot.h"

#include <climits>
#include <cstdlib>

#include "audio/Sound.h"
#include "shell/menus/FrameAnimation.h"

Hotspot::Hotspot(const Rect& rect, const std::string& mouseOverText, int command, const std::string& param,
                 Sound* sound, FrameAnimation* animation)
    : rect_(rect),
      mouseOverText_(mouseOverText),
      command_(command),
      param_(param),
      animation_(animation),
      sound_(sound) {}

Hotspot::~Hotspot() = default;

int Hotspot::leadingInt(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // Where long is wider than int, strtol can return more than an int holds: "3000000000" then
    // gives INT_MAX.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

int Hotspot::getParamInt() const { return leadingInt(param_); }

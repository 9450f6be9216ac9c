#pragma once

// The characters the toolkit hands to the keyboard callbacks for keys
// without a letter of their own; Ctrl with a letter arrives as its control
// code.
namespace keycode {

constexpr unsigned char kCtrlE = 5;
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kTab = 9;
constexpr unsigned char kEnter = 13;
constexpr unsigned char kCtrlN = 14;
constexpr unsigned char kEscape = 27;

}  // namespace keycode

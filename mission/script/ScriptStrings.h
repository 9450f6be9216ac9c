#pragma once

// String library functions for scripts in place of the library's own, with
// the same results and error messages, that a script cannot use to hold or
// crash the game.
//
// The pattern functions string.find, string.match, string.gmatch (and its
// old name string.gfind) and string.gsub have a matcher of the game's own:
//
// - it backtracks on a stack of its own in a Lua userdata, not on the C
//   stack, so a pattern of a million items needs memory (counted against
//   the state's memory budget: "not enough memory") instead of overflowing
//   the C stack as Lua 5.1's matcher does;
// - it counts its steps (weighted by the bytes a step compares or scans)
//   and every few thousand asks the state's time budget whether the call's
//   time is spent; then the script gets "script ran too long", as from the
//   instruction-count hook.
//
// As in Lua 5.1, a pattern ends at its first zero byte ("%z" matches one),
// a malformed part of a pattern is an error only once the matcher gets
// there, string.find with no special character in the pattern (or plain
// set) searches for the text as it is, and gmatch takes "^" as a plain
// character.
//
// string.rep counts its steps the same way, and answers an empty text at
// once, whatever the count.

struct lua_State;

// Puts these functions into the string table on top of the stack.
void replaceStringFunctions(lua_State* state);

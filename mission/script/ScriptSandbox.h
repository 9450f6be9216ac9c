#pragma once

// The Lua libraries a script gets. Campaigns are traded between players, so
// a script reaches nothing of the machine beyond writing to the console:
//
// - base, without dofile, loadfile and newproxy (a userdata's __gc function
//   runs with hooks off, out of reach of the time budget); load and
//   loadstring take source text only: a precompiled chunk, which Lua 5.1
//   does not verify, gives nil and "attempt to load a binary chunk";
//   xpcall runs its message handler after the failed function has unwound,
//   where the time budget can still stop it; unpack is the game's own
//   (ScriptTables.h), whose count of values cannot overflow;
// - coroutine (part of base), string, math and table, whole, with the
//   string functions of ScriptStrings.h (the pattern functions and rep) and
//   the table functions of ScriptTables.h (sort and insert), which the time
//   and memory budgets can stop, in place of the library's; resume and wrap
//   tell the time budget which coroutine runs, so that its alarm stops that
//   one too;
// - os with time, clock, date and difftime only;
// - io with write only, and io.stdout with write and flush: the console.
//   getmetatable(io.stdout) gives a table of its own with the same methods,
//   never the console's metatable: no value a script reaches carries a
//   metatable it can change, so no __gc of a script's ever runs (Lua runs
//   those with the hooks off, and as the state closes).
//
// There is no require or package, no debug library and no file access. A
// removed function is nil, so calling it is Lua's usual error naming it
// ("attempt to call field 'execute' (a nil value)").

struct lua_State;

// Opens the libraries above in the state.
void openScriptLibraries(lua_State* state);

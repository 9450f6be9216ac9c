#pragma once

// Table library functions for scripts in place of the library's own, with
// the same results and error messages, that the time budget can stop
// within a single call:
//
// - table.sort sorts as Lua 5.1 does, step for step (the same comparisons
//   in the same order, so a comparator that is no order fails the same way,
//   with "invalid order function for sorting", and equal elements end in
//   the same places), and counts its comparisons, a comparison of two
//   strings by their length: one call over long equal strings would
//   otherwise compare for hours within the memory budget;
// - table.insert moves the elements up one by one as the library does,
//   counting the moves: a position far below the table's length takes the
//   library's own billions of moves that hold no memory;
// - table.foreach and table.foreachi call the function for each pair or
//   index as the library does, counting the calls: #t of a table of thirty
//   keys may be 2^29, and a C function called that often runs no Lua
//   instruction for the count hook to stop (once the alarm has rung, the
//   budget's call hook stops the next call; the count is for a system
//   with no alarm).

struct lua_State;

// Puts these functions into the table library's table on top of the stack.
void replaceTableFunctions(lua_State* state);

// unpack(t [, i [, j]]): t[i] to t[j] (j by default #t), with the library's
// answers and errors. The library's own works out the count j - i + 1 as an
// int, which overflows for ranges of 2^31 and more (unpack({}, 0, 2^31 - 1)),
// and the compiler has dropped its check of that: it pushed values until the
// process crashed. Here the count is worked out in a wider type, and a count
// the stack cannot hold is "too many results to unpack".
int unpackValues(lua_State* state);
